/*
 * Carries out the operations of physics bodies on top of Bullet: building engine shapes, moving
 * bodies, applying forces, and setting mass and flags. Each shape first gets its own engine shape,
 * and BuildRoot then joins them into the root shape the engine object uses. Bullet works in the
 * centre-of-mass frame while callers see the actor frame, so poses are converted through
 * internals->cmass in both directions. Mass, inertia, damping and flags are also kept in the
 * body's own fields, which lets them be pushed to the engine again after a switch such as
 * kinematic mode.
 */
#include "Platform/Physics/BulletInternals.h"
#include "Platform/Physics/CookedMesh.h"

#include <OgreAxisAlignedBox.h>
#include <OgreException.h>

#include <algorithm>
#include <cmath>

namespace VX
{
namespace Physics
{
namespace Detail
{
// Splits a pose into position, rotation and scale by QDU decomposition; shear is computed but
// dropped. Callers that want a rigid pose simply ignore the scale.
void DecomposePose(const Ogre::Matrix4& pose, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                   Ogre::Vector3& scale)
{
    position = pose.getTrans();
    Ogre::Matrix3 m;
    pose.extract3x3Matrix(m);
    Ogre::Matrix3 q;
    Ogre::Vector3 shear;
    m.QDUDecomposition(q, scale, shear);
    orientation.FromRotationMatrix(q);
    for (int i = 0; i < 3; ++i)
    {
        // Mirroring is dropped by taking the absolute value. The negated comparison also catches
        // NaN, so each scale component ends up at least 1e-6.
        scale[i] = std::fabs(scale[i]);
        if (!(scale[i] > 1e-6f))
            scale[i] = 1e-6f;
    }
    orientation.normalise();
}

RigidBody* BodyOf(const btCollisionObject* object)
{
    return object ? static_cast<RigidBody*>(object->getUserPointer()) : nullptr;
}

// The first shape's group stands for the whole body; a body without shapes is in group 0.
int FilterGroup(const RigidBody& body)
{
    const Shape* s = body.GetFirstShape();
    return s ? s->GetGroup() : 0;
}

namespace
{
float MaxOf(const Ogre::Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

btConvexHullShape* HullOf(const MeshData& data, const Ogre::Vector3& scale)
{
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds update, which would otherwise run for each point; the
    // single recalcLocalAabb below does it once for all of them.
    for (const Ogre::Vector3& v : data.vertices)
        hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    return hull;
}

// The engine shape for one of ours, with the body's scale applied.
btCollisionShape* BuildShape(const Shape& shape, const Ogre::Vector3& scale, bool moving)
{
    switch (shape.GetType())
    {
    case Shape::SHAPE_Sphere:
        // A Bullet sphere has a single radius, so the largest scale component is used: radius 1
        // with scale (1, 2, 1) gives radius 2.
        return new btSphereShape(static_cast<const Sphere&>(shape).GetRadius() * MaxOf(scale));
    case Shape::SHAPE_Box:
    {
        Ogre::Vector3 half = static_cast<const Box&>(shape).GetSize() * scale * 0.5f;
        // The engine keeps its margin inside the box: a box thinner than
        // that would turn inside out.
        for (int i = 0; i < 3; ++i)
            half[i] = std::max(half[i], 0.05f);
        return new btBoxShape(ToBt(half));
    }
    case Shape::SHAPE_Capsule:
    {
        const auto& c = static_cast<const Capsule&>(shape);
        // Bullet's capsule stands along Y and its height is the distance between the cap centres,
        // so the caps are not part of GetHeight. The radius takes the larger of the two sideways
        // scales.
        return new btCapsuleShape(c.GetRadius() * std::max(scale.x, scale.z), c.GetHeight() * scale.y);
    }
    case Shape::SHAPE_Plane:
    {
        if (moving)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "A plane can only be static scene geometry",
                        "VX::Physics::Scene::CreateBody");
        const auto& p = static_cast<const PlaneGeometry&>(shape);
        return new btStaticPlaneShape(ToBt(p.GetNormal()), p.GetDistance());
    }
    case Shape::SHAPE_Convex:
        return HullOf(static_cast<const Convex&>(shape).GetMesh()->GetData(), scale);
    case Shape::SHAPE_TriangleMesh:
    {
        Mesh* mesh = static_cast<const TriangleGeometry&>(shape).GetMesh();
        // Moving triangle soups are not simulated: such a body collides as
        // the hull of its vertices.
        if (moving)
            return HullOf(mesh->GetData(), scale);
        // The scaled shape only refers to the mesh's tree and does not own it, so the mesh must
        // outlive the shape. Scaling in the wrapper lets bodies of different scale use the same
        // tree.
        return new btScaledBvhTriangleMeshShape(mesh->GetInternals()->GetTree(mesh->GetData()), ToBt(scale));
    }
    }
    return nullptr;
}

bool IsIdentity(const btTransform& t)
{
    // The absolute value is needed because q and -q are the same rotation, so w near -1 is
    // identity too.
    return t.getOrigin().length2() < 1e-12f && std::fabs(t.getRotation().getW()) > 1.0f - 1e-7f;
}
} // namespace

// (Re)makes the body's root shape from its shapes' engine shapes and the
// centre-of-mass frame.
void BuildRoot(RigidBody& body, const btTransform& cmass)
{
    RigidBodyInternals& in = *body.GetInternals();
    const std::vector<Shape*>& shapes = body.GetShapes();
    const Ogre::Vector3& scale = body.GetShapeScale();
    // A lone shape with no offset of its own and no centre-of-mass offset can be the root
    // directly, which saves the compound. In every other case the compound carries the offsets.
    bool single = shapes.size() == 1 && IsIdentity(cmass) &&
                  shapes[0]->GetLocalPosition().squaredLength() < 1e-12f &&
                  shapes[0]->GetLocalOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-6f));
    // Frees the old compound, which the engine object may still point to. A caller rebuilding a
    // live body must call setCollisionShape with the new root straight afterwards.
    in.compound.reset();
    if (single)
    {
        in.root = shapes[0]->GetInternals()->shape.get();
        return;
    }
    in.compound.reset(new btCompoundShape(true, int(shapes.size())));
    btTransform toCmass = cmass.inverse();
    for (Shape* s : shapes)
    {
        btTransform local(ToBt(s->GetLocalOrientation()), ToBt(s->GetLocalPosition() * scale));
        // Children are placed relative to the centre of mass: a shape at (0, 1, 0) with the centre
        // at (0, -0.5, 0) and no rotation goes to (0, 1.5, 0). The compound does not own its
        // children; the shapes do.
        in.compound->addChildShape(toCmass * local, s->GetInternals()->shape.get());
    }
    in.root = in.compound.get();
}

float ShapeVolume(const Shape& s, const Ogre::Vector3& scale)
{
    const float k = scale.x * scale.y * scale.z;
    switch (s.GetType())
    {
    case Shape::SHAPE_Sphere:
    {
        float r = static_cast<const Sphere&>(s).GetRadius() * MaxOf(scale);
        return 4.0f / 3.0f * float(M_PI) * r * r * r;
    }
    case Shape::SHAPE_Box:
    {
        Ogre::Vector3 size = static_cast<const Box&>(s).GetSize();
        return size.x * size.y * size.z * k;
    }
    case Shape::SHAPE_Capsule:
    {
        const auto& c = static_cast<const Capsule&>(s);
        float r = c.GetRadius();
        // Cylinder plus the two caps, which make one full sphere. Radius 0.5 and height 1 give
        // 0.785 + 0.524 = 1.309 before scaling.
        return (float(M_PI) * r * r * c.GetHeight() + 4.0f / 3.0f * float(M_PI) * r * r * r) * k;
    }
    case Shape::SHAPE_Plane:
        return 0.0f;
    case Shape::SHAPE_Convex:
    case Shape::SHAPE_TriangleMesh:
    {
        Mesh* mesh = s.GetType() == Shape::SHAPE_Convex ? static_cast<const Convex&>(s).GetMesh()
                                                         : static_cast<const TriangleGeometry&>(s).GetMesh();
        const MeshData& d = mesh->GetData();
        double v = 0.0;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3)
        {
            const Ogre::Vector3& a = d.vertices[d.indices[i]];
            const Ogre::Vector3& b = d.vertices[d.indices[i + 1]];
            const Ogre::Vector3& c = d.vertices[d.indices[i + 2]];
            // Each triangle forms a tetrahedron with the origin, and the signed volumes add up to
            // the volume of a closed mesh wherever the origin lies. Double precision limits the
            // loss when large terms cancel.
            v += a.dotProduct(b.crossProduct(c)) / 6.0;
        }
        // Flat meshes, or hulls without triangle indices, sum to nothing; the bounding box of the
        // vertices is used instead.
        if (std::fabs(v) < 1e-9)
        {
            Ogre::AxisAlignedBox box;
            for (const Ogre::Vector3& p : d.vertices)
                box.merge(p);
            Ogre::Vector3 size = box.getSize();
            v = double(size.x) * size.y * size.z;
        }
        // The sign depends just on the winding of the triangles, so it is dropped.
        return float(std::fabs(v)) * k;
    }
    }
    return 0.0f;
}
} // namespace Detail

using namespace Detail;

RigidBody::RigidBody(Scene* scene, int kind) : internals(new RigidBodyInternals), scene(scene), kind(kind) {}

RigidBody::~RigidBody()
{
    owner = nullptr;
    // The engine object and the compound refer to the engine shapes held by our shapes, so they
    // are released before the shapes are deleted.
    internals.reset();
    for (Shape* s : shapes)
        delete s;
}

// Takes ownership of the shapes and gives each its engine shape. shapeScale must be set before
// this, and BuildRoot must come after it, since it reads the shapes made here. A plane on a moving
// body throws from BuildShape.
void RigidBody::AdoptShapes(const std::vector<Shape*>& list)
{
    shapes = list;
    bool moving = kind == RBK_Body;
    for (Shape* s : shapes)
    {
        s->owner = this;
        s->GetInternals()->shape.reset(BuildShape(*s, shapeScale, moving));
    }
}

Ogre::Matrix4 RigidBody::GetGlobalPose() const
{
    Ogre::Matrix4 m;
    m.makeTransform(GetGlobalPosition(), Ogre::Vector3::UNIT_SCALE, GetGlobalOrientation());
    return m;
}

Ogre::Vector3 RigidBody::GetGlobalPosition() const
{
    // The engine stores actor * cmass, so multiplying by the inverse gives the actor pose back.
    // With the centre at (0, -0.5, 0), an unrotated engine position of (0, 1.5, 0) reads as (0, 2,
    // 0).
    btTransform t = internals->object->getWorldTransform() * internals->cmass.inverse();
    return ToOgre(t.getOrigin());
}

Ogre::Quaternion RigidBody::GetGlobalOrientation() const
{
    btTransform t = internals->object->getWorldTransform() * internals->cmass.inverse();
    return ToOgre(t.getRotation());
}

void RigidBody::SetGlobalPosition(const Ogre::Vector3& position)
{
    Ogre::Matrix4 m;
    m.makeTransform(position, Ogre::Vector3::UNIT_SCALE, GetGlobalOrientation());
    SetGlobalPose(m);
}

void RigidBody::SetGlobalOrientation(const Ogre::Quaternion& orientation)
{
    Ogre::Matrix4 m;
    m.makeTransform(GetGlobalPosition(), Ogre::Vector3::UNIT_SCALE, orientation);
    SetGlobalPose(m);
}

// Places the body at once, without sweeping through the space between. Scale in the pose is
// ignored, as the shapes were built with shapeScale.
void RigidBody::SetGlobalPose(const Ogre::Matrix4& pose)
{
    Ogre::Vector3 p, s;
    Ogre::Quaternion q;
    DecomposePose(pose, p, q, s);
    btTransform t = MakeTransform(p, q) * internals->cmass;
    if (internals->rigid)
    {
        internals->rigid->setCenterOfMassTransform(t);
        if (kind == RBK_Body)
            internals->rigid->activate(true);
    }
    else
        internals->object->setWorldTransform(t);
    // Refreshes the broadphase box now, so that queries made before the next step find the body at
    // its new place.
    if (internals->inWorld)
        scene->GetInternals()->world->updateSingleAabb(internals->object.get());
}

// Expects actorFlags to hold the new value already and takes the old one as an argument, so that
// it can see which bits changed. Raising a flag that is already up therefore does nothing.
void RigidBody::ApplyActorFlags(unsigned before)
{
    RigidBody& body = *this;
    unsigned now = body.GetActorFlags();
    if (before == now)
        return;
    btCollisionObject* o = body.GetInternals()->object.get();
    int flags = o->getCollisionFlags();
    // Triggers never push; for the others the flag decides.
    if (body.GetKind() != RBK_Trigger)
    {
        if (now & AF_DisableResponse)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else
            flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
    }
    // A change of the collision flag shows only in newly found pairs.
    if ((before ^ now) & AF_DisableCollision)
        scene->AddToSimulation(this);
}

void RigidBody::RaiseActorFlag(unsigned flag)
{
    unsigned before = actorFlags;
    actorFlags |= flag;
    ApplyActorFlags(before);
}

void RigidBody::ClearActorFlag(unsigned flag)
{
    unsigned before = actorFlags;
    actorFlags &= ~flag;
    ApplyActorFlags(before);
}

namespace
{
struct OverlapResult : public btCollisionWorld::ContactResultCallback
{
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet can also report points that are still slightly apart, with a positive distance.
        // Touching at exactly zero counts as overlap.
        if (cp.getDistance() <= 0.0f)
            hit = true;
        return 0;
    }
};
} // namespace

// Tests one shape of the body, not all of them, by putting it on a temporary collision object at
// its world pose. An index out of range is no overlap.
static bool ShapeOverlaps(const RigidBody& body, std::size_t index, btCollisionShape* probe, const btTransform& at)
{
    const auto& shapes = body.GetShapes();
    if (index >= shapes.size())
        return false;
    const RigidBodyInternals& in = *body.GetInternals();
    btTransform shapeTransform = in.object->getWorldTransform();
    // Without a compound the single shape is the root and sits exactly at the body's transform.
    if (in.compound)
        shapeTransform = shapeTransform * in.compound->getChildTransform(int(index));
    btCollisionObject target;
    target.setCollisionShape(shapes[index]->GetInternals()->shape.get());
    target.setWorldTransform(shapeTransform);
    btCollisionObject query;
    query.setCollisionShape(probe);
    query.setWorldTransform(at);
    OverlapResult result;
    body.GetScene()->GetInternals()->world->contactPairTest(&query, &target, result);
    return result.hit;
}

bool RigidBody::ShapeOverlapsSphere(std::size_t shapeIndex, const Ogre::Vector3& centre, float radius) const
{
    btSphereShape sphere(std::max(radius, 1e-4f));
    return ShapeOverlaps(*this, shapeIndex, &sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)));
}

bool RigidBody::ShapeOverlapsCapsule(std::size_t shapeIndex, const Ogre::Vector3& p0, const Ogre::Vector3& p1,
                                     float radius) const
{
    Ogre::Vector3 axis = p1 - p0;
    float length = axis.length();
    // p0 and p1 are the centres of the caps, matching Bullet's capsule height. For (0, 0, 0) to
    // (2, 0, 0) the length is 2, the capsule is centred on (1, 0, 0) and its Y axis is turned to
    // X.
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    // Nearly equal end points give no usable direction; the capsule is then practically a sphere
    // and needs no rotation, and the division is avoided.
    Ogre::Quaternion q = length > 1e-6f ? Ogre::Vector3::UNIT_Y.getRotationTo(axis / length)
                                        : Ogre::Quaternion::IDENTITY;
    return ShapeOverlaps(*this, shapeIndex, &capsule, MakeTransform((p0 + p1) * 0.5f, q));
}

// ------------------------------------------------------------------ Body
Body::Body(Scene* scene) : RigidBody(scene, RBK_Body) {}

Ogre::Vector3 Body::GetLinearVelocity() const { return ToOgre(internals->rigid->getLinearVelocity()); }
Ogre::Vector3 Body::GetAngularVelocity() const { return ToOgre(internals->rigid->getAngularVelocity()); }

void Body::SetLinearVelocity(const Ogre::Vector3& v)
{
    // A kinematic body gets its velocity from its moves, so a value set here is ignored.
    if (IsKinematic())
        return;
    internals->rigid->setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body.
    if (v.squaredLength() > 0.0f)
        internals->rigid->activate(true);
}

void Body::SetAngularVelocity(const Ogre::Vector3& w)
{
    if (IsKinematic())
        return;
    internals->rigid->setAngularVelocity(ToBt(w));
    if (w.squaredLength() > 0.0f)
        internals->rigid->activate(true);
}

Ogre::Vector3 Body::GetPointVelocity(const Ogre::Vector3& worldPoint) const
{
    btRigidBody* rb = internals->rigid;
    // Despite its name, the engine call wants an offset from the centre of mass in world axes, and
    // returns v + w x offset. Spinning at 2 about Y, a point 1 along X moves at (0, 0, -2).
    return ToOgre(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
}

Ogre::Vector3 Body::GetLocalPointVelocity(const Ogre::Vector3& localPoint) const
{
    // The local point is measured from the actor's origin, not from the centre of mass.
    return GetPointVelocity(GetGlobalPosition() + GetGlobalOrientation() * localPoint);
}

Ogre::Vector3 Body::GetCMassGlobalPosition() const { return ToOgre(internals->rigid->getCenterOfMassPosition()); }

// Zero mass is how Bullet marks a body that forces cannot move. The mass and inertia fields stay
// untouched meanwhile, so calling this after kinematic mode ends restores them.
void Body::ApplyMassProperties()
{
    btRigidBody* rb = internals->rigid;
    if (IsKinematic())
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        rb->setMassProps(mass, ToBt(inertia));
    // Bullet caches the inverse inertia in world axes, and setMassProps does not refresh it.
    rb->updateInertiaTensor();
}

void Body::SetMass(float m)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(m > 0.0f) || !std::isfinite(m))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Body mass must be positive", "VX::Physics::Body::SetMass");
    mass = m;
    ApplyMassProperties();
}

// A positive totalMass wins; otherwise density times volume is used, and 1 if that gives nothing
// usable. A 2 x 1 x 1 box at density 500 weighs 1000. The root shape must exist, because the
// inertia is worked out from it.
void Body::UpdateMassFromShapes(float density, float totalMass)
{
    float m = totalMass;
    if (!(m > 0.0f))
    {
        float volume = 0.0f;
        for (Shape* s : shapes)
            volume += ShapeVolume(*s, shapeScale);
        m = density > 0.0f ? density * volume : 0.0f;
    }
    if (!(m > 0.0f) || !std::isfinite(m))
        m = 1.0f;
    mass = m;
    btVector3 i(0, 0, 0);
    internals->root->calculateLocalInertia(mass, i);
    inertia = ToOgre(i);
    ApplyMassProperties();
}

void Body::SetMassSpaceInertia(const Ogre::Vector3& i)
{
    inertia = i;
    ApplyMassProperties();
}

void Body::ApplyCentreOfMass()
{
    // The rebuild swaps the collision shape and registers the body again, which must not happen
    // while the engine is stepping.
    if (scene->GetInternals()->inStep)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "The centre of mass cannot move inside a simulation step",
                    "VX::Physics::Body::SetCMassOffsetLocalPosition");
    btRigidBody* rb = internals->rigid;
    // Both actor poses are read with the old offset before cmass changes, so that the actor stays
    // where it is while the centre moves inside it.
    btTransform actor = rb->getWorldTransform() * internals->cmass.inverse();
    btTransform actorBefore = rb->getInterpolationWorldTransform() * internals->cmass.inverse();
    btVector3 oldCentre = rb->getCenterOfMassPosition();
    btVector3 v = rb->getLinearVelocity(), w = rb->getAngularVelocity();
    internals->cmass = MakeTransform(cmassPosition, cmassOrientation);
    BuildRoot(*this, internals->cmass);
    // Must follow BuildRoot at once, since the previous compound is already gone.
    rb->setCollisionShape(internals->root);
    btTransform t = actor * internals->cmass;
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(actorBefore * internals->cmass);
    // The velocity is that of the centre of mass, so it is carried over to the new point to keep
    // the body's motion the same. Spinning at 2 about Z, a centre moved by (1, 0, 0) gains (0, 2,
    // 0).
    rb->setLinearVelocity(v + w.cross(t.getOrigin() - oldCentre));
    scene->AddToSimulation(this);
    ApplyMassProperties();
}

void Body::SetCMassOffsetLocalPosition(const Ogre::Vector3& p)
{
    cmassPosition = p;
    ApplyCentreOfMass();
}

void Body::SetCMassOffsetLocalOrientation(const Ogre::Quaternion& q)
{
    cmassOrientation = q;
    ApplyCentreOfMass();
}

static float DampingFactor(float rate)
{
    // The engine scales velocity by (1 - d) per second.
    return rate > 0.0f ? 1.0f - std::exp(-rate) : 0.0f;
}

void Body::SetLinearDamping(float rate)
{
    linearDamping = rate;
    // The engine sets both factors in one call, so the other one is passed again unchanged.
    internals->rigid->setDamping(DampingFactor(linearDamping), DampingFactor(angularDamping));
}

void Body::SetAngularDamping(float rate)
{
    angularDamping = rate;
    internals->rigid->setDamping(DampingFactor(linearDamping), DampingFactor(angularDamping));
}

namespace
{
// Turns a force of a mode into what the engine applies now: a force for the
// next step or an impulse at once.
struct Push
{
    btVector3 value;
    bool impulse;
};

// Smooth modes turn an impulse into the force that delivers it over one step: 6 at a step of 1/60
// is a force of 360. Modes that ignore mass are multiplied by it first, so a velocity change of 3
// on mass 10 is an impulse of 30.
Push ToPush(const Ogre::Vector3& v, ForceMode mode, float mass, float step)
{
    switch (mode)
    {
    case FM_Force: return {ToBt(v), false};
    case FM_Acceleration: return {ToBt(v * mass), false};
    case FM_Impulse: return {ToBt(v), true};
    case FM_VelocityChange: return {ToBt(v * mass), true};
    case FM_SmoothImpulse: return {ToBt(v / step), false};
    case FM_SmoothVelocityChange: return {ToBt(v * mass / step), false};
    }
    return {ToBt(v), false};
}
} // namespace

void Body::AddForceAtPos(const Ogre::Vector3& force, const Ogre::Vector3& worldPos, ForceMode mode, bool wakeUp)
{
    btRigidBody* rb = internals->rigid;
    // A NaN force would spread into the body's velocity and position, so it is dropped.
    if (IsKinematic() || force.isNaN())
        return;
    if (wakeUp)
        rb->activate(true);
    else if (!rb->isActive())
        return;
    Push p = ToPush(force, mode, mass, scene->GetInternals()->currentStep);
    // Bullet expects the lever arm from the centre of mass, in world axes. AddForce passes the
    // centre itself, which makes the arm zero and causes no spin.
    btVector3 rel = ToBt(worldPos) - rb->getCenterOfMassPosition();
    if (p.impulse)
        rb->applyImpulse(p.value, rel);
    else
        rb->applyForce(p.value, rel);
}

void Body::AddForce(const Ogre::Vector3& force, ForceMode mode, bool wakeUp)
{
    AddForceAtPos(force, GetCMassGlobalPosition(), mode, wakeUp);
}

void Body::AddLocalForce(const Ogre::Vector3& force, ForceMode mode, bool wakeUp)
{
    AddForce(GetGlobalOrientation() * force, mode, wakeUp);
}

void Body::AddForceAtLocalPos(const Ogre::Vector3& force, const Ogre::Vector3& localPos, ForceMode mode, bool wakeUp)
{
    AddForceAtPos(force, GetGlobalPosition() + GetGlobalOrientation() * localPos, mode, wakeUp);
}

void Body::AddTorque(const Ogre::Vector3& torque, ForceMode mode, bool wakeUp)
{
    btRigidBody* rb = internals->rigid;
    if (IsKinematic() || torque.isNaN())
        return;
    if (wakeUp)
        rb->activate(true);
    else if (!rb->isActive())
        return;
    float step = scene->GetInternals()->currentStep;
    btVector3 t = ToBt(torque);
    bool velocityMode = mode == FM_VelocityChange || mode == FM_SmoothVelocityChange || mode == FM_Acceleration;
    if (velocityMode)
    {
        // Mass-free modes scale by the inertia instead of the mass.
        btMatrix3x3 inv = rb->getInvInertiaTensorWorld();
        if (inv.determinant() != 0.0f)
            t = inv.inverse() * t;
    }
    switch (mode)
    {
    case FM_Force:
    case FM_Acceleration: rb->applyTorque(t); break;
    case FM_Impulse:
    case FM_VelocityChange: rb->applyTorqueImpulse(t); break;
    case FM_SmoothImpulse:
    case FM_SmoothVelocityChange: rb->applyTorque(t / step); break;
    }
}

void Body::AddLocalTorque(const Ogre::Vector3& torque, ForceMode mode, bool wakeUp)
{
    AddTorque(GetGlobalOrientation() * torque, mode, wakeUp);
}

// A body that is not kinematic is simply placed by SetGlobalPose, with no velocity derived from
// the move.
void Body::MoveGlobalPose(const Ogre::Matrix4& pose)
{
    if (!IsKinematic())
    {
        SetGlobalPose(pose);
        return;
    }
    Ogre::Vector3 p, s;
    Ogre::Quaternion q;
    DecomposePose(pose, p, q, s);
    // Only the current transform moves: the engine derives the body's
    // velocity from the previous one when the next step starts.
    internals->rigid->setWorldTransform(MakeTransform(p, q) * internals->cmass);
    if (internals->inWorld)
        scene->GetInternals()->world->updateSingleAabb(internals->object.get());
}

void Body::MoveGlobalPosition(const Ogre::Vector3& position)
{
    Ogre::Matrix4 m;
    // The current orientation comes from the transform that moves change, so a position move
    // followed by an orientation move before the next step keeps both.
    m.makeTransform(position, Ogre::Vector3::UNIT_SCALE, GetGlobalOrientation());
    MoveGlobalPose(m);
}

void Body::MoveGlobalOrientation(const Ogre::Quaternion& orientation)
{
    Ogre::Matrix4 m;
    m.makeTransform(GetGlobalPosition(), Ogre::Vector3::UNIT_SCALE, orientation);
    MoveGlobalPose(m);
}

// A body that merely wants to sleep still counts as awake.
bool Body::IsSleeping() const { return internals->rigid->getActivationState() == ISLAND_SLEEPING; }

void Body::WakeUp(float wakeCounter)
{
    if (IsKinematic())
        return;
    btRigidBody* rb = internals->rigid;
    rb->activate(true);
    if (wakeCounter > 0.0f)
    {
        // A positive counter bars the engine from putting the body to sleep; the counter is kept
        // in the internals. With zero the body wakes but may fall asleep again as usual.
        rb->forceActivationState(DISABLE_DEACTIVATION);
        internals->wakeCounter = wakeCounter;
    }
}

void Body::PutToSleep()
{
    if (IsKinematic())
        return;
    btRigidBody* rb = internals->rigid;
    internals->wakeCounter = 0.0f;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is needed because setActivationState will not leave DISABLE_DEACTIVATION,
    // which WakeUp may have set. The counter is cleared above so that no earlier wake-up stays
    // pending.
    rb->forceActivationState(ISLAND_SLEEPING);
}

void Body::RaiseBodyFlag(unsigned flag)
{
    unsigned before = bodyFlags;
    // Stored before the engine is touched, because ApplyMassProperties asks IsKinematic.
    bodyFlags |= flag;
    if (before == bodyFlags)
        return;
    btRigidBody* rb = internals->rigid;
    if (flag & BF_Kinematic)
    {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->forceActivationState(DISABLE_DEACTIVATION);
        // The engine derives kinematic velocity from the gap between these two transforms; making
        // them equal starts the body at rest.
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
        ApplyMassProperties();
    }
    if (flag & BF_DisableGravity)
    {
        // Adding a body to a Bullet world gives it the world's gravity unless this flag is set, so
        // it must be in place before AddToSimulation below.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    scene->AddToSimulation(this);
}

void Body::ClearBodyFlag(unsigned flag)
{
    unsigned before = bodyFlags;
    bodyFlags &= ~flag;
    if (before == bodyFlags)
        return;
    btRigidBody* rb = internals->rigid;
    if (flag & BF_Kinematic)
    {
        rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Lifts the ban on sleeping that kinematic mode set; a plain state change would be
        // ignored.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // Gives the body its mass back before gravity is set below: Bullet stores gravity as a
        // force, and skips it for a body of zero mass.
        ApplyMassProperties();
    }
    if (flag & BF_DisableGravity)
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    scene->AddToSimulation(this);
    if (!(bodyFlags & BF_DisableGravity))
        rb->setGravity(scene->GetInternals()->world->getGravity());
    rb->activate(true);
}

bool Trigger::Contains(const RigidBody* body) const
{
    // The cast serves just the lookup by address; the body itself is not read or changed.
    return internals->inside.count(const_cast<RigidBody*>(body)) != 0;
}

std::size_t Trigger::GetInsideCount() const { return internals->inside.size(); }
} // namespace Physics
} // namespace VX
