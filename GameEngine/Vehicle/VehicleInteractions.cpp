// What the player's car does to the entities around it: ramming zombies,
// taking civilians in, letting them out at the safe house, and the messages
// of the triggers, the civilians and everything that hurts it.
#include "GameEngine/Vehicle/VehicleInteractions.h"

#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityTypes.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/Zombie.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Scene.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Exactly 0 counts as "not given"; the fallback keeps the divisions in ComputeRam finite.
float OrDefault(float value, float fallback)
{
    return value == 0.0f ? fallback : value;
}

// Below this point speed a car's drive pushes a zombie on.
constexpr float kSlowRamSpeed = 60.0f;
// The query radii only gather candidates from the cells; the shape overlap tests decide who is
// really touched.
constexpr double kRamQueryRadius = 150.0;
constexpr double kPickUpQueryRadius = 200.0;
constexpr double kPickUpDistance = 50.0;
constexpr float kBoardingHeight = 20.0f;
constexpr float kBoardingRadius = 20.0f;
constexpr double kUnloadInterval = 0.75;

int CurrentMissionId()
{
    return GetWorldObjects().missionId;
}
} // namespace

// Solves one contact along the normal, which points from the car to the zombie. A car closing in
// gets a negative impulse, which slows it, and the zombie gets a velocity change along the normal.
RamOutcome ComputeRam(const RamContact& c)
{
    const Ogre::Vector3& n = c.normal;
    const float carMass = OrDefault(c.carMass, 1111.0f);
    const float zombieMass = OrDefault(c.zombieMass, 200.0f);
    const float carInertia = OrDefault(c.carInertiaY, 0.001f);
    const float zombieInertia = OrDefault(c.zombieInertiaY, 0.001f);
    // The zombie's inverse mass, scaled by restitution, which must stay below 1. For a head-on hit
    // at speed 60 with masses 1111 and 200, restitution 0 gives the zombie about 51 and 0.5 gives
    // it about 55, while the car's impulse falls from about 10170 to 5500.
    const float k = 1.0f / ((1.0f - c.restitution) * zombieMass);

    RamOutcome out;
    out.impulse = -c.pointVelocity.dotProduct(n) /
                  (c.carArm.crossProduct(n).squaredLength() / carInertia +
                   c.zombieArm.crossProduct(n).squaredLength() / zombieInertia + 1.0f / carMass + k);
    Ogre::Vector3 dz = -out.impulse * k * n;
    dz.y = 0.0f;

    const float speed = c.pointVelocity.length();
    // Damage grows with the square of the full contact speed, not just its part along the normal.
    // At restitution 0, speed 30 gives 1, 60 gives 4 and 120 gives 16.
    float d = speed / 30.0f;
    if (speed < kSlowRamSpeed)
    {
        // A slow car that still drives towards the zombie pushes it on. A force of 2000 along the
        // normal with k = 0.005 gives w = 10; with dt = 0.02 the push is 2, which adds 0.1 to d.
        const float w = c.driveForce.dotProduct(n) * k;
        if (w > 0.0f)
        {
            const Ogre::Vector3 push = n * w * c.dt * 10.0f;
            d += 0.05f * push.length();
            dz += Ogre::Vector3(push.x, 0.0f, push.z);
            out.pushed = true;
        }
    }
    out.zombieVelocityChange = dz;
    out.damage = (c.restitution + 1.0f) * d * d;
    return out;
}

float RammingRestitution(float ramming, float turboRamming, bool thrustersOn)
{
    // The open ends matter: 1 would divide by zero in ComputeRam, and -1 would cancel all damage.
    // For example, 0.8 plus a turbo bonus of 0.5 is cut to 0.99999.
    return std::clamp(ramming + (thrustersOn ? turboRamming : 0.0f), -0.99999f, 0.99999f);
}

// The result is zero or negative, and more negative the deeper the hull reaches into the contact
// sphere. A ray longer than the radius gives no usable depth, so a fixed 3 units is used.
float RamPenetration(float rayDistance)
{
    return rayDistance > kRamContactRadius ? -3.0f : rayDistance - kRamContactRadius;
}

// Sorts the hit by the wedge the zombie lies in: 4 ahead, 5 behind, 6 at the sides. For a box 40
// long and 20 wide the half angle is about 26.6 degrees and c about 0.89, so a zombie 20 degrees
// off the nose gives 4 and one at 45 degrees gives 6.
int RamHitKind(const Ogre::Vector3& forwardAxis, const Ogre::Vector3& normal, float cornerAngle)
{
    const float c = std::cos(cornerAngle / 2.0f);
    const float along = forwardAxis.dotProduct(normal);
    if (along < -c)
        return 5;
    if (along > c)
        return 4;
    return 6;
}

// ---------------------------------------------------------------- CVehicle

float CVehicle::GetRammingRestitution() const
{
    const bool thrusters = m_carPhysics && m_carPhysics->AreThrustersOn();
    return RammingRestitution(m_ramming, m_turboRamming, thrusters);
}

float CVehicle::GetCornerAngle() const
{
    if (!m_meshEntity)
        return 0.0f;
    const Ogre::Vector3 size = m_meshEntity->getBoundingBox().getSize();
    // The full angle that the box's front spans from its centre; RamHitKind halves it again.
    return 2.0f * std::atan2(size.z, size.x);
}

// Each touching zombie is handled on its own: overlap test, ray to find the hull, ComputeRam, then
// the results go to the car's body, the zombie's damage, its steering and its position.
void CVehicle::RamZombies(float dt)
{
    VehicleWorld& w = GetVehicleWorld();
    if (!w.cellSpace || !m_carBody || !m_physicsScene || !m_node)
        return;
    const Vector2D me = GetCellPosition();
    const CNeighbourList near = w.cellSpace->FindNeighbours(1, me.x, me.y, kRamQueryRadius);
    for (CWorldEntity* e : near)
    {
        if (!e || e == this || e->GetEntityType() != ENTITY_ZOMBIE || !e->GetPhysicsBody())
            continue;
        auto* zombie = dynamic_cast<CBaseZombie*>(e);
        if (!zombie || !zombie->GetSceneNode())
            continue;

        const Ogre::Vector3 m = m_carBody->GetCMassGlobalPosition();
        const Ogre::Vector3 z = zombie->GetPosition();
        Ogre::Vector3 n(z.x - m.x, 0.0f, z.z - m.z);
        // A zombie exactly above or below the mass centre gives no direction to push in.
        if (n.normalise() == 0.0f)
            continue;
        // Tested at the height of the car's mass centre, so the zombie's own height cannot make it
        // miss.
        const Ogre::Vector3 centre(z.x, m.y, z.z);
        if (!m_carBody->ShapeOverlapsSphere(0, centre, kRamContactRadius))
            continue;

        // Where the hull is, seen from the zombie towards the car.
        const VX::Physics::RaycastHit hit = m_physicsScene->RaycastClosestShape(
            centre, -n, VX::Physics::ST_All, VX::Physics::GroupBit(VX::CG_Car), kRamRayLength);
        const float t = hit.distance;
        const Ogre::Vector3 point = centre - n * t;
        const float penetration = RamPenetration(t);

        RamContact contact;
        contact.pointVelocity = m_carBody->GetPointVelocity(point);
        contact.normal = n;
        // Both arms run along the normal here, so their cross products in ComputeRam come out at
        // practically zero and the masses decide the result.
        contact.carArm = point - m;
        contact.zombieArm = point - centre;
        contact.carMass = m_carBody->GetMass();
        contact.zombieMass = zombie->GetPhysicMass();
        contact.carInertiaY = m_carBody->GetMassSpaceInertia().y;
        if (auto* zombieBody = dynamic_cast<VX::Physics::Body*>(zombie->GetPhysicsBody()))
            contact.zombieInertiaY = zombieBody->GetMassSpaceInertia().y;
        contact.restitution = GetRammingRestitution();
        contact.driveForce = m_bridge ? m_bridge->GetForceSum() : Ogre::Vector3::ZERO;
        contact.dt = dt;
        const RamOutcome out = ComputeRam(contact);

        m_carBody->AddForceAtPos(out.impulse * n, point, VX::Physics::FM_SmoothImpulse, true);

        // Sent by address and gone at the end of this pass, so the telegram's delay has to stay
        // 0.0.
        DamageInfo info;
        info.forceDirection = m_carBody->GetLinearVelocity();
        info.damage = out.damage;
        info.explosive = false;
        info.damageKind = 0;
        info.comboKind = RamHitKind(m_node->getOrientation().xAxis(), n, GetCornerAngle());
        GetMessageDispatcher().SendTelegram(GetID(), zombie->GetID(), MSG_DAMAGE, &info, 0.0);

        // Added to the steering already there, not put in its place; the 2-D y is the world's z.
        const Vector2D force = zombie->GetSteeringForce();
        zombie->SetSteeringForce(
            Vector2D(force.x + out.zombieVelocityChange.x, force.y + out.zombieVelocityChange.z));
        // Out of the hull on the ground plane; the zombie keeps its own
        // height (the contact test ran at the car's).
        const Ogre::Vector3 out2d = centre - n * penetration;
        zombie->SetPosition(Ogre::Vector3(out2d.x, z.y, out2d.z));
    }
}

// Boards civilians that are near, in state 1 and touching the hull. The checks run from cheap to
// costly, with the shape test last.
void CVehicle::PickUpPassengers()
{
    VehicleWorld& w = GetVehicleWorld();
    if (!w.cellSpace || !m_carBody)
        return;
    const Vector2D me = GetCellPosition();
    const Vector2D here = GetPosition2D();
    const CNeighbourList near = w.cellSpace->FindNeighbours(1, me.x, me.y, kPickUpQueryRadius);
    for (CWorldEntity* e : near)
    {
        if (!e || e == this || e->GetEntityType() != ENTITY_CIVILIAN)
            continue;
        if ((e->GetPosition2D() - here).Length() >= kPickUpDistance)
            continue;
        auto* civilian = dynamic_cast<CBaseCivilian*>(e);
        if (!civilian || !civilian->GetStateMachine() || !civilian->GetStateMachine()->IsInState(1))
            continue;
        const Ogre::Vector3 feet = civilian->GetPosition();
        if (!m_carBody->ShapeOverlapsCapsule(0, feet, feet + Ogre::Vector3(0, kBoardingHeight, 0), kBoardingRadius))
            continue;

        // The first number counts down and the second keeps the group's size. From {3, 3}, two
        // boardings leave {1, 3}; the third reaches 0, adds 3 to those aboard, tells the mission
        // and releases the car.
        --m_passengersExpected.first;
        m_passengers.push_back(civilian);
        GetMessageDispatcher().SendTelegram(GetID(), civilian->GetID(), MSG_CIVILIAN_BOARDED, nullptr, 0.0);
        if (m_passengersExpected.first == 0)
        {
            m_passengersAboard += m_passengersExpected.second;
            GetMessageDispatcher().SendTelegram(GetID(), CurrentMissionId(), MSG_ALL_PASSENGERS_ABOARD, nullptr,
                                                0.0);
            m_held = false;
        }
    }
}

void CVehicle::UnloadPassengers()
{
    // Taken first: a passenger answering at once must not see the list.
    std::list<CBaseEntity*> passengers;
    passengers.swap(m_passengers);
    // With nobody aboard nobody gets out to release the car.
    if (passengers.empty() && m_passengersAboard <= 0)
        m_held = false;
    // Spaces the exits out: three passengers are told at 0, 0.75 and 1.5. The car stays held until
    // their answers have brought m_passengersAboard down to 0.
    double delay = 0.0;
    for (CBaseEntity* passenger : passengers)
    {
        GetMessageDispatcher().SendTelegram(GetID(), passenger->GetID(), MSG_GET_OUT, nullptr, delay);
        delay += kUnloadInterval;
    }
}

Vector2D CVehicle::GetNearestPassengerExit(double x, double z) const
{
    auto world = [this](int index) {
        Ogre::SceneNode* node = GetExitNode(index);
        // A missing exit node falls back to the car's own position. On a tie the first exit wins.
        const Ogre::Vector3 p = node ? node->_getDerivedPosition() : GetPosition();
        return Vector2D(p.x, p.z);
    };
    const Vector2D first = world(kExitFirst);
    const Vector2D second = world(kExitSecond);
    const Vector2D to(x, z);
    return (first - to).LengthSq() > (second - to).LengthSq() ? second : first;
}

// Returns false for handled messages too, so the result does not tell the caller whether anything
// was done.
bool CVehicle::HandleMessage(const Telegram& msg)
{
    switch (msg.msg)
    {
    case MSG_UNLOAD_PASSENGERS:
        UnloadPassengers();
        break;
    case MSG_GET_OUT:
        // One passenger reached the safe house.
        --m_passengersAboard;
        // MSG_GET_OUT is passed along: the car sends it to each passenger, counts it when it comes
        // back, and sends it to the mission once the last one is out.
        if (m_passengersAboard == 0)
        {
            m_held = false;
            GetMessageDispatcher().SendTelegram(GetID(), CurrentMissionId(), MSG_GET_OUT, nullptr, 0.0);
        }
        break;
    case MSG_PASSENGERS_EXPECTED:
        if (msg.extraInfo)
        {
            // The sender must pass the address of an int32_t. The new count replaces whatever was
            // left of an earlier one.
            const int32_t n = *static_cast<const int32_t*>(msg.extraInfo);
            m_passengersExpected = {n, n};
            // Nobody is coming: nothing to wait for.
            if (n <= 0)
                m_held = false;
        }
        break;
    case MSG_DAMAGE:
        if (msg.extraInfo)
            TakeDamage(static_cast<const DamageInfo*>(msg.extraInfo)->damage);
        break;
    default:
        break;
    }
    return false;
}
