#pragma once
// A physics scene: its bodies, materials, collision groups, timing, contact
// hooks and queries. Made by World::CreateScene; every object made in it
// dies with it.
#include "Platform/Physics/ContactCallbacks.h"
#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Material.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Shape.h"

#include <memory>
#include <string>
#include <vector>

namespace VX
{
namespace Physics
{
namespace Detail
{
struct SceneInternals;
}

struct SceneDescription
{
    std::string name;
    Ogre::Vector3 gravity = Ogre::Vector3(0.0f, -9.81f, 0.0f);
    // Default timing: fixed steps of 1/60 s, at most 8 per Simulate.
    float fixedTimeStep = 1.0f / 60.0f;
    int maxSubSteps = 8;
    unsigned flags = 0;
};

struct RaycastHit
{
    bool hit = false;
    // The ray's maximum distance on a miss.
    float distance = 0.0f;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    Shape* shape = nullptr;
    RigidBody* body = nullptr;
    // The hit body's owner link (null on a miss or for an unowned body).
    CWorldEntity* owner = nullptr;
};

class Scene
{
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }
    World* GetWorld() const { return world; }

    // ---- materials
    MaterialLibrary* GetMaterialLibrary() const { return materialLibrary.get(); }
    // The library's material of a key; null when there is none.
    Material* GetMaterial(int key) const;

    // ---- factories (the new object owns the shapes; its owner link is null)
    Body* CreateBody(const Ogre::Vector3& position, Shape* shape, const Ogre::Quaternion& orientation,
                     const RigidBodyDescription& description);
    Body* CreateCompoundBody(const Ogre::Matrix4& pose, const RigidBodyDescription& description,
                             const std::vector<Shape*>& shapes);
    SceneGeometry* CreateSceneGeometry(Shape* shape, const Ogre::Matrix4& pose,
                                       const RigidBodyDescription& description);
    SceneGeometry* CreateCompoundSceneGeometry(const Ogre::Matrix4& pose, const RigidBodyDescription& description,
                                               const std::vector<Shape*>& shapes);
    Trigger* CreateTrigger(Shape* shape, const Ogre::Matrix4& pose, TriggerCallback* callback,
                           unsigned eventMask = TE_All);
    // Lists in creation order.
    const std::vector<Body*>& GetBodies() const { return bodies; }
    const std::vector<SceneGeometry*>& GetSceneGeometries() const { return geometries; }
    const std::vector<Trigger*>& GetTriggers() const { return triggers; }

    // ---- joints
    Joint* CreateD6Joint(const D6JointDescription& description);
    void DestroyJoint(Joint* joint);

    // ---- collision groups: every pair collides until switched off.
    void SetGroupCollisionFlag(int group1, int group2, bool collide);
    bool GetGroupCollisionFlag(int group1, int group2) const;
    // ContactPairFlag bits for a pair of actor groups (both orders).
    void SetActorGroupPairFlags(int group1, int group2, unsigned flags);
    unsigned GetActorGroupPairFlags(int group1, int group2) const;
    // Re-runs the pair filter for the body's current pairs, so a flag or
    // group change shows in the next step.
    void ResetUserActorPairFiltering(Body* body);

    // ---- hooks (not owned; null removes)
    void SetContactReport(UserContactReport* report) { contactReport = report; }
    void SetContactModify(UserContactModify* modify) { contactModify = modify; }
    UserContactReport* GetContactReport() const { return contactReport; }
    UserContactModify* GetContactModify() const { return contactModify; }

    // ---- timing and stepping
    void SetTiming(float fixedTimeStep, int maxSubSteps);
    float GetFixedTimeStep() const { return fixedTimeStep; }
    int GetMaxSubSteps() const { return maxSubSteps; }
    void SetGravity(const Ogre::Vector3& gravity);
    Ogre::Vector3 GetGravity() const;
    // Advances by dt in fixed steps (leftover time carries to the next call,
    // at most maxSubSteps steps per call). Contact hooks and trigger
    // callbacks run inside.
    void Simulate(float dt);
    // Kept for the frame loop's order; stepping is done when Simulate returns.
    void FlushStream() {}
    bool FetchResults(bool block = true) { return true; }
    unsigned long GetStepCount() const { return stepCount; }

    // ---- queries
    RaycastHit RaycastClosestShape(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                                   ShapesType types, unsigned groupMask, float maxDistance) const;
    bool RaycastAnyShape(const Ogre::Vector3& origin, const Ogre::Vector3& direction, ShapesType types,
                         unsigned groupMask, float maxDistance) const;
    // Whether a sphere overlaps any shape of the kinds and groups given.
    bool OverlapSphere(const Ogre::Vector3& centre, float radius, ShapesType types, unsigned groupMask) const;

    Detail::SceneInternals* GetInternals() const { return internals.get(); }

private:
    friend class World;
    friend class RigidBody;
    friend class Body;
    friend void DestroyRigidBody(RigidBody*, Scene*);
    Scene(World* world, const SceneDescription& description);
    void AddToSimulation(RigidBody* body);
    void DestroyBody(RigidBody* body);
    void RunStep(float step);

    std::unique_ptr<Detail::SceneInternals> internals;
    World* world;
    std::string name;
    std::unique_ptr<MaterialLibrary> materialLibrary;
    std::vector<Body*> bodies;
    std::vector<SceneGeometry*> geometries;
    std::vector<Trigger*> triggers;
    std::vector<Joint*> joints;
    bool collide[kCollisionGroupCount][kCollisionGroupCount];
    unsigned pairFlags[kCollisionGroupCount][kCollisionGroupCount];
    UserContactReport* contactReport = nullptr;
    UserContactModify* contactModify = nullptr;
    float fixedTimeStep;
    int maxSubSteps;
    float accumulator = 0.0f;
    unsigned long stepCount = 0;
};
} // namespace Physics
} // namespace VX
