#pragma once
// Hooks the scene calls from inside a simulation step, for the game's
// contact sounds and breakable-object rules.
#include "Platform/Physics/PhysicsTypes.h"

namespace VX
{
namespace Physics
{
// One touching pair, reported after the step's contacts are solved.
struct ContactPair
{
    RigidBody* bodies[2] = {nullptr, nullptr};
    // Set when that body was destroyed during the step (its pointer must not
    // be followed then).
    bool isDeleted[2] = {false, false};
    // Sum of the normal and friction forces of the pair's contacts over the
    // step, as forces acting on bodies[0] (world units: mass * units / s^2).
    Ogre::Vector3 sumNormalForce = Ogre::Vector3::ZERO;
    Ogre::Vector3 sumFrictionForce = Ogre::Vector3::ZERO;
    // Each body's linear velocity as the step began, before its contacts
    // were solved (zero for static geometry): how it ran into the other.
    Ogre::Vector3 stepStartVelocity[2] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO};
};

// Receives every pair whose actor groups have report bits set
// (Scene::SetActorGroupPairFlags) or one of whose bodies has report flags.
// events: CPF_OnStartTouch (first step of contact), CPF_OnTouch (every step
// in contact), CPF_OnEndTouch (first step apart), CPF_Forces when asked for;
// only the bits asked for are passed.
class UserContactReport
{
public:
    virtual void onContactNotify(ContactPair& pair, unsigned events) = 0;

protected:
    ~UserContactReport() = default;
};

// One contact point offered before the solver pushes the bodies apart.
struct ContactConstraint
{
    Shape* shapes[2] = {nullptr, nullptr};
    RigidBody* bodies[2] = {nullptr, nullptr};
    // World contact point, halfway between the two surfaces.
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    // World unit normal pointing from shapes[1] towards shapes[0].
    Ogre::Vector3 normal = Ogre::Vector3::UNIT_Y;
    // Distance between the surfaces (negative when they overlap).
    float separation = 0.0f;
    // May be changed by the hook for this contact.
    float friction = 0.0f;
    float restitution = 0.0f;
};

// Consulted for every contact of pairs with CPF_ModifyContacts set for their
// actor groups, or where a body has AF_ContactModification. Return false to
// drop the contact for this step (the bodies pass through each other).
class UserContactModify
{
public:
    virtual bool onContactConstraint(ContactConstraint& constraint) = 0;

protected:
    ~UserContactModify() = default;
};
} // namespace Physics
} // namespace VX
