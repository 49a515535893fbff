/*
 * Flies a randomly chosen piece of garbage level through the world until it hits something, its
 * time runs out or the camera loses it. Each Update moves it one step and passes that step to
 * HitTest, which casts a ray along it and sends damage if a vehicle was struck. A hit or the end
 * of its life only sets m_done; the following Update shows the hit effect and marks the projectile
 * for clean-up.
 */
#include "GameEngine/World/ZombieGarbageProjectile.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/EntityTypes.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/WorldRandom.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "Platform/Physics/Scene.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <cstdlib>

// The constructor draws an index with rand() % 12, so the size here and that number must change
// together.
const std::string GarbageMeshes[12] = {
    "Meshes/Projectiles/projectile_bottle_01.mesh", "Meshes/Projectiles/projectile_brick_01.mesh",
    "Meshes/Projectiles/projectile_brick_02.mesh",  "Meshes/Projectiles/projectile_brick_03.mesh",
    "Meshes/Projectiles/projectile_can_01.mesh",    "Meshes/Projectiles/projectile_can_02.mesh",
    "Meshes/Projectiles/projectile_can_03.mesh",    "Meshes/Projectiles/projectile_can_04.mesh",
    "Meshes/Projectiles/projectile_hammer.mesh",    "Meshes/Projectiles/projectile_rock_01.mesh",
    "Meshes/Projectiles/projectile_rock_02.mesh",   "Meshes/Projectiles/projectile_wrench.mesh"};

namespace
{
// Garbage hits static entity bodies, destroyable bodies and the car.
constexpr unsigned kGarbageRayMask = 67;
constexpr float kThrowHeight = 12.0f;
} // namespace

// A null thrower is allowed: the sender ID becomes -1 and the start height is measured from 0. The
// spin starts at 0 to 200 degrees so that pieces do not tumble alike, and the life is 2 s plus a
// random part of 2 s.
CZombieGarbageProjectile::CZombieGarbageProjectile(CBaseEntity* thrower, int damage, double dirX, double dirZ,
                                                   double startX, double startZ, double speed)
    : CProjectile(thrower ? thrower->GetID() : -1, damage, startX, startZ, dirX, dirZ, speed),
      m_spinAngle(float(std::rand() % 201)),
      m_endOfLife(VX::NowSeconds() + (WorldRandomFraction() + 1) * 2)
{
    Ogre::SceneManager* sm = gGameWorld ? gGameWorld->GetSceneManager() : nullptr;
    if (sm)
    {
        const std::string name = "ZombieGarbageProjectile_" + Ogre::StringConverter::toString(GetID());
        // Thrown from the thrower's hands, above the ground it stands on.
        auto* thrownBy = dynamic_cast<CWorldEntity*>(thrower);
        const float ground = thrownBy ? thrownBy->GetPosition().y : 0.0f;
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(
            name, Ogre::Vector3(float(startX), ground + kThrowHeight, float(startZ)));
        if (thrownBy)
            node->setOrientation(thrownBy->GetNodeOrientation());
        SetSceneNode(node);
        try
        {
            Ogre::Entity* entity = sm->createEntity(name, GarbageMeshes[std::rand() % 12]);
            node->attachObject(entity);
            SetMeshEntity(entity);
        }
        catch (const Ogre::Exception& e)
        {
            // If the mesh cannot be loaded, the projectile still flies and can hit, but is not
            // seen.
            Ogre::LogManager::getSingleton().logMessage("Zombie garbage: " + e.getDescription());
        }
    }
    if (gGameWorld && gGameWorld->GetCellSpace())
        gGameWorld->GetCellSpace()->AddEntity(this, false);
}

void CZombieGarbageProjectile::Update(float dt)
{
    CEntityManager* manager = CEntityManager::Instance();
    if (m_done)
    {
        if (const auto& effect = GetZombieWorldHooks().spawnCarHitEffect)
        {
            const Vector2D p = GetPosition2D();
            effect(Ogre::Vector3(float(p.x), 0.0f, float(p.y)));
        }
        if (manager)
            manager->MarkForCleanUp(GetID());
    }
    else
    {
        // The cell is stored before the move, while GetCellPosition still gives the old one.
        SetStoredCellPosition(GetCellPosition());
        // A speed of 100 over 0.02 s gives a step of 2. The truncation below takes effect only
        // when a frame lasts longer than a second.
        Vector2D step = m_heading * m_maxSpeed * dt;
        step.Truncate(m_maxSpeed);
        const Ogre::Vector3 displacement(float(step.x), 0.0f, float(step.y));
        SetPosition(GetPosition() + displacement);
        m_spinAngle += 250.0f * dt;
        SetNodeOrientation(Ogre::Quaternion(Ogre::Degree(m_spinAngle), Ogre::Vector3(1, 1, 1).normalisedCopy()));
        // Runs after the move, because HitTest subtracts the step from the current position to
        // find where it began.
        HitTest(displacement);
        if (m_endOfLife <= VX::NowSeconds())
            m_done = true;
    }
    // Once out of view it is removed at once, even in mid-flight and without the hit effect.
    if (!ZombieCameraSees(GetPosition(), 50.0f) && manager)
        manager->MarkForCleanUp(GetID());
}

void CZombieGarbageProjectile::HitTest(const Ogre::Vector3& displacement)
{
    const VX::Physics::Scene* scene = gGameWorld ? gGameWorld->GetPhysicsScene() : nullptr;
    const float length = displacement.length();
    // A step of zero has no direction to divide by, so a frame without movement tests nothing.
    if (!scene || !(length > 0))
        return;
    // The flight keeps its height: the ray runs along it.
    const Ogre::Vector3 start = GetPosition() - displacement;
    // The ray is twice the step: moving from 10 to 12, it reaches 14. It covers the ground just
    // crossed, so thin shapes are not skipped, and looks one step ahead.
    const VX::Physics::RaycastHit hit = scene->RaycastClosestShape(start, displacement / length, VX::Physics::ST_All,
                                                                   kGarbageRayMask, 2.0f * length);
    if (!hit.hit)
        return;
    // Only a vehicle takes damage; anything else in the ray's mask just ends the flight.
    if (hit.owner && hit.owner->GetEntityType() == ENTITY_VEHICLE)
    {
        DamageInfo info;
        // The push follows the flight direction and is pressed downwards. As it uses the step
        // rather than the speed, its sideways part grows with the frame time.
        info.forceDirection = Ogre::Vector3(3 * displacement.x, -150.0f, 3 * displacement.z);
        info.damage = float(m_damage);
        GetMessageDispatcher().SendTelegram(GetID(), hit.owner->GetID(), MSG_DAMAGE, &info, 0.0);
    }
    m_done = true;
}
