/*
 * Forces and torques pile up in `force` and `torque`, in world axes, until Integrate turns them
 * into motion and clears them. Step fixes the order: Update lets the base class run the car model,
 * which reads this body's state and pushes back through the Add methods, and Integrate follows. A
 * push added between steps therefore counts in the next one. Velocities belong to the centre of
 * mass while `position` is the body origin, and Com() links the two.
 */
#pragma once
// An analytic stand-in for the physics engine: one rigid body integrated with
// semi-implicit Euler over a flat ground plane at y = groundHeight, which
// only the struts' rays see. Used by the car-model tests and the benchmark.
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"

#include <OgreMatrix3.h>

#include <algorithm>
#include <cmath>

class TestBridge : public PhysicsSystemBridgeAbstract
{
public:
    float mass = 1.0f;
    Ogre::Vector3 inertia = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 position = Ogre::Vector3::ZERO; // body origin
    Ogre::Vector3 comLocal = Ogre::Vector3::ZERO;
    Ogre::Vector3 linearVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 angularVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 force = Ogre::Vector3::ZERO;
    Ogre::Vector3 torque = Ogre::Vector3::ZERO;
    // Linear forces added since the last Update began; it outlives Integrate, so a test can still
    // read it after Step.
    Ogre::Vector3 forceSum = Ogre::Vector3::ZERO;
    Ogre::Vector3 sceneGravity = Ogre::Vector3::ZERO;
    float groundHeight = 0.0f;
    bool ground = true;
    int raycasts = 0;

    Ogre::Vector3 Com() const { return position + orientation * comLocal; }

    Ogre::Quaternion GetOrientation() override { return orientation; }
    Ogre::Vector3 GetPosition() override { return position; }
    Ogre::Vector3 GetLinearVelocity() override { return linearVelocity; }
    Ogre::Vector3 GetAngularVelocity() override { return angularVelocity; }
    Ogre::Vector3 GetCMassLocalPosition() override { return comLocal; }
    Ogre::Vector3 GetMassSpaceInertia() override { return inertia; }
    Ogre::Vector3 GetPointVelocity(const Ogre::Vector3& p) override
    {
        // The lever arm starts at the centre of mass: a spin of (0, 1, 0) at an arm of (2, 0, 0)
        // adds (0, 0, -2).
        return linearVelocity + angularVelocity.crossProduct(p - Com());
    }
    Ogre::Vector3 GetLocalPointVelocity(const Ogre::Vector3& l) override
    {
        return GetPointVelocity(orientation * l + position);
    }
    float GetMass() override { return mass; }
    float Raycast(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float maxDistance) override
    {
        if (maxDistance <= 0.0f)
            return 1.0f;
        ++raycasts;
        const Ogre::Vector3 d = direction.normalisedCopy();
        // Level and upward rays count as misses, and a miss reports the full length.
        if (!ground || d.y >= 0.0f)
            return maxDistance;
        // From y = 5 straight down to ground at 0 this gives 5; an origin below the ground gives
        // 0.
        const float t = std::max(0.0f, (origin.y - groundHeight) / -d.y);
        return std::min(t, maxDistance);
    }
    void AddForce(const Ogre::Vector3& f) override
    {
        force += f;
        forceSum += f;
    }
    void AddForceAtLocalPos(const Ogre::Vector3& f, const Ogre::Vector3& l) override
    {
        force += f;
        forceSum += f;
        torque += (orientation * l + position - Com()).crossProduct(f);
    }
    void AddTorque(const Ogre::Vector3& t) override { torque += t; }
    void SetLinearVelocity(const Ogre::Vector3& v) override { linearVelocity = v; }
    void SetAngularVelocity(const Ogre::Vector3& w) override { angularVelocity = w; }
    void SetCMassOffsetLocalPosition(const Ogre::Vector3& l) override { comLocal = l; }
    void Update(float dt) override
    {
        forceSum = Ogre::Vector3::ZERO;
        PhysicsSystemBridgeAbstract::Update(dt);
    }

    // One physics step: the car model's update, then the integration.
    void Step(float dt)
    {
        Update(dt);
        Integrate(dt);
    }

    void Integrate(float dt)
    {
        Ogre::Vector3 com = Com();
        // Velocity comes first and the move below uses the new value; that order is the
        // semi-implicit part.
        linearVelocity += (force / mass + sceneGravity) * dt;
        com += linearVelocity * dt;
        Ogre::Matrix3 r;
        orientation.ToRotationMatrix(r);
        Ogre::Matrix3 inv = Ogre::Matrix3::ZERO;
        // A zero inertia gets a zero inverse, so torque cannot turn the body about that axis.
        for (int i = 0; i < 3; ++i)
            inv[i][i] = inertia[i] > 0.0f ? 1.0f / inertia[i] : 0.0f;
        angularVelocity += (r * inv * r.Transpose()) * torque * dt;
        const float angle = angularVelocity.length() * dt;
        // Without spin there is no axis to normalise, so the orientation stays as it is.
        if (angle > 0.0f)
            orientation = Ogre::Quaternion(Ogre::Radian(angle), angularVelocity.normalisedCopy()) * orientation;
        orientation.normalise();
        // The turn pivots on the centre of mass, so the origin is worked back from it.
        position = com - orientation * comLocal;
        force = Ogre::Vector3::ZERO;
        torque = Ogre::Vector3::ZERO;
    }
};

// A wheel's inertia holder: only its spin inertia (z) is read.
class TestWheelBody : public TestBridge
{
public:
    TestWheelBody(float m, float width, float radius)
    {
        mass = m;
        const float a = m * (width * width / 12.0f + radius * radius / 4.0f);
        inertia = Ogre::Vector3(a, a, m * radius * radius / 2.0f);
    }
};
