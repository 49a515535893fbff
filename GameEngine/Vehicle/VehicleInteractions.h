#pragma once
// The rules of the player's car ramming a zombie: the impulse exchanged at
// the contact point, the push of a slow car's drive, the damage and the
// side that hit. CVehicle::RamZombies gathers the values from the car body,
// the zombie and the physics scene.
#include <OgreVector.h>

// A zombie closer than this to the car's hull is in contact.
constexpr float kRamContactRadius = 11.0f;
// The farthest the hull is looked for from the zombie's centre.
constexpr float kRamRayLength = 20.0f;

struct RamContact
{
    Ogre::Vector3 pointVelocity = Ogre::Vector3::ZERO; // the car's velocity at the contact point
    Ogre::Vector3 normal = Ogre::Vector3::UNIT_X;      // horizontal unit vector, car towards zombie
    Ogre::Vector3 carArm = Ogre::Vector3::ZERO;        // contact point - car's mass centre
    Ogre::Vector3 zombieArm = Ogre::Vector3::ZERO;     // contact point - zombie centre
    float carMass = 0;        // 0 counts as 1111
    float zombieMass = 0;     // 0 counts as 200
    float carInertiaY = 0;    // 0 counts as 0.001
    float zombieInertiaY = 0; // 0 counts as 0.001
    float restitution = 0;    // RammingRestitution
    // What the car model pushed the car body with in its last step.
    Ogre::Vector3 driveForce = Ogre::Vector3::ZERO;
    float dt = 1.0f / 30.0f;
};

struct RamOutcome
{
    // Along the normal; the car receives impulse * normal at the contact.
    float impulse = 0;
    // Added to the zombie's steering force (y is 0).
    Ogre::Vector3 zombieVelocityChange = Ogre::Vector3::ZERO;
    float damage = 0;
    // A slow car's drive pushed the zombie on.
    bool pushed = false;
};

RamOutcome ComputeRam(const RamContact& contact);

// Ramming plus turbo ramming while the thrusters burn, clamped to
// [-0.99999, 0.99999].
float RammingRestitution(float ramming, float turboRamming, bool thrustersOn);

// How far inside the contact radius the hull was found along the ray
// (t - 11); -3 when it lay beyond the radius.
float RamPenetration(float rayDistance);

// Combo kind of a hit along the normal: 4 front, 5 back, 6 side, judged by
// the car's forward axis against half the corner angle.
int RamHitKind(const Ogre::Vector3& forwardAxis, const Ogre::Vector3& normal, float cornerAngle);
