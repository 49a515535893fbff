#pragma once
// Turns one car's "physics" block into a running car model: the car's body
// in the physics scene, engine, gearbox, bridge, struts, tyres, thrusters,
// the wheels' inertia holders and the joint that keeps the car upright.
#include "GameEngine/CarPhysics/CarPhysics.h"
#include "GameEngine/CarPhysics/IVarCharacteristic.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class SceneManager;
class SceneNode;
}
namespace VX {
namespace Physics {
class Scene;
class Body;
class Joint;
class Mesh;
}
}

class CarPhysicsBuilder;

// Told about the parts as the builder makes them (the car effects hook the
// wheel bones and thruster flames here). No virtual destructor.
class ICarPhysicsBuilder_Callback
{
public:
    virtual void OnTireCreated(std::shared_ptr<Tire> tire) = 0;
    virtual void OnThrusterCreated(std::shared_ptr<Thruster> thruster) = 0;
    virtual void OnCarBuilt(std::shared_ptr<ICarPhysics> car, CarPhysicsBuilder& builder) = 0;

protected:
    ~ICarPhysicsBuilder_Callback() = default;
};

class DefaultCarPhysicsBuilder_Callback : public ICarPhysicsBuilder_Callback
{
public:
    void OnTireCreated(std::shared_ptr<Tire>) override {}
    void OnThrusterCreated(std::shared_ptr<Thruster>) override {}
    void OnCarBuilt(std::shared_ptr<ICarPhysics>, CarPhysicsBuilder&) override {}
};

class CarPhysicsBuilder
{
public:
    using TireUserData = ::TireUserData;

    struct WheelRecord
    {
        Ogre::Vector3 localPosition = Ogre::Vector3::ZERO;
        float radius = 0.0f;
        float height = 0.0f; // the wheel's width
        float mass = 0.0f;
        float maxSteeringAngle = 0.0f; // radians
        float torqueDistribution = 0.0f;
        float handbrakeSlip = 0.0f;
        float handbrakeForce = 0.0f;
        float handbrakeVelDumping = 0.0f;
        std::shared_ptr<IVarCharacteristic> lateralCharacteristic;
        std::shared_ptr<IVarCharacteristic> longitudinalCharacteristic;
        std::string damperType;
        float k = 0.0f;
        float c = 0.0f;
        float L = 0.0f;
        std::string boneName;
    };

    struct ThrusterRecord
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 forward = Ogre::Vector3::UNIT_X;
        float power = 0.0f;
        float airResistance = 0.0f;
    };

    // Makes the spin-inertia holder of one wheel (width, radius, mass).
    using WheelBodyFactory = std::function<std::shared_ptr<IPhysicsSystemBridge>(float, float, float)>;

    CarPhysicsBuilder(VX::Physics::Scene* scene, Ogre::SceneManager* sceneManager, Ogre::SceneNode* sceneNode);
    ~CarPhysicsBuilder();

    void SetCallback(std::shared_ptr<ICarPhysicsBuilder_Callback> value) { callback = std::move(value); }
    void SetEngineType(const std::string& type) { engineType = type; }
    void SetEngineCharacteristic(std::shared_ptr<IVarCharacteristic> value) { engineCharacteristic = std::move(value); }
    void SetTransmissionType(const std::string& type) { transmissionType = type; }
    void AddTire(const WheelRecord& wheel) { wheels.push_back(wheel); }
    void AddThruster(const ThrusterRecord& thruster) { thrusterRecords.push_back(thruster); }
    void AddGear(int number, float ratio) { gearList.emplace_back(number, ratio); }

    // The car's body in the physics scene and the model on it. Needs the
    // hull shape (LoadCarPhysics sets it) and a chassis mass above 0.
    std::shared_ptr<ICarPhysics> Build();
    // The model on an existing body's bridge: everything Build does apart
    // from creating the body and the joint. Wheel bodies come from the
    // factory when one is given, else from CreateWheelBody.
    std::shared_ptr<CarPhysics> Assemble(std::shared_ptr<IPhysicsSystemBridge> bridge,
                                         const WheelBodyFactory& wheelBodies = nullptr);
    // The wheel's spin-inertia holder: a solid cylinder about its z axis.
    // It is no body in the scene, so it never collides or fires triggers.
    std::shared_ptr<IPhysicsSystemBridge> CreateWheelBody(float width, float radius, float mass);
    void CreateJoint();

    // Refuses values the model would divide by (file and field in the message).
    void Validate(const std::string& source) const;

    VX::Physics::Scene* scene;
    // The car's cooked convex hull (owned by the physics mesh manager); Build
    // makes the hull shape of it.
    VX::Physics::Mesh* hullMesh = nullptr;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* sceneNode;
    std::vector<WheelRecord> wheels;
    std::vector<ThrusterRecord> thrusterRecords;
    std::vector<std::pair<int, float>> gearList;
    std::shared_ptr<ICarPhysicsBuilder_Callback> callback;
    std::string transmissionType;
    float upRpm = 6000.0f;
    float downRpm = 1000.0f;
    std::shared_ptr<IVarCharacteristic> engineCharacteristic;
    std::string engineType;
    float maxTorque = 10.0f;
    float mass = 0.0f;
    float groundResistance = 0.0f;
    float airResistance = 0.0f;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 gravity = Ogre::Vector3::ZERO;
    Ogre::Vector3 centreOfMass = Ogre::Vector3::ZERO;
    // The car file the records came from, for error messages.
    std::string sourceName;

    // What Build made in the scene (the scene owns them; the player car
    // destroys them with its physics).
    VX::Physics::Body* carBody = nullptr;
    VX::Physics::Joint* joint = nullptr;
};
