/*
 * Turns the car's physics contacts into sounds, damage and a push back. Contacts with static
 * bodies reach ContactReport, which picks a sound from the speed and angle of the hit. Contacts
 * with destroyable objects reach ContactModify before they are solved: it sends damage, reads the
 * object's health and drops the contact if the object broke. The verdict is remembered per pair
 * for the rest of the step, and the replacing impulse waits in the pending fields. EndStep must
 * run after each step to apply that impulse and forget the verdicts.
 */
#include "GameEngine/Physics/ContactCallbacks.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Environment/DestroyableObject.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Shape.h"

#include <algorithm>

namespace VX
{
namespace Physics
{
namespace
{
void PlayCarSound(const std::string& name, int mode)
{
    // Effects, not music, with the priority of the car's own sounds.
    VehicleWorld& w = GetVehicleWorld();
    // A playSound function set on the vehicle world takes the place of the global one.
    if (w.playSound)
        w.playSound(name, mode, false, 100);
    else
        ::PlaySound(name, mode, false, 100);
}

// Used as a divisor in the impulse formula, so a zero inertia, or a body that is not a Body, gives
// 0.001 instead.
float InertiaY(const RigidBody* body)
{
    const auto* b = dynamic_cast<const Body*>(body);
    const float y = b ? b->GetMassSpaceInertia().y : 0.0f;
    return y == 0.0f ? 0.001f : y;
}

// Masses are divided by as well, so zero and negative ones become 1.
float OrOne(float mass) { return mass > 0.0f ? mass : 1.0f; }

Ogre::Vector3 MassCentre(const RigidBody* body)
{
    const auto* b = dynamic_cast<const Body*>(body);
    return b ? b->GetCMassGlobalPosition() : body->GetGlobalPosition();
}
} // namespace

// headOn is the cosine between the motion and the direction into the surface. Up to 0.4 is silent,
// above 0.4 to 0.5 scratches, and above 0.5 crashes if fast enough. For example, headOn 0.8 gives
// "Car/crash" at speed 400 and silence at speed 40, while 0.45 at speed 100 gives "Car/scratch".
CarContactSound ChooseCarContactSound(float speed, float headOn)
{
    CarContactSound sound;
    if (headOn <= 0.4f)
        return sound;
    if (headOn > 0.5f)
    {
        if (speed > 350.0f)
            sound.name = "Car/crash";
        else if (speed > 50.0f)
            sound.name = "Car/crash_small";
        return sound;
    }
    // A slide along a wall: one scratch at a time.
    sound.name = speed > 50.0f ? "Car/scratch" : "Car/scratch_small";
    sound.playMode = 2;
    return sound;
}

float CarPushDamage(const CarPushContact& c)
{
    const float s = c.pointVelocity.length();
    // This exit comes before antiRamming and the direction are looked at, so above 2000 even a
    // fully resistant object loses more than its maximum health.
    if (s > 2000.0f)
        return c.objectMaxHealth + 1.0f; // nothing stands in the way of that
    // Grows with the square of the speed for a straight push: 400 gives 400 * 400 * 0.0025 = 400.
    // Motion away from the object is cut to 0.
    float a = std::max(0.0f, c.pointVelocity.dotProduct(c.normal) * s * 0.0025f);
    // At low speed the squared term is tiny, at most 2.25 at 30, so steady pushing could hardly
    // break anything without the drive force.
    if (s < 30.0f && c.objectMass > 0.0f)
    {
        // Pushing slowly: the drive's force of this step counts.
        const float q = c.driveForce.dotProduct(c.normal) / c.objectMass;
        if (q > 0.0f)
            a += q * (1.0f / 30.0f) * 2.5f;
    }
    // An antiRamming of 1 cancels the damage and -1 doubles it. With 0.5, a restitution of 0.2 and
    // a = 400, the result is 0.5 * 1.2 * 400 = 240.
    return std::max(0.0f, (1.0f - std::clamp(c.antiRamming, -1.0f, 1.0f)) * (1.0f + c.restitution) * a);
}

void ContactReport::onContactNotify(ContactPair& pair, unsigned events)
{
    if (pair.isDeleted[0] || pair.isDeleted[1] || !(events & CPF_NotifyMask))
        return;
    if (!pair.bodies[0] || !pair.bodies[1])
        return;
    const int g0 = pair.bodies[0]->GetActorGroup();
    const int g1 = pair.bodies[1]->GetActorGroup();
    int car;
    if (g0 == CG_Car && g1 == CG_Static)
        car = 0;
    else if (g1 == CG_Car && g0 == CG_Static)
        car = 1;
    else
        return;
    const auto* carBody = dynamic_cast<const Body*>(pair.bodies[car]);
    if (!carBody)
        return;

    // The motion that ran into the wall: after the solver a hit has
    // already turned into a bounce away from it.
    const Ogre::Vector3 v = pair.stepStartVelocity[car];
    const float speed = v.length();
    // A standing car gets a zero direction, hence headOn 0 and no sound, instead of a division by
    // zero.
    const Ogre::Vector3 d = speed != 0.0f ? v / speed : Ogre::Vector3::ZERO;

    // The pair's force acts on its first body; the car's share is what the
    // wall pushes the car with, so a head-on hit points against the motion.
    Ogre::Vector3 n = car == 0 ? pair.sumNormalForce : -pair.sumNormalForce;
    if (n.length() == 0.0f)
        return;
    n.normalise();

    const CarContactSound sound = ChooseCarContactSound(speed, -d.dotProduct(n));
    if (sound.name)
        PlayCarSound(sound.name, sound.playMode);
}

bool ContactModify::onContactConstraint(ContactConstraint& constraint)
{
    // The two shapes go in reversed because the parameters are declared as shape1, shape0. The
    // result is negated since true there means broken, while true here keeps the contact.
    return !ProcessCarContact(constraint, constraint.shapes[1], constraint.shapes[0]);
}

bool ContactModify::ProcessCarContact(const ContactConstraint& data, Shape* shape1, Shape* shape0)
{
    if (!shape0 || !shape1 || !shape0->GetRigidBody() || !shape1->GetRigidBody())
        return false;
    RigidBody* actor0 = shape0->GetRigidBody();
    RigidBody* actor1 = shape1->GetRigidBody();
    RigidBody* carActor;
    RigidBody* objectActor;
    if (actor0->GetActorGroup() == CG_Car && actor1->GetActorGroup() == CG_Destroyable)
    {
        carActor = actor0;
        objectActor = actor1;
    }
    else if (actor1->GetActorGroup() == CG_Car && actor0->GetActorGroup() == CG_Destroyable)
    {
        carActor = actor1;
        objectActor = actor0;
    }
    else
        return false;

    Ogre::Vector3 point = data.point;
    Ogre::Vector3 n = data.normal;

    const auto key = std::make_pair(carActor, objectActor);
    const auto judged = pairResults.find(key);
    // A pair can have several contact points in a step; answering from the map keeps the object
    // from being damaged once per point and treats all the points alike.
    if (judged != pairResults.end())
        return judged->second;

    auto* carBody = dynamic_cast<Body*>(carActor);
    auto* car = dynamic_cast<CVehicle*>(carActor->GetOwner());
    auto* object = dynamic_cast<CDestroyableObject*>(objectActor->GetOwner());
    if (!carBody || !car || !object)
        return false;
    const float m1 = OrOne(carBody->GetMass());
    // An object described without a mass weighs what its body weighs.
    const auto* objectBody = dynamic_cast<const Body*>(objectActor);
    const float m2 = OrOne(object->GetMass() > 0.0f ? object->GetMass() : objectBody ? objectBody->GetMass() : 0.0f);
    const float e = car->GetRammingRestitution();

    const Ogre::Vector3 c1 = carBody->GetCMassGlobalPosition();
    const Ogre::Vector3 c2 = MassCentre(objectActor);

    // The car pushes from inside its outline, at its centre's height.
    Ogre::Vector3 offset = point - c1;
    offset.y = 0.0f;
    const float l = offset.length();
    // Moves the point 40 % of the way towards the centre, so a horizontal offset of 2 becomes 1.2.
    // The test avoids dividing by zero when the point lies straight above or below the centre.
    if (l > 0.0f)
        point -= offset / l * 0.4f * l;
    point.y = c1.y;

    const Ogre::Vector3 w = carBody->GetPointVelocity(point);
    // The contact normal may face either way; after this it points from the car's centre towards
    // the contact, as CarPushDamage and the impulse expect.
    if ((point - c1).dotProduct(n) < 0.0f)
        n = -n;

    CarPushContact push;
    push.pointVelocity = w;
    push.normal = n;
    if (const PhysicsSystemBridge_NxOgre* bridge = car->GetPhysicsBridge())
        push.driveForce = bridge->GetForceSum();
    push.objectMass = m2;
    push.objectMaxHealth = object->GetMaxHealth();
    push.antiRamming = object->GetAntiRamming();
    push.restitution = e;
    const float damage = CarPushDamage(push);

    const Vector2D v = car->GetVelocity();
    DamageInfo info;
    // The vehicle's 2D velocity lies in the ground plane, so its y becomes the world's z.
    info.forceDirection = Ogre::Vector3(float(v.x * 0.01), 0.0f, float(v.y * 0.01));
    info.damage = damage;
    info.explosive = false;
    info.damageKind = 0;
    info.comboKind = -1;
    // The health test below relies on the damage having been applied by the time this call
    // returns.
    GetMessageDispatcher().SendTelegram(car->GetID(), object->GetID(), MSG_DAMAGE, &info, 0.0);

    bool broke = false;
    if (object->GetHealth() <= 0.0f)
    {
        // The contact goes; one impulse of a collision with the object
        // takes its place after the step.
        broke = true;
        const float i1 = InertiaY(carActor);
        const float i2 = InertiaY(objectActor);
        const Ogre::Vector3 r1 = point - c1;
        const Ogre::Vector3 r2 = point - c2;
        // The usual effective mass sum of two bodies, with turning counted about the vertical axis
        // only. (1 - e) stays above zero because the ramming restitution lies within (-1, 1).
        const float k = r2.crossProduct(n).squaredLength() / i2 + 1.0f / ((1.0f - e) * m2) +
                        r1.crossProduct(n).squaredLength() / i1 + 1.0f / m1;
        // Negative while the car moves into the object, so the impulse brakes it. With masses 1000
        // and 500, e = 0 and no lever arms, k is 0.003; a speed of 300 gives j = -120000, which
        // takes 120 off the car.
        const float j = -1.2f * w.dotProduct(n) / k;
        pendingImpulse = j * n;
        // There is one pending slot, so another object breaking in the same step replaces this
        // impulse.
        pendingPoint = point;
        pendingActor = carBody;
        hasPending = true;
    }
    pairResults[key] = broke;
    return broke;
}

void ContactModify::EndStep()
{
    // Without this, a pair judged once would keep its old verdict and take no more damage in later
    // steps.
    pairResults.clear();
    if (pendingActor && hasPending)
    {
        pendingActor->AddForceAtPos(pendingImpulse, pendingPoint, FM_Impulse, true);
        pendingActor->WakeUp();
    }
    pendingActor = nullptr;
    hasPending = false;
}
} // namespace Physics
} // namespace VX
