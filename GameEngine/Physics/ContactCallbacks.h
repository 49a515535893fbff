#pragma once
// How the player's car feels the city: crash and scratch sounds when its
// hull touches static bodies, and breaking through destroyable objects. The
// game mode owns one of each and hands them to the main physics scene.
#include "Platform/Physics/ContactCallbacks.h"

#include <OgreVector.h>

#include <map>
#include <utility>

namespace VX
{
namespace Physics
{
// The sound of the car's hull meeting a static body: a crash when it hits
// head on (more than half of its motion into the surface), a scratch when
// it slides along it, nothing for a glancing touch or a crawl into a wall.
struct CarContactSound
{
    const char* name = nullptr; // null: nothing plays
    int playMode = 0;           // 0 any time, 2 only while that sound is silent
};
CarContactSound ChooseCarContactSound(float speed, float headOn);

// What the car's push into a destroyable object takes off the object's
// health. pointVelocity is the car's velocity at the contact, normal points
// from the car into the object, driveForce is what the car model pushed the
// car with in this step.
struct CarPushContact
{
    Ogre::Vector3 pointVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 driveForce = Ogre::Vector3::ZERO;
    float objectMass = 1;
    float objectMaxHealth = 0;
    float antiRamming = 0;
    float restitution = 0; // the car's ramming, in (-1, 1)
};
float CarPushDamage(const CarPushContact& contact);

// Crash and scratch sounds of the car's actor (group 6) against bodies of
// actor group 0.
class ContactReport final : public UserContactReport
{
public:
    void onContactNotify(ContactPair& pair, unsigned events) override;
};

// The car's contacts with destroyable bodies (actor group 1): each pair is
// judged once per step; the object takes damage, and when it breaks the
// contact is dropped and replaced by one impulse on the car, applied by
// EndStep after the step.
class ContactModify final : public UserContactModify
{
public:
    // Keeps the contact unless the object broke.
    bool onContactConstraint(ContactConstraint& constraint) override;
    // The rule for one contact; true when the object broke.
    bool ProcessCarContact(const ContactConstraint& data, Shape* shape1, Shape* shape0);
    // Run by the frame loop after each fixed step's results are fetched:
    // forgets the step's decisions and applies the pending impulse.
    void EndStep();

    bool HasPendingImpulse() const { return hasPending; }
    const Ogre::Vector3& GetPendingImpulse() const { return pendingImpulse; }
    const Ogre::Vector3& GetPendingPoint() const { return pendingPoint; }
    Body* GetPendingActor() const { return pendingActor; }
    std::size_t GetJudgedPairCount() const { return pairResults.size(); }

private:
    // (car actor, other actor) -> the object broke this step.
    std::map<std::pair<RigidBody*, RigidBody*>, bool> pairResults;
    Ogre::Vector3 pendingImpulse = Ogre::Vector3::ZERO;
    Ogre::Vector3 pendingPoint = Ogre::Vector3::ZERO;
    Body* pendingActor = nullptr;
    bool hasPending = false;
};
} // namespace Physics
} // namespace VX
