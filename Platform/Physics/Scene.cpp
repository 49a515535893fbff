/*
 * Builds a physics scene on Bullet: it creates bodies, static geometry, triggers and joints,
 * decides which pairs may meet, advances time in fixed steps and answers ray and sphere queries.
 * Simulate cuts elapsed time into fixed steps for RunStep, which runs Bullet, gathers the contacts
 * and then calls the trigger and contact callbacks. Those callbacks, and the contact hook that
 * runs just before the solver, may change the scene, so while inStep is set, destruction,
 * re-adding and refiltering are queued until the end of the step. The group tables are shared
 * state: the pair filter reads them when Bullet finds an overlap, and the pair flags are read
 * again when contacts are modified or reported.
 */
#include "Platform/Physics/BulletInternals.h"
#include "Platform/Physics/World.h"

#include <OgreException.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace VX
{
namespace Physics
{
namespace Detail
{
void BuildRoot(RigidBody& body, const btTransform& cmass);

// The one rule for which objects may form a pair; the order of a and b makes no difference. A pair
// needs a dynamic body, or a trigger with a kinematic body, and must then pass both the shape
// group table and the actor group table.
bool PairMayCollide(const Scene& scene, const RigidBody& a, const RigidBody& b)
{
    if (a.GetInternals()->deleted || b.GetInternals()->deleted)
        return false;
    // One object with collision disabled is enough to refuse the pair, whatever the groups say.
    if (a.HasActorFlag(AF_DisableCollision) || b.HasActorFlag(AF_DisableCollision))
        return false;
    // A kinematic body does not count as moving here, so two kinematic bodies, or a kinematic body
    // and scene geometry, form no pair.
    auto moving = [](const RigidBody& r) {
        return r.GetKind() == RBK_Body && !static_cast<const Body&>(r).IsKinematic();
    };
    if (!moving(a) && !moving(b))
    {
        // Without a dynamic body only a trigger and a kinematic body meet.
        bool triggerAndBody = (a.GetKind() == RBK_Trigger && b.GetKind() == RBK_Body) ||
                              (b.GetKind() == RBK_Trigger && a.GetKind() == RBK_Body);
        if (!triggerAndBody)
            return false;
    }
    if (a.GetKind() == RBK_Trigger && b.GetKind() != RBK_Body)
        return false;
    if (b.GetKind() == RBK_Trigger && a.GetKind() != RBK_Body)
        return false;
    // A group outside the table reads as not colliding, so such an object meets nothing.
    if (!scene.GetGroupCollisionFlag(FilterGroup(a), FilterGroup(b)))
        return false;
    // Here an out-of-range actor group reads as 0, which means the pair is not ignored, the
    // opposite default to the collision groups above.
    if (scene.GetActorGroupPairFlags(a.GetActorGroup(), b.GetActorGroup()) & CPF_IgnorePair)
        return false;
    return true;
}

// Bullet asks this when two bounding boxes begin to overlap, and the answer stands as long as the
// pair stays in the cache. A later change of flags or groups therefore needs the pair dropped or
// the object added again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    RigidBody* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    RigidBody* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    // An object without a RigidBody behind it falls back to Bullet's usual test, where each side's
    // group must be in the other's mask.
    if (!a || !b)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    return PairMayCollide(*scene, *a, *b);
}

namespace
{
// Maps the part index that Bullet reports to one of our shapes. In a compound of three shapes,
// index 1 gives shapes[1]; in a body with a single mesh the index may be a triangle number such as
// 57, so it is ignored and the first shape is returned. An index of -1 also gives the first shape.
Shape* ShapeOfPart(RigidBody* body, int index)
{
    if (body->GetInternals()->compound && index >= 0 && std::size_t(index) < body->GetShapes().size())
        return body->GetShapes()[std::size_t(index)];
    return body->GetFirstShape();
}

// One request is enough: the actor group pair or either object can ask for the hook.
bool WantsModification(const Scene& scene, const RigidBody& a, const RigidBody& b)
{
    return (scene.GetActorGroupPairFlags(a.GetActorGroup(), b.GetActorGroup()) & CPF_ModifyContacts) ||
           a.HasActorFlag(AF_ContactModification) || b.HasActorFlag(AF_ContactModification);
}

// Offers every contact of the pairs that ask for it to the scene's hook,
// between collision detection and the solver.
void ModifyContacts(Scene& scene, btDispatcher* dispatcher)
{
    UserContactModify* hook = scene.GetContactModify();
    if (!hook)
        return;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        RigidBody* a = BodyOf(m->getBody0());
        RigidBody* b = BodyOf(m->getBody1());
        // Trigger contacts produce no push, so there is nothing in them for the hook to change.
        if (!a || !b || a->GetKind() == RBK_Trigger || b->GetKind() == RBK_Trigger)
            continue;
        if (!WantsModification(scene, *a, *b))
            continue;
        // Runs backwards because removeContactPoint moves the last point into the freed slot. With
        // four points, removing number 1 puts number 3 in its place, and number 3 has already been
        // offered.
        for (int j = m->getNumContacts() - 1; j >= 0; --j)
        {
            // The hook may destroy a body. During a step that just marks it deleted and keeps the
            // memory, so the pointers still hold, but the remaining points of the pair are no
            // longer offered.
            if (a->GetInternals()->deleted || b->GetInternals()->deleted)
                break;
            btManifoldPoint& pt = m->getContactPoint(j);
            ContactConstraint c;
            c.bodies[0] = a;
            c.bodies[1] = b;
            c.shapes[0] = ShapeOfPart(a, pt.m_index0);
            c.shapes[1] = ShapeOfPart(b, pt.m_index1);
            // Bullet keeps one point on each surface; the hook gets the middle between them. The
            // separation below is negative when the shapes penetrate.
            c.point = ToOgre((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            c.normal = ToOgre(pt.m_normalWorldOnB);
            c.separation = pt.getDistance();
            c.friction = pt.m_combinedFriction;
            c.restitution = pt.m_combinedRestitution;
            if (!hook->onContactConstraint(c))
                m->removeContactPoint(j);
            else
            {
                // Friction and restitution are the two values taken back from the hook. Changes it
                // makes to the point, normal or separation have no effect on the solver.
                pt.m_combinedFriction = c.friction;
                pt.m_combinedRestitution = c.restitution;
            }
        }
    }
}

// Walks the pair cache and throws out pairs the filter now refuses. Returning true from
// processOverlap tells Bullet to remove the pair and its contacts.
struct RefilterPairs : public btOverlapCallback
{
    // With a proxy set, just the pairs that contain it are examined; null means the whole cache.
    btBroadphaseProxy* proxy = nullptr;
    const PairFilter* filter = nullptr;
    bool processOverlap(btBroadphasePair& pair) override
    {
        if (proxy && pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy)
            return false;
        return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
};

// Shared acceptance test of the ray and sphere queries. Triggers and objects with collision
// disabled are invisible to them.
bool QueryAccepts(const RigidBody& b, ShapesType types, unsigned mask)
{
    if (b.GetInternals()->deleted || b.GetKind() == RBK_Trigger || b.HasActorFlag(AF_DisableCollision))
        return false;
    // Kinematic bodies count as dynamic here; ST_Static stands for scene geometry alone.
    unsigned kindBit = b.GetKind() == RBK_SceneGeometry ? ST_Static : ST_Dynamic;
    if (!(unsigned(types) & kindBit))
        return false;
    return (mask & GroupBit(FilterGroup(b))) != 0;
}

// Closest-hit ray that also remembers which part of the object was struck, so the hit can be
// traced back to a shape.
struct RayQuery : public btCollisionWorld::ClosestRayResultCallback
{
    RayQuery(const btVector3& from, const btVector3& to, ShapesType types, unsigned mask)
        : ClosestRayResultCallback(from, to), types(types), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        RigidBody* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return b && QueryAccepts(*b, types, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override
    {
        // Bullet calls this for hits no farther than the closest so far, so the last value written
        // belongs to the final hit. It is reset to -1 when there is no part information, or an
        // earlier, farther object's index would remain.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    ShapesType types;
    unsigned mask;
    int part = -1;
};

// Yes-or-no overlap collector: it notes that some accepted object touches the probe and keeps no
// contact details.
struct SphereQuery : public btCollisionWorld::ContactResultCallback
{
    SphereQuery(ShapesType types, unsigned mask) : types(types), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        RigidBody* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return b && QueryAccepts(*b, types, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet may also report points that are close but still apart; a distance of zero or less
        // is needed to count as an overlap.
        if (cp.getDistance() <= 0.0f)
            hit = true;
        return 0;
    }
    ShapesType types;
    unsigned mask;
    bool hit = false;
};
} // namespace

namespace
{
// The engine combines materials per object; a compound's shapes may carry
// different ones, so its contacts take the material of the shape they touch.
void ApplyShapeMaterials(btDispatcher* dispatcher)
{
    // Repeated in each solver pass, because Bullet recomputes the combined values from the whole
    // objects when collision detection refreshes a contact.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        RigidBody* a = BodyOf(m->getBody0());
        RigidBody* b = BodyOf(m->getBody1());
        if (!a || !b)
            continue;
        // A body with a single shape already has that shape's material on the Bullet object, set
        // by ApplyMaterialToObject, so its contacts need no correction unless the other side is
        // mixed.
        bool mixedA = a->GetInternals()->compound && a->GetShapes().size() > 1;
        bool mixedB = b->GetInternals()->compound && b->GetShapes().size() > 1;
        if (!mixedA && !mixedB)
            continue;
        for (int j = 0; j < m->getNumContacts(); ++j)
        {
            btManifoldPoint& pt = m->getContactPoint(j);
            const Material* ma = ShapeOfPart(a, pt.m_index0)->GetMaterial();
            const Material* mb = ShapeOfPart(b, pt.m_index1)->GetMaterial();
            pt.m_combinedFriction = Material::CombineFriction(ma, mb);
            pt.m_combinedRestitution = Material::CombineRestitution(ma, mb);
        }
    }
}
} // namespace

// Bullet calls this after collision detection and before the impulses are computed, the last
// moment at which contacts can still be changed. Shape materials go first so that the hook sees
// the right friction and restitution, and so that its edits are not overwritten.
void VxDynamicsWorld::solveConstraints(btContactSolverInfo& info)
{
    ApplyShapeMaterials(getDispatcher());
    ModifyContacts(*scene, getDispatcher());
    btDiscreteDynamicsWorld::solveConstraints(info);
}
} // namespace Detail

using namespace Detail;

Scene::Scene(World* world, const SceneDescription& d)
    : internals(new SceneInternals), world(world), name(d.name), fixedTimeStep(d.fixedTimeStep),
      maxSubSteps(d.maxSubSteps)
{
    // The Bullet objects are built in order of need: the world keeps plain pointers to the
    // dispatcher, broadphase, solver and configuration, so these must exist before it and outlive
    // it.
    SceneInternals& in = *internals;
    in.configuration.reset(new btDefaultCollisionConfiguration);
    in.dispatcher.reset(new btCollisionDispatcher(in.configuration.get()));
    in.broadphase.reset(new btDbvtBroadphase);
    in.solver.reset(new btSequentialImpulseConstraintSolver);
    in.world.reset(new VxDynamicsWorld(this, in.dispatcher.get(), in.broadphase.get(), in.solver.get(),
                                       in.configuration.get()));
    in.filter.scene = this;
    // From here on the pair cache asks PairFilter, so this must be in place before the first
    // object is added.
    in.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&in.filter);
    in.world->setGravity(ToBt(d.gravity));
    in.currentStep = fixedTimeStep > 0.0f ? fixedTimeStep : 1.0f / 60.0f;
    // By default each group collides with each other one and no pair has special flags.
    for (int i = 0; i < kCollisionGroupCount; ++i)
        for (int j = 0; j < kCollisionGroupCount; ++j)
        {
            collide[i][j] = true;
            pairFlags[i][j] = 0;
        }
    materialLibrary.reset(new MaterialLibrary(this));
}

// Tears down in order of dependence: joints first, since they refer to bodies and remove
// themselves from the Bullet world, then the bodies, then the materials and last the world itself.
Scene::~Scene()
{
    for (Joint* j : joints)
        delete j;
    joints.clear();
    auto drop = [this](RigidBody* b) {
        // The owner link is cut before deletion, as in DestroyRigidBody, so the object no longer
        // points at its entity while it is destroyed.
        b->owner = nullptr;
        if (b->internals->inWorld)
            internals->world->removeCollisionObject(b->internals->object.get());
        b->internals->inWorld = false;
        delete b;
    };
    for (Body* b : bodies)
        drop(b);
    for (SceneGeometry* g : geometries)
        drop(g);
    for (Trigger* t : triggers)
        drop(t);
    // Objects destroyed during a step were already taken out of the three lists and are found just
    // here, so nothing is deleted twice.
    for (RigidBody* b : internals->pendingDestroy)
        drop(b);
    bodies.clear();
    geometries.clear();
    triggers.clear();
    internals->pendingDestroy.clear();
    materialLibrary.reset();
    internals.reset();
}

Material* Scene::GetMaterial(int key) const { return materialLibrary->GetMaterial(key); }

// ------------------------------------------------------------------ factories
namespace
{
// Checked before anything is built, so a refused call leaves the scene and the shapes unchanged. A
// shape belongs to one body and cannot be shared, hence the test for an existing body.
void RequireShapes(const std::vector<Shape*>& shapes, const char* source)
{
    if (shapes.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "No shapes given", source);
    for (Shape* s : shapes)
        if (!s || s->GetRigidBody())
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "A shape is missing or already belongs to a body",
                        source);
}

// Bullet holds one friction and one restitution per object, so the first shape's material stands
// for the whole. For compounds ApplyShapeMaterials corrects this contact by contact. The first
// shape must exist, which RequireShapes ensures.
void ApplyMaterialToObject(RigidBody& b)
{
    Material* m = b.GetFirstShape()->GetMaterial();
    btCollisionObject* o = b.GetInternals()->object.get();
    o->setFriction(Material::CombineFriction(m, m));
    o->setRestitution(Material::CombineRestitution(m, m));
}
} // namespace

// Single-shape form of CreateCompoundBody with unit scale. A null shape is passed on and refused
// there with an exception.
Body* Scene::CreateBody(const Ogre::Vector3& position, Shape* shape, const Ogre::Quaternion& orientation,
                        const RigidBodyDescription& description)
{
    Ogre::Matrix4 pose;
    pose.makeTransform(position, Ogre::Vector3::UNIT_SCALE, orientation);
    return CreateCompoundBody(pose, description, std::vector<Shape*>{shape});
}

Body* Scene::CreateCompoundBody(const Ogre::Matrix4& pose, const RigidBodyDescription& d,
                                const std::vector<Shape*>& shapes)
{
    RequireShapes(shapes, "VX::Physics::Scene::CreateBody");
    Ogre::Vector3 p, s;
    Ogre::Quaternion q;
    // Bullet transforms carry no scale, so it is split off here and kept in shapeScale, while
    // position and rotation place the body.
    DecomposePose(pose, p, q, s);
    // Held by a unique_ptr until the end, so that an exception on the way frees the half-built
    // body.
    std::unique_ptr<Body> body(new Body(this));
    body->shapeScale = s;
    body->AdoptShapes(shapes);
    BuildRoot(*body, body->internals->cmass);

    // The mass of 1 is a placeholder that makes Bullet treat the body as dynamic;
    // UpdateMassFromShapes sets the real one below.
    auto* rb = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, body->internals->root));
    body->internals->object.reset(rb);
    body->internals->rigid = rb;
    // Cast to the base first: the pointer is stored as void*, and reading it back as RigidBody* is
    // correct just when it was stored as that type.
    rb->setUserPointer(static_cast<RigidBody*>(body.get()));
    rb->setCenterOfMassTransform(MakeTransform(p, q));
    body->UpdateMassFromShapes(d.density, d.mass);
    body->linearDamping = d.linearDamping;
    body->SetAngularDamping(d.angularDamping);
    rb->setLinearVelocity(ToBt(d.linearVelocity));
    rb->setAngularVelocity(ToBt(d.angularVelocity));
    // A negative value keeps Bullet's present threshold. With 0.5 linear and -1 angular, the body
    // gets 0.5 and the angular threshold it already had. Zero counts as a real setting.
    if (d.sleepLinearVelocity >= 0.0f || d.sleepAngularVelocity >= 0.0f)
        rb->setSleepingThresholds(d.sleepLinearVelocity >= 0.0f ? d.sleepLinearVelocity : rb->getLinearSleepingThreshold(),
                                  d.sleepAngularVelocity >= 0.0f ? d.sleepAngularVelocity
                                                                 : rb->getAngularSleepingThreshold());
    if (d.ccdMotionThreshold > 0.0f)
    {
        btVector3 centre;
        btScalar radius;
        // The sweep uses a sphere of half the bounding radius, small enough to stay well inside a
        // compact shape. A body with a bounding radius of 0.4 is swept as a sphere of 0.2.
        body->internals->root->getBoundingSphere(centre, radius);
        rb->setCcdMotionThreshold(d.ccdMotionThreshold);
        rb->setCcdSweptSphereRadius(radius * 0.5f);
    }
    body->internals->maxAngularVelocity = d.maxAngularVelocity;
    body->actorGroup = d.actorGroup;
    body->actorFlags = d.actorFlags;
    body->contactReportFlags = d.contactReportFlags;
    if (d.actorFlags & AF_DisableResponse)
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ApplyMaterialToObject(*body);
    AddToSimulation(body.get());
    // Body flags come after the body is in the simulation and before the wake-up test, which must
    // know whether the body is kinematic.
    if (d.bodyFlags)
        body->RaiseBodyFlag(d.bodyFlags);
    if (d.wakeUpCounter > 0.0f && !body->IsKinematic())
        body->WakeUp(d.wakeUpCounter);
    bodies.push_back(body.get());
    return body.release();
}

SceneGeometry* Scene::CreateSceneGeometry(Shape* shape, const Ogre::Matrix4& pose, const RigidBodyDescription& d)
{
    return CreateCompoundSceneGeometry(pose, d, std::vector<Shape*>{shape});
}

SceneGeometry* Scene::CreateCompoundSceneGeometry(const Ogre::Matrix4& pose, const RigidBodyDescription& d,
                                                  const std::vector<Shape*>& shapes)
{
    RequireShapes(shapes, "VX::Physics::Scene::CreateSceneGeometry");
    Ogre::Vector3 p, s;
    Ogre::Quaternion q;
    DecomposePose(pose, p, q, s);
    std::unique_ptr<SceneGeometry> geometry(new SceneGeometry(this));
    geometry->shapeScale = s;
    geometry->AdoptShapes(shapes);
    BuildRoot(*geometry, btTransform::getIdentity());
    // A mass of zero makes the object static in Bullet. From the description just the actor group
    // and actor flags are used; mass, velocities, damping and contact report flags have no effect
    // on geometry.
    auto* rb = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, geometry->internals->root));
    geometry->internals->object.reset(rb);
    geometry->internals->rigid = rb;
    rb->setUserPointer(static_cast<RigidBody*>(geometry.get()));
    rb->setCenterOfMassTransform(MakeTransform(p, q));
    geometry->actorGroup = d.actorGroup;
    geometry->actorFlags = d.actorFlags;
    if (d.actorFlags & AF_DisableResponse)
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ApplyMaterialToObject(*geometry);
    AddToSimulation(geometry.get());
    geometries.push_back(geometry.get());
    return geometry.release();
}

Trigger* Scene::CreateTrigger(Shape* shape, const Ogre::Matrix4& pose, TriggerCallback* callback, unsigned eventMask)
{
    std::vector<Shape*> shapes{shape};
    RequireShapes(shapes, "VX::Physics::Scene::CreateTrigger");
    Ogre::Vector3 p, s;
    Ogre::Quaternion q;
    DecomposePose(pose, p, q, s);
    std::unique_ptr<Trigger> trigger(new Trigger(this, callback, eventMask));
    trigger->shapeScale = s;
    trigger->AdoptShapes(shapes);
    BuildRoot(*trigger, btTransform::getIdentity());
    // A plain collision object without mass or velocity. With no btRigidBody behind it,
    // AddToSimulation takes its other branch for triggers.
    auto* o = new btCollisionObject;
    o->setCollisionShape(trigger->internals->root);
    // With no contact response Bullet still produces contacts, which RunStep reads to find who is
    // inside, but the solver applies no push.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setWorldTransform(MakeTransform(p, q));
    o->setUserPointer(static_cast<RigidBody*>(trigger.get()));
    trigger->internals->object.reset(o);
    AddToSimulation(trigger.get());
    triggers.push_back(trigger.get());
    return trigger.release();
}

// Puts an object into the Bullet world, or takes it out and adds it again so that its pairs are
// looked up afresh under the present groups and flags.
void Scene::AddToSimulation(RigidBody* body)
{
    RigidBodyInternals& in = *body->internals;
    btDiscreteDynamicsWorld& w = *internals->world;
    if (in.deleted)
        return;
    // Bullet's lists must not change while a step walks them, so the request waits for the end of
    // RunStep. The search keeps an object from being queued twice.
    if (internals->inStep)
    {
        auto& queue = internals->pendingReadd;
        if (std::find(queue.begin(), queue.end(), body) == queue.end())
            queue.push_back(body);
        return;
    }
    if (in.inWorld)
    {
        if (in.rigid)
            w.removeRigidBody(in.rigid);
        else
            w.removeCollisionObject(in.object.get());
    }
    // The mask of -1 accepts every group, which leaves the decision on pairs to PairFilter.
    int group = int(GroupBit(FilterGroup(*body)));
    if (in.rigid)
    {
        w.addRigidBody(in.rigid, group, -1);
        // addRigidBody gives the body the world's gravity, so a body without gravity must be set
        // back to zero after each adding.
        if (body->GetKind() == RBK_Body && static_cast<Body*>(body)->HasBodyFlag(BF_DisableGravity))
            in.rigid->setGravity(btVector3(0, 0, 0));
    }
    else
        w.addCollisionObject(in.object.get(), group, -1);
    in.inWorld = true;
}

// ------------------------------------------------------------------ destruction
void DestroyRigidBody(RigidBody* object, Scene* scene)
{
    if (!object)
        return;
    // The kind is checked because the concrete type decides which of the scene's lists holds the
    // object.
    int kind = object->GetKind();
    if (kind != RBK_Body && kind != RBK_SceneGeometry && kind != RBK_Trigger)
        return;
    // Cut at once, even when the deletion itself is queued, so that callbacks later in the step
    // find no owner. A null scene means the object's own one.
    object->owner = nullptr;
    (scene ? scene : object->GetScene())->DestroyBody(object);
}

// Removes an object and each reference the scene keeps to it. During a step it is just unlisted
// and marked deleted; RunStep calls this again once the step is over to finish the work.
void Scene::DestroyBody(RigidBody* body)
{
    RigidBodyInternals& in = *body->internals;
    // A second call for an object already waiting for destruction does nothing.
    if (in.deleted)
        return;
    auto eraseFrom = [body](auto& list) {
        auto it = std::find(list.begin(), list.end(), body);
        if (it == list.end())
            return false;
        list.erase(it);
        return true;
    };
    bool listed = false;
    if (body->GetKind() == RBK_Body)
        listed = eraseFrom(bodies);
    else if (body->GetKind() == RBK_SceneGeometry)
        listed = eraseFrom(geometries);
    else
        listed = eraseFrom(triggers);
    if (!listed)
        return;  // not of this scene
    // Set before the step test, because the filter, the hook and the event loops use it to skip an
    // object whose memory is still there.
    in.deleted = true;
    if (internals->inStep)
    {
        internals->pendingDestroy.push_back(body);
        return;
    }
    // Joints on this body go first: a Bullet constraint refers to its bodies directly and would be
    // left pointing at freed memory.
    for (auto it = joints.begin(); it != joints.end();)
    {
        const D6JointDescription& d = (*it)->GetDescription();
        if (d.actors[0] == body || d.actors[1] == body)
        {
            delete *it;
            it = joints.erase(it);
        }
        else
            ++it;
    }
    // Triggers and the touching set hold raw pointers between steps, so the body is taken out of
    // both before it is deleted. This is also why no leave or end-touch event follows.
    for (Trigger* t : triggers)
        t->internals->inside.erase(body);
    for (auto it = internals->touching.begin(); it != internals->touching.end();)
        if (it->first == body || it->second == body)
            it = internals->touching.erase(it);
        else
            ++it;
    if (in.inWorld)
        internals->world->removeCollisionObject(in.object.get());
    in.inWorld = false;
    delete body;
}

// ------------------------------------------------------------------ joints
Joint::Joint(Scene* scene, const D6JointDescription& d) : scene(scene), description(d), internals(new JointInternals)
{
    // The second body is required; a null first one ties the joint to the world instead.
    Body* b = d.actors[1];
    if (!b)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "A joint needs its second body",
                    "VX::Physics::Scene::CreateD6Joint");
    // A missing axis falls back to X. The joint frame is turned so that its own X lies on the
    // axis: (0, 0, 2) becomes (0, 0, 1), and the frame's X then points along world Z.
    Ogre::Vector3 axis = d.globalAxis.isZeroLength() ? Ogre::Vector3::UNIT_X : d.globalAxis.normalisedCopy();
    Ogre::Quaternion frameRotation = Ogre::Vector3::UNIT_X.getRotationTo(axis);
    btTransform frame = MakeTransform(d.globalAnchor, frameRotation);
    // The anchor is given in world coordinates but Bullet wants it relative to each body's centre
    // of mass. With an unrotated body centred at (0, 5, 0) and an anchor at (0, 6, 0), the frame
    // sits at (0, 1, 0). The bodies must therefore already stand where they are to be joined.
    btTransform frameInB = b->GetInternals()->rigid->getWorldTransform().inverse() * frame;
    btGeneric6DofSpring2Constraint* c;
    if (d.actors[0])
    {
        btTransform frameInA = d.actors[0]->GetInternals()->rigid->getWorldTransform().inverse() * frame;
        c = new btGeneric6DofSpring2Constraint(*d.actors[0]->GetInternals()->rigid, *b->GetInternals()->rigid,
                                               frameInA, frameInB);
    }
    else
        c = new btGeneric6DofSpring2Constraint(*b->GetInternals()->rigid, frameInB);
    // Lower above upper frees an axis in the engine.
    auto linear = [&](D6Motion m, float& lo, float& hi) {
        if (m == D6_Free) { lo = 1.0f; hi = -1.0f; }
        else if (m == D6_Limited) { lo = -d.linearLimit; hi = d.linearLimit; }
        else { lo = hi = 0.0f; }
    };
    // Twist has separate low and high limits, while the swings below pass one limit with both
    // signs. A motion neither free nor limited is locked at 0.
    auto angular = [&](D6Motion m, float low, float high, float& lo, float& hi) {
        if (m == D6_Free) { lo = 1.0f; hi = -1.0f; }
        else if (m == D6_Limited) { lo = low; hi = high; }
        else { lo = hi = 0.0f; }
    };
    btVector3 linLo, linHi, angLo, angHi;
    linear(d.xMotion, linLo[0], linHi[0]);
    linear(d.yMotion, linLo[1], linHi[1]);
    linear(d.zMotion, linLo[2], linHi[2]);
    // Angular index 0 is the rotation about the joint axis, since the frame's X was laid on it;
    // the two swings turn about Y and Z.
    angular(d.twistMotion, d.twistLow, d.twistHigh, angLo[0], angHi[0]);
    angular(d.swing1Motion, -d.swing1Limit, d.swing1Limit, angLo[1], angHi[1]);
    angular(d.swing2Motion, -d.swing2Limit, d.swing2Limit, angLo[2], angHi[2]);
    c->setLinearLowerLimit(linLo);
    c->setLinearUpperLimit(linHi);
    c->setAngularLowerLimit(angLo);
    c->setAngularUpperLimit(angHi);
    internals->constraint.reset(c);
    // The true argument switches off collision between the two joined bodies.
    scene->GetInternals()->world->addConstraint(c, true);
}

// The constraint must leave the world before it is freed, so a joint has to be deleted while the
// scene's Bullet world still exists.
Joint::~Joint()
{
    if (internals->constraint)
        scene->GetInternals()->world->removeConstraint(internals->constraint.get());
}

Joint* Scene::CreateD6Joint(const D6JointDescription& description)
{
    // If the constructor throws, nothing has been added to the list yet.
    auto* joint = new Joint(this, description);
    joints.push_back(joint);
    return joint;
}

void Scene::DestroyJoint(Joint* joint)
{
    // A null or foreign pointer is not found in the list and is ignored without being read.
    auto it = std::find(joints.begin(), joints.end(), joint);
    if (it == joints.end())
        return;
    joints.erase(it);
    delete joint;
}

// ------------------------------------------------------------------ groups
void Scene::SetGroupCollisionFlag(int a, int b, bool on)
{
    if (a < 0 || b < 0 || a >= kCollisionGroupCount || b >= kCollisionGroupCount)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Collision group out of range",
                    "VX::Physics::Scene::SetGroupCollisionFlag");
    // An unchanged rule returns early, as the work below takes each body and trigger out of the
    // world and back in.
    if (collide[a][b] == on && collide[b][a] == on)
        return;
    collide[a][b] = collide[b][a] = on;
    // Pairs are found again under the new rule.
    for (Body* body : bodies)
        AddToSimulation(body);
    // Scene geometry needs no re-adding: a pair that includes it needs a dynamic body, and the
    // bodies were all handled above.
    for (Trigger* t : triggers)
        AddToSimulation(t);
}

bool Scene::GetGroupCollisionFlag(int a, int b) const
{
    if (a < 0 || b < 0 || a >= kCollisionGroupCount || b >= kCollisionGroupCount)
        return false;
    // Reading one side is enough, as the setter writes both [a][b] and [b][a].
    return collide[a][b];
}

void Scene::SetActorGroupPairFlags(int a, int b, unsigned flags)
{
    if (a < 0 || b < 0 || a >= kCollisionGroupCount || b >= kCollisionGroupCount)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Actor group out of range",
                    "VX::Physics::Scene::SetActorGroupPairFlags");
    // The reporting and modification flags take effect in the next step, since they are read there
    // anew. CPF_IgnorePair is read when a pair is formed, so pairs that already overlap need
    // ResetUserActorPairFiltering.
    pairFlags[a][b] = pairFlags[b][a] = flags;
}

unsigned Scene::GetActorGroupPairFlags(int a, int b) const
{
    if (a < 0 || b < 0 || a >= kCollisionGroupCount || b >= kCollisionGroupCount)
        return 0;
    return pairFlags[a][b];
}

// Applies the present filter rules to the pairs this body already has and drops those now refused.
// Null, or a body not in the world, is ignored.
void Scene::ResetUserActorPairFiltering(Body* body)
{
    if (!body || !body->internals->inWorld)
        return;
    if (internals->inStep)
    {
        internals->pendingRefilter.push_back(body);
        return;
    }
    RefilterPairs cb;
    cb.proxy = body->internals->object->getBroadphaseHandle();
    cb.filter = &internals->filter;
    internals->broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&cb, internals->dispatcher.get());
}

// ------------------------------------------------------------------ stepping
void Scene::SetTiming(float step, int subSteps)
{
    // Written as a negated test so that NaN is refused too.
    if (!(step > 0.0f) || subSteps < 1)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Time step must be positive with at least one sub-step",
                    "VX::Physics::Scene::SetTiming");
    fixedTimeStep = step;
    maxSubSteps = subSteps;
    // Time saved up under the old step length is discarded.
    accumulator = 0.0f;
}

void Scene::SetGravity(const Ogre::Vector3& g)
{
    internals->world->setGravity(ToBt(g));
    // Bullet's setGravity also writes the new value into the bodies, so those with gravity
    // disabled are set back to zero.
    for (Body* b : bodies)
        if (b->HasBodyFlag(BF_DisableGravity))
            b->internals->rigid->setGravity(btVector3(0, 0, 0));
}

Ogre::Vector3 Scene::GetGravity() const { return ToOgre(internals->world->getGravity()); }

// Turns frame time into whole fixed steps and carries the rest over. With a step of 0.02 and at
// most 3 steps, a dt of 0.05 runs two steps and keeps 0.01.
void Scene::Simulate(float dt)
{
    // Zero, negative, NaN and infinite times are ignored; one of the last two would spoil the
    // accumulator for good.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    accumulator += dt;
    int steps = 0;
    // A hair of slack so that dt == step always makes one step.
    while (accumulator >= fixedTimeStep * 0.9999f && steps < maxSubSteps)
    {
        RunStep(fixedTimeStep);
        accumulator -= fixedTimeStep;
        ++steps;
    }
    // Continuing the example above, a dt of 0.1 runs three steps and leaves 0.04, at least a full
    // step, so it is cleared instead of building up a backlog. A negative rest comes from the
    // slack in the loop test.
    if (accumulator < 0.0f || accumulator >= fixedTimeStep)
        accumulator = 0.0f;  // time beyond the sub-step budget is dropped
}

namespace
{
// Names a pair regardless of order. RunStep puts the lower address in a, so contacts between two
// objects land under one key whichever way round Bullet lists them.
struct PairKey
{
    RigidBody* a;
    RigidBody* b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Sum of the forces between two objects in one step. The first manifold found fixes which is
// first, and the forces are those acting on that one.
struct Touch
{
    RigidBody* first;
    RigidBody* second;
    btVector3 normalForce{0, 0, 0};
    btVector3 frictionForce{0, 0, 0};
};

// One trigger event waiting to be delivered after the sets of all triggers have been updated.
struct TriggerEventRecord
{
    Trigger* trigger;
    RigidBody* other;
    int event;
};
} // namespace

// One fixed step: record the start velocities, run Bullet, gather contacts, update the trigger and
// touch memory, call the callbacks, and finally carry out what was queued.
void Scene::RunStep(float step)
{
    SceneInternals& in = *internals;
    in.inStep = true;
    in.currentStep = step;
    // Taken before the solver changes them, so a contact report can tell how fast a body was
    // moving before the impact.
    for (Body* b : bodies)
        if (b->internals->rigid)
            b->internals->stepStartVelocity = b->internals->rigid->getLinearVelocity();
    // Zero sub-steps makes Bullet advance by exactly the given time in one go, without its own
    // accumulator; Simulate already does that work.
    in.world->stepSimulation(step, 0, step);
    ++stepCount;

    // Gather what touches after the solver ran.
    std::map<PairKey, Touch> touches;
    std::map<Trigger*, std::set<RigidBody*>> nowInside;
    btDispatcher* dispatcher = in.dispatcher.get();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        RigidBody* a = BodyOf(m->getBody0());
        RigidBody* b = BodyOf(m->getBody1());
        if (!a || !b)
            continue;
        // A manifold can hold points that are still slightly apart, so at least one must be at
        // distance zero or less for a touch.
        bool touching = false;
        for (int j = 0; j < m->getNumContacts() && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= 0.0f;
        if (!touching)
            continue;
        if (a->GetKind() == RBK_Trigger || b->GetKind() == RBK_Trigger)
        {
            Trigger* t = static_cast<Trigger*>(a->GetKind() == RBK_Trigger ? a : b);
            RigidBody* other = t == a ? b : a;
            // Objects the contact hook destroyed earlier in this step still have manifolds but no
            // longer count as inside.
            if (other->GetKind() == RBK_Body && !other->internals->deleted)
                nowInside[t].insert(other);
            continue;
        }
        // The flags of the actor group pair and those of both bodies add up, so one of the three
        // asking for a report is enough.
        unsigned flags = GetActorGroupPairFlags(a->GetActorGroup(), b->GetActorGroup());
        if (a->GetKind() == RBK_Body)
            flags |= static_cast<Body*>(a)->GetContactReportFlags();
        if (b->GetKind() == RBK_Body)
            flags |= static_cast<Body*>(b)->GetContactReportFlags();
        if (!(flags & CPF_NotifyMask) || !contactReport)
            continue;
        PairKey key{std::min(a, b), std::max(a, b)};
        auto it = touches.find(key);
        if (it == touches.end())
            it = touches.emplace(key, Touch{a, b}).first;
        // Bullet's normal points from its second body to its first. When a further manifold lists
        // the pair the other way round, the sign turns its forces so that they add up instead of
        // cancelling.
        float sign = it->second.first == a ? 1.0f : -1.0f;
        for (int j = 0; j < m->getNumContacts(); ++j)
        {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // An impulse divided by the step time gives the mean force: 0.5 over a step of 0.02 is
            // 25.
            it->second.normalForce += sign * pt.m_normalWorldOnB * (pt.getAppliedImpulse() / step);
            it->second.frictionForce += sign * (pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                                pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2) /
                                        step;
        }
    }

    // Trigger events, collected first: callbacks may change the scene.
    std::vector<TriggerEventRecord> events;
    for (Trigger* t : triggers)
    {
        std::set<RigidBody*>& before = t->internals->inside;
        // The lookup creates an empty set for a trigger nobody is in, so its former occupants
        // still get their leave events.
        const std::set<RigidBody*>& after = nowInside[t];
        unsigned mask = t->GetEventMask();
        // If A and B were inside and now B and C are, this gives enter for C, stay for B and, in
        // the loop below, leave for A, each only if the mask asks for it.
        for (RigidBody* b : after)
        {
            if (!before.count(b) && (mask & TE_Enter))
                events.push_back({t, b, TE_Enter});
            else if (before.count(b) && (mask & TE_Stay))
                events.push_back({t, b, TE_Stay});
        }
        for (RigidBody* b : before)
            if (!after.count(b) && (mask & TE_Leave))
                events.push_back({t, b, TE_Leave});
        // Updated whatever the mask says, and before the callbacks run, so Contains and
        // GetInsideCount already show the new state to them.
        before = after;
    }
    // The deleted flags are tested for each event, since an earlier callback in this loop may have
    // destroyed the trigger or the body. The memory stays valid until the end of the step.
    for (const TriggerEventRecord& e : events)
        if (!e.trigger->internals->deleted && !e.other->internals->deleted && e.trigger->GetCallback())
            e.trigger->GetCallback()->onTrigger(e.trigger, e.other, e.event);

    // Contact report.
    if (contactReport)
    {
        // Compared with the previous step's pairs to tell new touches from continuing ones.
        // Without a receiver that memory is cleared, so contacts count as new once one is set.
        std::set<std::pair<RigidBody*, RigidBody*>> now;
        std::vector<std::pair<ContactPair, unsigned>> reports;
        for (auto& entry : touches)
        {
            Touch& t = entry.second;
            auto key = std::make_pair(entry.first.a, entry.first.b);
            now.insert(key);
            unsigned flags = GetActorGroupPairFlags(t.first->GetActorGroup(), t.second->GetActorGroup());
            if (t.first->GetKind() == RBK_Body)
                flags |= static_cast<Body*>(t.first)->GetContactReportFlags();
            if (t.second->GetKind() == RBK_Body)
                flags |= static_cast<Body*>(t.second)->GetContactReportFlags();
            // Starts from what happened in this step and then keeps what the pair asked for. A
            // pair that asked just for the start of a touch is reported in its first step and
            // passed over afterwards.
            unsigned ev = CPF_OnTouch | CPF_Forces;
            if (!in.touching.count(key))
                ev |= CPF_OnStartTouch;
            ev &= flags;
            if (!(ev & CPF_NotifyMask))
                continue;
            ContactPair pair;
            pair.bodies[0] = t.first;
            pair.bodies[1] = t.second;
            pair.sumNormalForce = ToOgre(t.normalForce);
            pair.sumFrictionForce = ToOgre(t.frictionForce);
            pair.stepStartVelocity[0] = ToOgre(t.first->internals->stepStartVelocity);
            pair.stepStartVelocity[1] = ToOgre(t.second->internals->stepStartVelocity);
            reports.push_back({pair, ev});
        }
        // Pairs that touched in the previous step but not in this one have ended. Their reports
        // carry no forces filled in here.
        for (const auto& key : in.touching)
        {
            if (now.count(key))
                continue;
            unsigned flags = GetActorGroupPairFlags(key.first->GetActorGroup(), key.second->GetActorGroup());
            if (key.first->GetKind() == RBK_Body)
                flags |= static_cast<Body*>(key.first)->GetContactReportFlags();
            if (key.second->GetKind() == RBK_Body)
                flags |= static_cast<Body*>(key.second)->GetContactReportFlags();
            if (!(flags & CPF_OnEndTouch))
                continue;
            ContactPair pair;
            pair.bodies[0] = key.first;
            pair.bodies[1] = key.second;
            reports.push_back({pair, CPF_OnEndTouch});
        }
        // Stored before the callbacks, so that one which destroys a body does not disturb the
        // loops over the pairs.
        in.touching = now;
        for (auto& r : reports)
        {
            // Read at delivery and not when the report was made, because an earlier callback may
            // have destroyed a body meanwhile. Unlike trigger events the report is still sent,
            // with the flag set.
            r.first.isDeleted[0] = r.first.bodies[0]->internals->deleted;
            r.first.isDeleted[1] = r.first.bodies[1]->internals->deleted;
            if (contactReport)
                contactReport->onContactNotify(r.first, r.second);
        }
    }
    else
        in.touching.clear();

    // Wake counters and spin limits.
    for (Body* b : bodies)
    {
        RigidBodyInternals& bi = *b->internals;
        // A positive counter means WakeUp is holding the body awake; the time is counted in
        // simulated seconds.
        if (bi.wakeCounter > 0.0f)
        {
            bi.wakeCounter -= step;
            if (bi.wakeCounter <= 0.0f && !b->IsKinematic())
            {
                bi.wakeCounter = 0.0f;
                // The forced form is needed because Bullet's ordinary state change does not leave
                // the state that disables sleeping. With the deactivation time at zero, the body
                // must then be slow for the full period before it sleeps.
                bi.rigid->forceActivationState(ACTIVE_TAG);
                bi.rigid->setDeactivationTime(0.0f);
            }
        }
        if (bi.maxAngularVelocity >= 0.0f)
        {
            // The limit shortens the spin and keeps its axis: with a limit of 10, (0, 20, 0)
            // becomes (0, 10, 0). It acts after the step, so within one step the speed can exceed
            // it.
            btVector3 w = bi.rigid->getAngularVelocity();
            if (w.length() > bi.maxAngularVelocity)
                bi.rigid->setAngularVelocity(w.normalized() * bi.maxAngularVelocity);
        }
    }

    // Must be cleared before the queues are worked off, or the calls below would just queue the
    // same work again.
    in.inStep = false;
    std::vector<RigidBody*> doomed;
    doomed.swap(in.pendingDestroy);
    for (RigidBody* b : doomed)
    {
        // Back into its list for a moment so the normal path can remove it.
        b->internals->deleted = false;
        if (b->GetKind() == RBK_Body)
            bodies.push_back(static_cast<Body*>(b));
        else if (b->GetKind() == RBK_SceneGeometry)
            geometries.push_back(static_cast<SceneGeometry*>(b));
        else
            triggers.push_back(static_cast<Trigger*>(b));
        DestroyBody(b);
    }
    std::vector<RigidBody*> readd;
    readd.swap(in.pendingReadd);
    for (RigidBody* b : readd)
        AddToSimulation(b);  // skips the destroyed ones
    // The pointer is first looked up among the living bodies and not read before, as the body may
    // have been deleted a few lines above.
    std::vector<Body*> refilter;
    refilter.swap(in.pendingRefilter);
    for (Body* b : refilter)
        if (std::find(bodies.begin(), bodies.end(), b) != bodies.end())
            ResetUserActorPairFiltering(b);
}

// ------------------------------------------------------------------ queries
RaycastHit Scene::RaycastClosestShape(const Ogre::Vector3& origin, const Ogre::Vector3& direction, ShapesType types,
                                      unsigned groupMask, float maxDistance) const
{
    RaycastHit hit;
    // A miss reports the full range as its distance, and an unusable range reports 0.
    hit.distance = maxDistance > 0.0f ? maxDistance : 0.0f;
    if (!(maxDistance > 0.0f) || direction.isZeroLength() || !std::isfinite(maxDistance))
        return hit;
    // The length of the given direction has no influence; maxDistance alone sets the reach.
    Ogre::Vector3 dir = direction.normalisedCopy();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayQuery query(from, to, types, groupMask);
    internals->world->rayTest(from, to, query);
    if (!query.hasHit())
        return hit;
    hit.hit = true;
    // Bullet gives the hit as a fraction of the ray: 0.25 on a ray of 40 is a distance of 10.
    hit.distance = query.m_closestHitFraction * maxDistance;
    hit.point = ToOgre(query.m_hitPointWorld);
    hit.normal = ToOgre(query.m_hitNormalWorld.normalized());
    hit.body = BodyOf(query.m_collisionObject);
    hit.shape = hit.body ? ShapeOfPart(hit.body, query.part) : nullptr;
    hit.owner = hit.body ? hit.body->GetOwner() : nullptr;
    return hit;
}

bool Scene::RaycastAnyShape(const Ogre::Vector3& origin, const Ogre::Vector3& direction, ShapesType types,
                            unsigned groupMask, float maxDistance) const
{
    // Costs as much as the closest-hit query, since it runs the same search and keeps just the yes
    // or no.
    return RaycastClosestShape(origin, direction, types, groupMask, maxDistance).hit;
}

bool Scene::OverlapSphere(const Ogre::Vector3& centre, float radius, ShapesType types, unsigned groupMask) const
{
    // A zero or negative radius is raised to a tiny sphere, which makes the call a test of a
    // point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world, so PairFilter does not see it; SphereQuery does the
    // filtering. It can live on the stack because the test is finished when contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    SphereQuery query(types, groupMask);
    internals->world->contactTest(&probe, query);
    return query.hit;
}
} // namespace Physics
} // namespace VX
