#pragma once
// Rigid bodies of a scene: dynamic/kinematic Body, static SceneGeometry and
// Trigger volumes. All are made by the Scene's factories, own their shapes,
// carry the owner link (UserData::owner) and die with the scene unless
// destroyed earlier with DestroyRigidBody.
#include "Platform/Physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace VX
{
namespace Physics
{
namespace Detail
{
struct RigidBodyInternals;
}

// What the factories read; the caller fills what it cares about.
struct RigidBodyDescription
{
    // Mass wins over density; with neither the body weighs 1.
    float mass = 0.0f;
    float density = 0.0f;
    // Exponential damping rates per second (v decays as exp(-rate * t)).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    Ogre::Vector3 linearVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 angularVelocity = Ogre::Vector3::ZERO;
    // Below both speeds for the wake counter's time a body falls asleep;
    // negative keeps the layer's defaults.
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    // Seconds a new body stays awake at least.
    float wakeUpCounter = 0.4f;
    // Angular speed limit (rad/s); negative = none.
    float maxAngularVelocity = -1.0f;
    // Continuous collision for fast small bodies: a body that moves more than
    // this per step is swept (0 = off).
    float ccdMotionThreshold = 0.0f;
    unsigned bodyFlags = 0;          // BodyFlag bits
    unsigned actorFlags = 0;         // ActorFlag bits
    int actorGroup = 0;
    unsigned contactReportFlags = 0; // ContactPairFlag bits
};

class RigidBody : public UserData
{
public:
    virtual ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    // RBK_Body, RBK_SceneGeometry or RBK_Trigger.
    int GetKind() const { return kind; }
    Scene* GetScene() const { return scene; }

    CWorldEntity* GetOwner() const { return owner; }
    void SetOwner(CWorldEntity* entity) { owner = entity; }

    const std::vector<Shape*>& GetShapes() const { return shapes; }
    Shape* GetFirstShape() const { return shapes.empty() ? nullptr : shapes.front(); }

    // The actor frame (not the centre of mass). Setting teleports.
    Ogre::Vector3 GetGlobalPosition() const;
    Ogre::Quaternion GetGlobalOrientation() const;
    Ogre::Matrix4 GetGlobalPose() const;
    void SetGlobalPosition(const Ogre::Vector3& position);
    void SetGlobalOrientation(const Ogre::Quaternion& orientation);
    // Scale in the matrix is ignored here (shapes keep their creation scale).
    void SetGlobalPose(const Ogre::Matrix4& pose);
    // The scale that the creation pose carried and the shapes received.
    const Ogre::Vector3& GetShapeScale() const { return shapeScale; }

    int GetActorGroup() const { return actorGroup; }
    void SetActorGroup(int group) { actorGroup = group; }

    void RaiseActorFlag(unsigned flag);
    void ClearActorFlag(unsigned flag);
    bool HasActorFlag(unsigned flag) const { return (actorFlags & flag) != 0; }
    unsigned GetActorFlags() const { return actorFlags; }

    // Whether a sphere or a capsule (segment p0-p1 swept by radius) overlaps
    // the shape of the given index where it stands now.
    bool ShapeOverlapsSphere(std::size_t shapeIndex, const Ogre::Vector3& centre, float radius) const;
    bool ShapeOverlapsCapsule(std::size_t shapeIndex, const Ogre::Vector3& p0, const Ogre::Vector3& p1,
                              float radius) const;

    Detail::RigidBodyInternals* GetInternals() const { return internals.get(); }

protected:
    RigidBody(Scene* scene, int kind);
    friend class Scene;
    void AdoptShapes(const std::vector<Shape*>& shapes);
    void ApplyActorFlags(unsigned before);

    std::unique_ptr<Detail::RigidBodyInternals> internals;
    Scene* scene;
    int kind;
    std::vector<Shape*> shapes;
    Ogre::Vector3 shapeScale = Ogre::Vector3::UNIT_SCALE;
    int actorGroup = 0;
    unsigned actorFlags = 0;
};

class Body : public RigidBody
{
public:
    Ogre::Vector3 GetLinearVelocity() const;
    Ogre::Vector3 GetAngularVelocity() const;
    void SetLinearVelocity(const Ogre::Vector3& v);
    void SetAngularVelocity(const Ogre::Vector3& w);
    // Velocity of the body at a world point / at a point in actor coordinates.
    Ogre::Vector3 GetPointVelocity(const Ogre::Vector3& worldPoint) const;
    Ogre::Vector3 GetLocalPointVelocity(const Ogre::Vector3& localPoint) const;

    float GetMass() const { return mass; }
    void SetMass(float mass);
    // Mass and inertia from the shapes: totalMass > 0 wins, else density.
    void UpdateMassFromShapes(float density, float totalMass);
    Ogre::Vector3 GetMassSpaceInertia() const { return inertia; }
    void SetMassSpaceInertia(const Ogre::Vector3& inertia);

    // Centre of mass in actor coordinates (the actor frame does not move).
    Ogre::Vector3 GetCMassLocalPosition() const { return cmassPosition; }
    Ogre::Quaternion GetCMassLocalOrientation() const { return cmassOrientation; }
    void SetCMassOffsetLocalPosition(const Ogre::Vector3& p);
    void SetCMassOffsetLocalOrientation(const Ogre::Quaternion& q);
    Ogre::Vector3 GetCMassGlobalPosition() const;

    void SetLinearDamping(float rate);
    void SetAngularDamping(float rate);
    float GetLinearDamping() const { return linearDamping; }
    float GetAngularDamping() const { return angularDamping; }

    // Forces in world coordinates unless named local. Kinematic bodies ignore
    // forces. wakeUp = false leaves a sleeping body asleep (and the push unused).
    void AddForce(const Ogre::Vector3& force, ForceMode mode = FM_Force, bool wakeUp = true);
    void AddLocalForce(const Ogre::Vector3& force, ForceMode mode = FM_Force, bool wakeUp = true);
    void AddForceAtPos(const Ogre::Vector3& force, const Ogre::Vector3& worldPos, ForceMode mode = FM_Force,
                       bool wakeUp = true);
    void AddForceAtLocalPos(const Ogre::Vector3& force, const Ogre::Vector3& localPos,
                            ForceMode mode = FM_Force, bool wakeUp = true);
    void AddTorque(const Ogre::Vector3& torque, ForceMode mode = FM_Force, bool wakeUp = true);
    void AddLocalTorque(const Ogre::Vector3& torque, ForceMode mode = FM_Force, bool wakeUp = true);

    // Kinematic moves: the body arrives at the target at the end of the next
    // step, pushing dynamic bodies on the way. On a dynamic body they teleport.
    void MoveGlobalPosition(const Ogre::Vector3& position);
    void MoveGlobalOrientation(const Ogre::Quaternion& orientation);
    void MoveGlobalPose(const Ogre::Matrix4& pose);

    bool IsSleeping() const;
    // Keeps the body awake for at least the given seconds.
    void WakeUp(float wakeCounter = 0.4f);
    void PutToSleep();

    void RaiseBodyFlag(unsigned flag);
    void ClearBodyFlag(unsigned flag);
    bool HasBodyFlag(unsigned flag) const { return (bodyFlags & flag) != 0; }
    bool IsKinematic() const { return HasBodyFlag(BF_Kinematic); }
    bool IsDynamic() const { return !IsKinematic(); }

    void SetContactReportFlags(unsigned flags) { contactReportFlags = flags; }
    unsigned GetContactReportFlags() const { return contactReportFlags; }

private:
    friend class Scene;
    Body(Scene* scene);
    void ApplyMassProperties();
    void ApplyCentreOfMass();

    float mass = 1.0f;
    Ogre::Vector3 inertia = Ogre::Vector3::UNIT_SCALE;
    Ogre::Vector3 cmassPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion cmassOrientation = Ogre::Quaternion::IDENTITY;
    float linearDamping = 0.0f, angularDamping = 0.05f;
    unsigned bodyFlags = 0;
    unsigned contactReportFlags = 0;
};

class SceneGeometry : public RigidBody
{
private:
    friend class Scene;
    explicit SceneGeometry(Scene* scene) : RigidBody(scene, RBK_SceneGeometry) {}
};

// Receiver of a trigger's events: event is a TriggerEvent; other is the body
// that entered, stays or left.
class TriggerCallback
{
public:
    virtual void onTrigger(Trigger* trigger, RigidBody* other, int event) = 0;

protected:
    ~TriggerCallback() = default;
};

// A volume that reports bodies (dynamic or kinematic, never scene geometry)
// whose shapes' groups collide with its own. It pushes nothing. Events come
// after each step; a destroyed body leaves its triggers without an event.
class Trigger : public RigidBody
{
public:
    TriggerCallback* GetCallback() const { return callback; }
    void SetCallback(TriggerCallback* c) { callback = c; }
    unsigned GetEventMask() const { return eventMask; }
    void SetEventMask(unsigned mask) { eventMask = mask; }
    bool Contains(const RigidBody* body) const;
    std::size_t GetInsideCount() const;

private:
    friend class Scene;
    Trigger(Scene* scene, TriggerCallback* callback, unsigned eventMask)
        : RigidBody(scene, RBK_Trigger), callback(callback), eventMask(eventMask) {}
    TriggerCallback* callback;
    unsigned eventMask;
};

// Destroys a Body, SceneGeometry or Trigger made by the scene's factories,
// clearing its owner link first; any other object (or null) is left alone.
void DestroyRigidBody(RigidBody* object, Scene* scene);
} // namespace Physics
} // namespace VX
