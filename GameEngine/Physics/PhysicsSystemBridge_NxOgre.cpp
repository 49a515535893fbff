/*
 * Passes the car model's queries, forces and velocity changes on to one physics body, and keeps a
 * sum of the forces on the way. Both force methods add to the sum, while torques and velocity
 * changes leave it alone. Update empties it before the model's step, so a reader that comes after
 * Update sees that step's forces.
 */
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"

#include "GameEngine/Physics/PhysicsSceneSetup.h"

// Neither pointer is checked or owned, so both objects must outlive the bridge.
PhysicsSystemBridge_NxOgre::PhysicsSystemBridge_NxOgre(VX::Physics::Body* actor, VX::Physics::Scene* scene)
    : actor(actor), scene(scene)
{
}

Ogre::Quaternion PhysicsSystemBridge_NxOgre::GetOrientation() { return actor->GetGlobalOrientation(); }
Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetPosition() { return actor->GetGlobalPosition(); }
Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetLinearVelocity() { return actor->GetLinearVelocity(); }
Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetAngularVelocity() { return actor->GetAngularVelocity(); }
Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetCMassLocalPosition() { return actor->GetCMassLocalPosition(); }
Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetMassSpaceInertia() { return actor->GetMassSpaceInertia(); }

Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetPointVelocity(const Ogre::Vector3& worldPoint)
{
    return actor->GetPointVelocity(worldPoint);
}

Ogre::Vector3 PhysicsSystemBridge_NxOgre::GetLocalPointVelocity(const Ogre::Vector3& localPoint)
{
    return actor->GetLocalPointVelocity(localPoint);
}

float PhysicsSystemBridge_NxOgre::GetMass() { return actor->GetMass(); }

float PhysicsSystemBridge_NxOgre::Raycast(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                                          float maxDistance)
{
    // A zero or negative length never reaches the scene, and the answer is then 1.0, not 0.
    if (maxDistance <= 0.0f)
        return 1.0f;
    // Normalising makes the result a true length: with direction (0, -2, 0), ground 3 units below
    // gives 3, not 1.5.
    return scene
        ->RaycastClosestShape(origin, direction.normalisedCopy(), VX::Physics::ST_All, VX::kGroundRayMask, maxDistance)
        .distance;
}

void PhysicsSystemBridge_NxOgre::AddForce(const Ogre::Vector3& force)
{
    actor->AddForce(force, VX::Physics::FM_Force, true);
    forceSum += force;
}

void PhysicsSystemBridge_NxOgre::AddForceAtLocalPos(const Ogre::Vector3& force, const Ogre::Vector3& localPoint)
{
    actor->AddForceAtLocalPos(force, localPoint, VX::Physics::FM_Force, true);
    // The point matters to the body only. Forces (0, 0, 100) and (0, 0, -100) at different points
    // turn the car but sum to zero.
    forceSum += force;
}

void PhysicsSystemBridge_NxOgre::AddTorque(const Ogre::Vector3& torque)
{
    actor->AddTorque(torque, VX::Physics::FM_Force, true);
}

void PhysicsSystemBridge_NxOgre::SetLinearVelocity(const Ogre::Vector3& v) { actor->SetLinearVelocity(v); }
void PhysicsSystemBridge_NxOgre::SetAngularVelocity(const Ogre::Vector3& w) { actor->SetAngularVelocity(w); }

void PhysicsSystemBridge_NxOgre::SetCMassOffsetLocalPosition(const Ogre::Vector3& p)
{
    actor->SetCMassOffsetLocalPosition(p);
}

void PhysicsSystemBridge_NxOgre::Update(float dt)
{
    // Clearing after the base step instead would wipe the forces that the contact rule is about to
    // read.
    forceSum = Ogre::Vector3::ZERO;
    PhysicsSystemBridgeAbstract::Update(dt);
}
