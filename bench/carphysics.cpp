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

#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/PhysicsWorld.h"

#include <fstream>
#include <iterator>

namespace {

// One fixed step of the game loop for the taxi on the physics layer: the
// physics scene's step, then the car model's step through its bridge.
void BM_TaxiFixedStepOnPhysicsLayer(benchmark::State& state)
{
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
    auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
    plane->SetGroup(VX::CG_Ground);
    VX::Physics::RigidBodyDescription d;
    d.actorGroup = VX::CG_Ground;
    scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);

    const std::string resource = GetCarCollisionMeshName("taxi.xml");
    const std::string hull = resource.substr(resource.find(':') + 1);
    std::ifstream in(std::string(VX_CONTENT_DIR) + "/" + hull, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    TiXmlDocument doc = LoadCar("taxi");
    CarPhysicsBuilder b(scene, nullptr, nullptr);
    ReadCarPhysicsBlock(b, doc, "taxi.xml");
    b.hullMesh = VX::Physics::MeshManager::Get().Add(resource,
                                                     VX::Physics::DecodeCookedMesh(bytes.data(), bytes.size(), hull));
    b.position = Ogre::Vector3(0, 1, 0);
    auto car = std::dynamic_pointer_cast<CarPhysics>(b.Build());
    auto bridge = car->GetPhysicsSystemBridge();
    car->SetThrottle(1.0f);
    car->SetSteering(0.3f);
    const float dt = 1.0f / 30.0f;
    for (int i = 0; i < 300; ++i)
    {
        scene->Simulate(dt);
        bridge->Update(dt);
    }
    for (auto _ : state)
    {
        scene->Simulate(dt);
        bridge->Update(dt);
    }
    state.SetLabel("physics step + car model step");
    car.reset();
    VX::DestroyPhysicsWorld();
}
BENCHMARK(BM_TaxiFixedStepOnPhysicsLayer);

} // namespace
