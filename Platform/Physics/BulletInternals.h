#pragma once
// Private to the physics layer: the Bullet objects behind the public types.
// Nothing outside Platform/Physics includes this file.
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/Scene.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace VX
{
namespace Physics
{
namespace Detail
{
inline btVector3 ToBt(const Ogre::Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Ogre::Vector3 ToOgre(const btVector3& v) { return Ogre::Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Ogre::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Ogre::Quaternion ToOgre(const btQuaternion& q) { return Ogre::Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Ogre::Vector3& p, const Ogre::Quaternion& q)
{
    return btTransform(ToBt(q), ToBt(p));
}

// Splits a pose into its rigid part and its scale (absolute values).
void DecomposePose(const Ogre::Matrix4& pose, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                   Ogre::Vector3& scale);

struct ShapeInternals
{
    // Built when the shape goes into a body (it depends on the body's scale
    // and on whether the body moves).
    std::unique_ptr<btCollisionShape> shape;
};

struct MeshInternals
{
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    btBvhTriangleMeshShape* GetTree(const MeshData& data);
};

struct RigidBodyInternals
{
    // Body and scene geometry: a btRigidBody; trigger: a btCollisionObject.
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* rigid = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* root = nullptr;
    // Actor frame -> engine body frame (the centre of mass frame).
    btTransform cmass = btTransform::getIdentity();
    bool inWorld = false;
    bool deleted = false;
    float wakeCounter = 0.0f;
    float maxAngularVelocity = -1.0f;
    // Linear velocity as the current step began (reported with contacts).
    btVector3 stepStartVelocity{0, 0, 0};
    // Trigger: bodies inside after the last step.
    std::set<RigidBody*> inside;
};

struct JointInternals
{
    std::unique_ptr<btTypedConstraint> constraint;
};

// The engine's world with one hook between collision detection and the
// solver: the scene's contact modification.
class VxDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    VxDynamicsWorld(Scene* scene, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                    btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), scene(scene) {}
    void solveConstraints(btContactSolverInfo& info) override;

private:
    Scene* scene;
};

// Pair filter over the scene's group matrix and actor flags.
struct PairFilter : public btOverlapFilterCallback
{
    Scene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct SceneInternals
{
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<VxDynamicsWorld> world;
    PairFilter filter;
    // Touching pairs of the last step (for start and end of touch).
    std::set<std::pair<RigidBody*, RigidBody*>> touching;
    bool inStep = false;
    std::vector<RigidBody*> pendingDestroy;
    // Changes asked for inside a step, applied when it ends (the engine's
    // object and pair lists must not change under it).
    std::vector<RigidBody*> pendingReadd;
    std::vector<Body*> pendingRefilter;
    float currentStep = 1.0f / 60.0f;
};

// Whether the pair may make contacts (groups, flags, kinds).
bool PairMayCollide(const Scene& scene, const RigidBody& a, const RigidBody& b);
// The collision group a body filters with: its first shape's.
int FilterGroup(const RigidBody& body);
RigidBody* BodyOf(const btCollisionObject* object);
} // namespace Detail
} // namespace Physics
} // namespace VX
