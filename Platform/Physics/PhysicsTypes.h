#pragma once
// Shared small types of the physics layer. Game code sees only these
// headers and OGRE's math types; the simulation engine stays private.
#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class CWorldEntity;

namespace VX
{
namespace Physics
{
class Body;
class Joint;
class Material;
class MaterialLibrary;
class Mesh;
class RigidBody;
class Scene;
class SceneGeometry;
class Shape;
class Trigger;
class World;

// Answer of RigidBody::GetKind; DestroyRigidBody dispatches on it.
enum RigidBodyKind
{
    RBK_Body = -1,
    RBK_SceneGeometry = -3,
    RBK_Trigger = -4,
};

// How AddForce and friends interpret their vector.
enum ForceMode
{
    FM_Force = 0,                 // mass * distance / s^2, acts over the next step
    FM_Impulse = 1,               // mass * distance / s, at once
    FM_VelocityChange = 2,        // distance / s, at once, mass ignored
    FM_SmoothImpulse = 3,         // an impulse spread over the next step
    FM_SmoothVelocityChange = 4,  // a velocity change spread over the next step
    FM_Acceleration = 5,          // distance / s^2, mass ignored
};

// Actor flags (RigidBody::RaiseActorFlag).
enum ActorFlag
{
    AF_DisableCollision = 1,      // no contacts, no trigger events, not hit by rays
    AF_DisableResponse = 2,       // contacts are found and reported but never pushed apart
    AF_ContactModification = 4,   // every contact is offered to the scene's UserContactModify
};

// Body flags (Body::RaiseBodyFlag).
enum BodyFlag
{
    BF_DisableGravity = 1,
    BF_Kinematic = 128,           // moved only by MoveGlobalPose; pushes others, never pushed
};

// Which shapes a raycast or overlap test considers.
enum ShapesType
{
    ST_Static = 1,    // scene geometry
    ST_Dynamic = 2,   // bodies (dynamic and kinematic)
    ST_All = 3,
};

// Flags of a pair of actor groups (Scene::SetActorGroupPairFlags) and of one
// body (Body::SetContactReportFlags). Reported pairs reach UserContactReport.
enum ContactPairFlag
{
    CPF_IgnorePair = 1,
    CPF_OnStartTouch = 2,
    CPF_OnEndTouch = 4,
    CPF_OnTouch = 8,
    CPF_Forces = 128,
    CPF_NotifyMask = 0x7FE,
    // Not a report bit: contacts of such a pair go through UserContactModify.
    CPF_ModifyContacts = 0x10000,
};

// Events a trigger reports to its callback.
enum TriggerEvent
{
    TE_Enter = 1,
    TE_Leave = 2,
    TE_Stay = 4,      // once per step while inside
    TE_All = 7,
};

// Collision groups 0..31; a ray or overlap mask has bit g for group g.
constexpr int kCollisionGroupCount = 32;
inline unsigned GroupBit(int group) { return 1u << unsigned(group); }

// The link from a physics object to the game entity that owns it; null when
// it belongs to no entity. Cleared when the object is destroyed.
class UserData
{
public:
    CWorldEntity* owner = nullptr;
};
} // namespace Physics
} // namespace VX
