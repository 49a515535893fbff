#pragma once
// Builds car models on the analytic test bridge, from records or from the
// game's car files, and drives them.
#include "GameEngine/CarPhysics/CarFileReader.h"
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"
#include "GameEngine/CarPhysics/Characteristics.h"
#include "tests/carphysics/TestBridge.h"

#include <tinyxml.h>

#include <memory>
#include <stdexcept>
#include <string>

struct TestCar
{
    std::shared_ptr<TestBridge> bridge;
    std::shared_ptr<CarPhysics> car;

    static constexpr float DT = 1.0f / 30.0f;

    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            bridge->Step(DT);
    }
    float ForwardSpeed() const
    {
        return bridge->linearVelocity.dotProduct(bridge->orientation.xAxis());
    }
    // Lets every tyre roll at the car's forward speed.
    void SpinWheelsToSpeed()
    {
        for (auto& t : car->GetTires())
            t.first->angularVelocity = ForwardSpeed() / t.first->radius;
    }
};

// Box inertia of a body of the given full size.
inline Ogre::Vector3 BoxInertia(float m, const Ogre::Vector3& s)
{
    return Ogre::Vector3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) * (m / 12.0f);
}

// The model on a test bridge at the given height above the ground plane.
inline TestCar AssembleOnTestBridge(CarPhysicsBuilder& b, const Ogre::Vector3& hullSize, float height)
{
    TestCar t;
    t.bridge = std::make_shared<TestBridge>();
    t.bridge->mass = b.mass;
    t.bridge->inertia = BoxInertia(b.mass, hullSize);
    t.bridge->position = Ogre::Vector3(0.0f, height, 0.0f);
    t.car = b.Assemble(t.bridge);
    return t;
}

// A plain four-wheeled saloon, rear-wheel drive, in world units.
inline CarPhysicsBuilder::WheelRecord TestWheel(float x, float z, float drive, float steerDegrees)
{
    CarPhysicsBuilder::WheelRecord w;
    w.localPosition = Ogre::Vector3(x, 0.0f, z);
    w.radius = 6.6f;
    w.height = 4.0f;
    w.mass = 20.0f;
    w.maxSteeringAngle = Ogre::Degree(steerDegrees).valueRadians();
    w.torqueDistribution = drive;
    w.handbrakeSlip = 0.5f;
    w.handbrakeForce = 2000.0f;
    w.lateralCharacteristic = std::make_shared<TrapezoidalCharacteristic>(1.0f, 8.0f);
    w.longitudinalCharacteristic = std::make_shared<TrapezoidalCharacteristic>(1.0f, 8.0f);
    w.damperType = "standard";
    w.k = 15000.0f;
    w.c = 1800.0f;
    w.L = 14.0f;
    w.boneName = "wheel";
    return w;
}

inline void AddTestWheels(CarPhysicsBuilder& b, const std::string& damper = "standard")
{
    for (auto w : {TestWheel(27.0f, -15.5f, 0.0f, 30.0f), TestWheel(27.0f, 15.5f, 0.0f, 30.0f),
                   TestWheel(-27.0f, -15.5f, 0.5f, 0.0f), TestWheel(-27.0f, 15.5f, 0.5f, 0.0f)})
    {
        w.damperType = damper;
        b.AddTire(w);
    }
}

inline const Ogre::Vector3 kTestHull(92.0f, 28.0f, 36.0f);

inline TiXmlDocument LoadCarDocument(const std::string& name)
{
    TiXmlDocument doc;
    const std::string path = std::string(VX_MEDIA_DIR) + "/Scripts/Cars/" + name + ".xml";
    if (!doc.LoadFile(path.c_str()))
        throw std::runtime_error("cannot read " + path);
    return doc;
}
