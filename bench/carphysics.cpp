// Cost of the car model's fixed step: CarPhysics::Simulate alone (four tyres,
// 41 sub-steps) on the analytic test bridge, and a whole fixed step of the
// taxi on the physics layer (the model plus the physics scene's step).
#include "GameEngine/CarPhysics/CarFileReader.h"
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"
#include "tests/carphysics/TestBridge.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <stdexcept>
#include <string>

namespace {

TiXmlDocument LoadCar(const std::string& name)
{
    TiXmlDocument doc;
    const std::string path = std::string(VX_MEDIA_DIR) + "/Scripts/Cars/" + name + ".xml";
    if (!doc.LoadFile(path.c_str()))
        throw std::runtime_error("cannot read " + path);
    return doc;
}

void BM_CarPhysicsSimulate(benchmark::State& state)
{
    TiXmlDocument doc = LoadCar("taxi");
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    ReadCarPhysicsBlock(b, doc, "taxi.xml");
    auto bridge = std::make_shared<TestBridge>();
    bridge->mass = b.mass;
    bridge->inertia = Ogre::Vector3(1.5e5f, 1.1e6f, 1.1e6f);
    bridge->position = Ogre::Vector3(0, 9.5f, 0);
    auto car = b.Assemble(bridge);
    car->SetThrottle(1.0f);
    car->SetSteering(0.3f);
    const float dt = 1.0f / 30.0f;
    for (int i = 0; i < 300; ++i) // rolling at speed, turning
        bridge->Step(dt);
    for (auto _ : state)
    {
        car->Simulate(dt);
        benchmark::ClobberMemory();
    }
    state.SetLabel("4 tyres x 41 sub-steps");
}
BENCHMARK(BM_CarPhysicsSimulate);

} // namespace
