#pragma once
// The car model's bridge over one body of the physics layer. It also sums
// the forces applied since the last Update, which the contact rule for
// destroyable objects reads as the push of the car's drive.
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"
#include "Platform/Physics/Scene.h"

class PhysicsSystemBridge_NxOgre : public PhysicsSystemBridgeAbstract
{
public:
    // The body is not owned (it belongs to its scene).
    PhysicsSystemBridge_NxOgre(VX::Physics::Body* actor, VX::Physics::Scene* scene);
    ~PhysicsSystemBridge_NxOgre() = default;

    Ogre::Quaternion GetOrientation() override;
    Ogre::Vector3 GetPosition() override;
    Ogre::Vector3 GetLinearVelocity() override;
    Ogre::Vector3 GetAngularVelocity() override;
    Ogre::Vector3 GetCMassLocalPosition() override;
    Ogre::Vector3 GetMassSpaceInertia() override;
    Ogre::Vector3 GetPointVelocity(const Ogre::Vector3& worldPoint) override;
    Ogre::Vector3 GetLocalPointVelocity(const Ogre::Vector3& localPoint) override;
    float GetMass() override;
    // Closest ground-plane hit (group mask 256) along the normalised
    // direction; a miss gives maxDistance; maxDistance <= 0 gives 1.0.
    float Raycast(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float maxDistance) override;
    void AddForce(const Ogre::Vector3& force) override;
    void AddForceAtLocalPos(const Ogre::Vector3& force, const Ogre::Vector3& localPoint) override;
    void AddTorque(const Ogre::Vector3& torque) override;
    void SetLinearVelocity(const Ogre::Vector3& velocity) override;
    void SetAngularVelocity(const Ogre::Vector3& velocity) override;
    void SetCMassOffsetLocalPosition(const Ogre::Vector3& localPosition) override;
    // Clears the force sum, then runs the car model's step.
    void Update(float dt) override;

    VX::Physics::Body* GetActor() const { return actor; }
    VX::Physics::Scene* GetScene() const { return scene; }
    const Ogre::Vector3& GetForceSum() const { return forceSum; }

private:
    VX::Physics::Body* actor;
    VX::Physics::Scene* scene;
    Ogre::Vector3 forceSum = Ogre::Vector3::ZERO;
};
