/*
 * Fills the hook tables through which the world's objects, zombies and vehicles reach the rest of
 * the game. InstallWorldObjects runs the installers, which mostly store lambdas; the work happens
 * later, when the game calls a hook. The lambdas look up the current mission, HUD, effects manager
 * or game world at the moment of the call, so they stay valid when a mission or world is replaced.
 * Where there may be no mission or world, they answer false, zero or null, or do nothing.
 */
#include "GameEngine/World/WorldObjectsWiring.h"

#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Environment/DestroyableObject.h"
#include "GameEngine/Environment/ObjectPart.h"
#include "GameEngine/Environment/WorldParticle.h"
#include "GameEngine/Frontend/Hud.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/TriggerPickups.h"
#include "GameEngine/World/TriggerRescue.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieWorldHooks.h"

#include <Ogre.h>

namespace
{
void InstallFactories()
{
    GameWorldFactories& f = GetGameWorldFactories();
    f.collisionTrigger = [](double x, double z) { return new CTriggerCollision(x, z); };
    f.weaponGiver = [](int id, double x, double z) { return new CTriggerWeaponGiver(id, x, z); };
    f.rescueTrigger = [](int n, double x, double z) { return new CTriggerRescue(n, x, z); };
    f.zombieArea = [](int r, double x, double z) { return new CTriggerZombieArea(r, x, z); };
    f.safeHouse = [](double x, double z, const Ogre::Quaternion& q) { return new CTriggerSafeHouse(x, z, q); };
    f.gameFinishTrigger = [](double x, double z) { return new CTriggerGameFinish(x, z); };
    f.moneyGiver = [](const std::string& size, double x, double z) { return new CTriggerMoneyGiver(size, x, z); };
    f.healthGiver = [](double x, double z) { return new CTriggerHealthGiver(x, z); };
    f.turboGiver = [](double x, double z) { return new CTriggerTurboGiver(x, z); };
    // The three casts are tested independently, not as alternatives, because one pickup may match
    // several of these types and then takes both its respawn delay and its amount. A type that
    // matches none is left unchanged, as is a null pickup, since dynamic_cast of null gives null.
    f.configurePickup = [](CWorldEntity* pickup, const PickupProperties& p) {
        if (auto* r = dynamic_cast<CTriggerRespawning*>(pickup))
            r->SetRespawnDelay(p.respawn);
        if (auto* a = dynamic_cast<CAdder*>(pickup))
            a->SetAmount(p.quantity);
        if (auto* m = dynamic_cast<CTriggerMoneyGiver*>(pickup))
            m->SetAmount(p.quantity);
    };
    // The city's own particles (the scene loader's) stay for the whole run:
    // a mission load keeps every entity flagged alive.
    f.worldParticle = [](const std::string& particle, const Ogre::Vector3& position, const PickupProperties&) {
        (new CWorldParticle(particle, position))->SetAlive(true);
    };
    // The destination and the rescue trigger's id are set before the civilian is handed out. The
    // civilian remembers its rescue point by id, with -1 when it comes from none.
    f.civilian = [](CWorldEntity* rescue, double x, double z, double maxSpeed, double destX, double destZ) {
        auto* c = new CBaseCivilian(x, z, maxSpeed);
        c->SetDestination(destX, destZ);
        c->SetRescueTriggerId(rescue ? rescue->GetID() : -1);
        return c;
    };
    // Prefers the spawn point set on a rescue trigger, which may lie away from the trigger itself.
    // Any other entity answers its own position, and null answers a default Vector2D.
    f.civilianSpawnPoint = [](CWorldEntity* rescue) {
        if (auto* r = dynamic_cast<CTriggerRescue*>(rescue))
            return r->GetSpawnPoint();
        return rescue ? rescue->GetPosition2D() : Vector2D();
    };
    // A new mission starts with the bar showing the car as it is, not the
    // last mission's damage still draining.
    f.resetHealthBar = [] { GetHud().ResetHealthBar(); };
    f.updateTriggers = [](std::list<CWorldEntity*>& triggers, float dt) { UpdateTriggers(triggers, dt); };
    f.notifyTriggersNearVehicle = [](std::list<CWorldEntity*>& triggers, CWorldEntity* car) {
        NotifyTriggersNearVehicle(triggers, car);
    };

    // A rescue point's civilians go through the game world's spawner.
    GetWorldObjects().spawnCivilian = [](CTriggerRescue& t, double w, double d, double x, double z) {
        // The static_cast is not checked at run time, so SpawnCivilian must return a
        // CBaseCivilian, the type the civilian factory above creates. Another civilian type in
        // that factory has to derive from it. Callers must expect null when no game world exists.
        return gGameWorld ? static_cast<CBaseCivilian*>(gGameWorld->SpawnCivilian(&t, w, d, x, z)) : nullptr;
    };
    GetWorldObjects().spawnZombies = [](int count, int type, CWorldEntity* target, double x, double z, double w,
                                        double d) {
        // Without a game world the answer is 0, so a caller counting zombies adds none.
        return gGameWorld ? gGameWorld->SpawnZombies(count, type, target, x, z, w, d) : 0;
    };
    GetWorldObjects().cameraSees = [](const Ogre::Vector3& c, float r) { return ZombieCameraSees(c, r); };
    // A zombie counted by a zone or a rescue point shows its marker.
    GetWorldObjects().refreshZombieMarker = [](CWorldEntity& e) {
        if (CBaseZombie* zombie = AsZombie(&e))
            zombie->CreateMarker();
    };
}

void InstallEffects()
{
    // The effects manager preloads the zombies' materials with its pools.
    GetWorldObjects().zombieMaterials.assign(ZombieMaterials, ZombieMaterials + kZombieMaterialCount);
    ZombieWorldHooks& h = GetZombieWorldHooks();
    // The hook takes position then direction, while the manager takes direction first and then
    // only the ground coordinates. A hit at (10, 3, 20) is passed on as x 10, z 20; the height 3
    // is dropped. Both arguments are vectors, so swapping them would still compile.
    h.spawnBloodEffect = [](const Ogre::Vector3& p, const Ogre::Vector3& d) {
        GetEffectsManager().SpawnBloodEffect(d, p.x, p.z);
    };
    h.addBloodDecal = [](const Ogre::Vector3& p, const Ogre::Vector3& d) {
        GetEffectsManager().AddBloodDecal(d, p.x, p.z);
    };
    h.spawnCarHitEffect = [](const Ogre::Vector3& p) { GetEffectsManager().SpawnCarHitEffect(p.x, p.z); };
    h.spawnEffect = [](int id, const Ogre::Vector3& p, const Ogre::Vector3& d) {
        GetEffectsManager().SpawnEffect(id, nullptr, d, p.x, p.z);
    };
    h.clearEffects = [] { GetEffectsManager().Clear(); };
    h.clearDecals = [] { GetEffectsManager().ClearDecals(); };
    // The part is activated before its look is changed, and the material is replaced only if one
    // is named and a mesh entity exists; otherwise the mesh keeps its own.
    h.spawnBodyPart = [](const BodyPartLaunch& b) {
        auto* part = new CObjectPart(b.meshName, b.collisionName, 10, false);
        part->Activate(b.impulse, b.position, b.scale, false, b.orientation);
        if (!b.material.empty() && part->GetMeshEntity())
            part->GetMeshEntity()->setMaterialName(b.material);
        // A negative trailEffect means no trail, while 0 is a usable effect id. The trail is given
        // a node created by the part instead of a ground position, hence the zero coordinates.
        if (b.trailEffect >= 0)
            GetEffectsManager().SpawnEffect(b.trailEffect, part->CreateCenterNode(), Ogre::Vector3::ZERO, 0, 0);
    };

    // Vehicles have a hook table of their own, with simpler signatures: no direction is supplied,
    // so a zero vector is passed.
    VehicleWorld& v = GetVehicleWorld();
    v.spawnEffect = [](int id, const Ogre::Vector3& p) {
        GetEffectsManager().SpawnEffect(id, nullptr, Ogre::Vector3::ZERO, p.x, p.z);
    };
    v.addExplosionDecal = [](const Ogre::Vector3& p) { GetEffectsManager().AddExplosionDecal(p.x, p.z); };
}

void InstallDestroyables()
{
    VX::CityPhysics::SetDestroyableFactory(
        [](Ogre::Entity* entity, VX::Physics::RigidBody* body, const VX::CityEntityDescription& d) {
            std::list<CObjectPart*> parts;
            // Each part name yields two file names: "door" becomes "door.mesh" for the look and
            // "door_c1.nxs" for the collision model. Both files must follow this naming.
            for (const std::string& p : d.parts)
                parts.push_back(new CObjectPart(p + ".mesh", p + "_c1.nxs", 10, true));
            // The entity must already be attached to a scene node, because the node's transform is
            // read at once. Position, scale and orientation are relative to the node's parent.
            Ogre::SceneNode* node = entity->getParentSceneNode();
            auto* o = new CDestroyableObject(parts, entity->getMesh()->getName(), node->getPosition(),
                                             node->getScale(), d.explodable, int(d.mass), d.antiramming,
                                             d.particle, entity, node, node->getOrientation());
            // Maximum and current health get the same value, so the object starts undamaged.
            o->SetMaxHealth(d.health);
            o->SetHealth(d.health);
            // The body is optional; without one the object is still created and simply gets no
            // body here.
            if (body)
                o->SetPhysicsBody(body);
        });
}
} // namespace

void InstallMissionLinks()
{
    // Missions reach the world through the game world's own mission factory
    // (CGameWorld::LoadMission), which also clears the previous mission's
    // zombies and triggers.
    WorldObjects& w = GetWorldObjects();
    // Copied into each hook below and run on each call, so the hooks follow a mission change
    // without being installed again. The && and ?: tests keep a missing mission from being
    // dereferenced.
    auto mission = [] { return MissionHost::GetCurrentMission(); };
    w.missionAllDeadHandled = [mission] { return mission() && mission()->IsAllDeadHandled(); };
    w.missionObjectivesComplete = [mission] { return mission() && mission()->AreObjectivesComplete(); };
    w.setMissionObjectivesComplete = [mission] {
        if (mission())
            mission()->SetObjectivesComplete(true);
    };
    // Cash goes into the current mission's statistics; with no mission running it is dropped.
    w.addMissionCash = [mission](int cash) {
        if (mission())
            mission()->GetStats().AddCashEarned(float(cash));
    };
    w.civiliansEaten = [mission] { return mission() ? mission()->GetCiviliansEaten() : 0; };
    w.civiliansRescued = [mission] { return mission() ? mission()->GetCiviliansRescued() : 0; };
    w.civiliansToRescue = [mission] { return mission() ? mission()->GetCiviliansToRescue() : 0; };
}

void InstallHud()
{
    WorldObjects& w = GetWorldObjects();
    w.showInfoScreen = [](int message, int variant, float seconds, bool noRepeat) {
        GetHud().ShowInfoScreen(message, variant, seconds, noRepeat);
    };
    w.currentInfoMessage = [] { return GetHud().GetCurrentMessage(); };
    w.showStopCarInfo = [](float seconds) { GetHud().ShowInfoScreen(4, CHud::kSmallPanel, seconds, false); };
    // The HUD takes whole seconds here, so the fraction is cut off: 2.9 becomes 2, and anything
    // below 1 becomes 0.
    w.setCustomInfoScreen = [](const std::string& material, float seconds) {
        GetHud().SetCustomInfoScreen(material, int(seconds));
    };
    w.resetHealthBar = [] { GetHud().ResetHealthBar(); };
    w.showZombieCounter = [](int count) { GetHud().ShowZombieCounter(count); };
    w.hideZombieCounter = [] { GetHud().HideZombieCounter(); };
    // CWorldEntity is not known to be a HUD objective, so the cast asks the actual object. A
    // trigger that does not implement the interface gets no icon.
    w.addIcon = [](EHudIcon icon, CWorldEntity& trigger) {
        auto* o = dynamic_cast<VX::Hud::IHudObjective*>(&trigger);
        if (!o)
            return;
        switch (icon)
        {
        case HUD_ICON_RESCUE: GetHud().AddRescueIcon(o); break;
        case HUD_ICON_SAFE_HOUSE: GetHud().AddSafeHouseIcon(o); break;
        case HUD_ICON_ZOMBIE_AREA: GetHud().AddZombieAreaIcon(o); break;
        case HUD_ICON_GAME_FINISH: GetHud().AddGameFinishIcon(o); break;
        }
    };
    // Mirrors addIcon case by case. A new EHudIcon value needs a case in both switches, or its
    // icon is never added or never removed.
    w.removeIcon = [](EHudIcon icon, CWorldEntity& trigger) {
        auto* o = dynamic_cast<VX::Hud::IHudObjective*>(&trigger);
        if (!o)
            return;
        switch (icon)
        {
        case HUD_ICON_RESCUE: GetHud().RemoveRescueIcon(o); break;
        case HUD_ICON_SAFE_HOUSE: GetHud().RemoveSafeHouseIcon(o); break;
        case HUD_ICON_ZOMBIE_AREA: GetHud().RemoveZombieAreaIcon(o); break;
        case HUD_ICON_GAME_FINISH: GetHud().RemoveGameFinishIcon(o); break;
        }
    };
    w.addPoints = [](int points) { GetComboSystem().AddPoints(points); };
    w.comboRunning = [] { return GetComboSystem().IsRunning(); };
}

// Hideouts take their body from the entity description of their mesh: a
// static body where the description has one, none otherwise.
void InstallBodies()
{
    // The return type is written out because the lambda returns both nullptr and a body pointer,
    // from which no single type can be deduced.
    CWorldEntity::SetPhysicsBodyFactory([](CWorldEntity& e) -> VX::Physics::RigidBody* {
        Ogre::Entity* mesh = e.GetMeshEntity();
        // The loader stored in the world record wins; the global one serves only while that is
        // empty.
        BodyLoader* loader = GetWorldObjects().bodyLoader ? GetWorldObjects().bodyLoader : gBodyLoader;
        VX::Physics::Scene* scene = GetWorldObjects().physicsScene;
        // The order of the tests matters: the mesh is dereferenced for its name and the loader is
        // asked for the description only after both are known to exist.
        if (!mesh || !loader || !scene || !loader->FindDescription(BodyLoader::KeyOf(mesh->getMesh()->getName())))
            return nullptr;
        try
        {
            return loader->LoadAndPlaceBody(mesh, loader, scene, 0);
        }
        catch (const Ogre::FileNotFoundException& ex)
        {
            // A house whose collision model is missing still stands and
            // plays its part; only the car drives through it.
            Ogre::LogManager::getSingleton().logWarning("Hideout without a body: " + ex.getDescription());
            // Only a missing file ends here as "no body"; any other exception from the loader
            // passes on to the caller.
            return nullptr;
        }
    });
}

// The steps fill separate hooks and none calls a hook set by another, so their order is free. Two
// steps must not write the same hook, or the later would silently replace the earlier.
void InstallWorldObjects()
{
    InstallBodies();
    InstallHud();
    InstallMissionLinks();
    InstallFactories();
    InstallEffects();
    InstallDestroyables();
}
