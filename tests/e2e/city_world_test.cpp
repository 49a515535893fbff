// Zombies, hideouts and rescues on the real city: the content tool's city
// collision mesh under the game world, missions read from the game's own
// files and loaded through the game's hook.
#include "mission_world.h"

#include "GameEngine/Save/ControlMapping.h"

#include "GameEngine/Environment/DestroyableObject.h"
#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/Environment/ObjectPart.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/TriggerPickups.h"
#include "GameEngine/World/ThrowerZombie.h"
#include "GameEngine/World/ZombieGarbageProjectile.h"
#include "GameEngine/World/ZombieStates.h"

namespace
{
// Mission 1's hideout stands in the middle of its city block; the block's
// pavement slab reaches 800 out from there, the road beyond.
constexpr double kBlockX = 3120, kBlockZ = 3120;
constexpr float kPavementTop = 8.0f;

class CityWorld : public MissionWorld
{
protected:
    CityWorld()
    {
        city = true;
        cameraSees = true;
    }

    void LoadMissionNumber(int n)
    {
        GetPlayerInfo().missionNumber = n;
        ASSERT_EQ(VX::Hooks::LoadMission(), n);
    }

    // A zombie of a kind of the shipped type files, spawned where told.
    template <class Z = CBaseZombie> Z* Spawn(int type, double x, double z, CWorldEntity* target = nullptr)
    {
        std::vector<int> before;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            before.push_back(id);
        EXPECT_EQ(gGameWorld->SpawnZombies(1, type, target, x, z, 0, 0), 1);
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (std::find(before.begin(), before.end(), id) == before.end())
                if (auto* zombie = dynamic_cast<Z*>(e))
                    return zombie;
        ADD_FAILURE() << "no zombie spawned";
        return nullptr;
    }

    // The zombie counter's shown counts (-1 for each hide) and the icons
    // removed, from the HUD's links onwards.
    void RecordHud()
    {
        WorldObjects& w = GetWorldObjects();
        w.showZombieCounter = [this](int n) { counter.push_back(n); };
        w.hideZombieCounter = [this] { counter.push_back(-1); };
        w.removeIcon = [this](EHudIcon icon, CWorldEntity&) { removed.push_back(icon); };
    }
    std::vector<int> counter;
    std::vector<EHudIcon> removed;

    std::vector<CHideOutHouse*> Hideouts() { return Entities<CHideOutHouse>(); }
};
} // namespace

TEST_F(CityWorld, OnAPavementAZombieStandsOnItSeesTheCarAndLivesThroughAPush)
{
    LoadMissionNumber(1);
    KillAllZombies();
    // On the pavement near the block's edge, the car on the road beside it.
    CBaseZombie* z = Spawn(0, kBlockX - 700, kBlockZ + 700);
    ASSERT_NE(z, nullptr);
    const int id = z->GetID();
    PutCarAt(kBlockX - 950, kBlockZ + 700);
    Run(0.5f);
    ASSERT_NE(GetEntityManager().GetEntityById(id), nullptr);
    EXPECT_NEAR(z->GetPosition().y, kPavementTop, 0.5f) << "stands on the slab, not inside it";
    EXPECT_EQ(z->GetCarInterestDistance(), z->GetCarInterestBase()) << "the car 250 away is in sight";

    // The car pushes it along the pavement: nothing but the slab under it.
    for (int i = 0; i < 5; ++i)
    {
        z->SetSteeringForce(Vector2D(0, 60));
        Frame();
    }
    ASSERT_NE(GetEntityManager().GetEntityById(id), nullptr) << "a pushed zombie on a pavement died";
    EXPECT_FALSE(z->IsDead());

    // Off the kerb onto the road, it walks at the road's height: pushed 120
    // west of wherever its own steering had taken it.
    for (int i = 0; i < 12; ++i)
    {
        z->SetSteeringForce(Vector2D(-300, 0));
        Frame();
    }
    EXPECT_LT(z->GetPosition().x, kBlockX - 800);
    EXPECT_LT(z->GetPosition().y, kPavementTop - 4);
    EXPECT_FALSE(z->IsDead());
}

TEST_F(CityWorld, AZombiePushedIntoABuildingsWallStillDies)
{
    LoadMissionNumber(1);
    KillAllZombies();
    // From the road west of the next block west, to its first building.
    const double x = kBlockX - 2080 - 900, z0 = kBlockZ + 95 * 4;
    const VX::Physics::RaycastHit wall = scene->RaycastClosestShape(
        Ogre::Vector3(float(x), 30, float(z0)), Ogre::Vector3::UNIT_X, VX::Physics::ST_Static, 1u, 1000);
    ASSERT_TRUE(wall.hit) << "a building stands there";
    CBaseZombie* z = Spawn(0, wall.point.x - 8, z0);
    ASSERT_NE(z, nullptr);
    const int id = z->GetID();
    PutCarAt(wall.point.x - 300, z0 - 200);
    Frame();
    z->SetSteeringForce(Vector2D(200, 0));
    Frame();
    CBaseEntity* left = GetEntityManager().GetEntityById(id);
    EXPECT_TRUE(left == nullptr || static_cast<CBaseZombie*>(left)->IsDead());
}

TEST_F(CityWorld, AThrowerOnTheBlockBesiegesItsHideout)
{
    LoadMissionNumber(1);
    KillAllZombies();
    std::vector<CHideOutHouse*> own;
    for (CHideOutHouse* h : Hideouts())
        if (!h->IsForeign())
            own.push_back(h);
    ASSERT_EQ(own.size(), 1u);
    CHideOutHouse* house = own[0];
    // The car beyond the house, farther than the thrower's interest in the
    // car while its house stands (1200) but near enough for it to be
    // updated: the thrower goes for the house.
    const Vector2D from(kBlockX - 200, kBlockZ + 220);
    const Vector2D beyond = from + Vec2DNormalize(house->GetPosition2D() - from) * 1250;
    PutCarAt(beyond.x, beyond.y);
    auto* thrower = Spawn<CThrowerZombie>(4, from.x, from.y, house);
    ASSERT_NE(thrower, nullptr);
    const int id = thrower->GetID();
    bool besieging = false;
    for (int i = 0; i < 30 * 10 && !besieging; ++i)
    {
        Frame();
        ASSERT_NE(GetEntityManager().GetEntityById(id), nullptr);
        besieging = thrower->GetStateMachine()->IsInState(ZSTATE_ATTACK_BUILDING);
    }
    EXPECT_TRUE(besieging) << "the thrower never attacked the house";
    EXPECT_FALSE(thrower->IsPursuing());
    EXPECT_TRUE(thrower->CanAttack(house));
    EXPECT_FALSE(thrower->CanAttack(GetPlayerInfo().car)) << "the car is far out of range";
}

TEST_F(CityWorld, HideoutsStandOnTheCityGroundOnePerPlace)
{
    for (int n : {1, 2, 7})
    {
        SCOPED_TRACE(n);
        LoadMissionNumber(n);
        std::vector<CHideOutHouse*> houses = Hideouts();
        EXPECT_EQ(houses.size(), 8u) << "the missions use eight houses of the city";
        EXPECT_GE(std::count_if(houses.begin(), houses.end(), [](CHideOutHouse* h) { return !h->IsForeign(); }), 1)
            << "the mission's own hideouts stand, not foreign copies in their place";
        for (size_t i = 0; i < houses.size(); ++i)
        {
            const Ogre::Vector3 p = houses[i]->GetPosition();
            EXPECT_NEAR(p.y, kPavementTop, 0.5f) << "at " << p.x << ", " << p.z;
            for (size_t j = i + 1; j < houses.size(); ++j)
                EXPECT_GT(houses[j]->GetPosition2D().Distance(houses[i]->GetPosition2D()), 1.0)
                    << "two hideouts at " << p.x << ", " << p.z;
        }
        Run(0.2f);
    }
}

// Mission 2: four survivors, a car of three seats. The car comes back for
// the last one while the third is still walking into the safe house (the
// test's driver moves the car's body, hold or no hold).
TEST_F(CityWorld, MissionTwosLastSurvivorComesOutAloneAfterASecondTrip)
{
    cameraSees = false; // the zombies keep still
    LoadMissionNumber(2);
    CMission* mission = MissionHost::GetCurrentMission();
    ASSERT_NE(mission, nullptr);
    CVehicle* car = GetPlayerInfo().car;
    ASSERT_EQ(car->GetSeats(), 3);
    auto rescues = Triggers<CTriggerRescue>();
    ASSERT_EQ(rescues.size(), 1u);
    CTriggerRescue* rescue = rescues[0];
    ASSERT_EQ(rescue->GetCiviliansToRescue(), 4);
    const Vector2D point = rescue->GetPosition2D();
    std::vector<CHideOutHouse*> own;
    for (CHideOutHouse* h : Hideouts())
        if (!h->IsForeign())
            own.push_back(h);
    ASSERT_EQ(own.size(), 1u);
    KillAllZombies();
    Run(0.5f);

    DriveCarTo(point.x, point.y);
    ASSERT_TRUE(RunUntil(4, [&] { return car->IsHeld(); })) << "the first rescue did not start";
    ASSERT_TRUE(RunUntil(30, [&] { return car->GetPassengersAboard() == 3 && !car->IsHeld(); }));
    EXPECT_TRUE(own[0]->IsActive()) << "one survivor still waits in the house";

    // Unloading at the safe house; back at once as soon as two are in, the
    // third still on the way (the car put straight into the volume).
    DriveCarTo(-1040, 2080);
    ASSERT_TRUE(RunUntil(40, [&] { return mission->GetCiviliansRescued() == 2; }))
        << mission->GetCiviliansRescued() << " rescued";
    PutCarAt(point.x, point.y);
    ASSERT_TRUE(RunUntil(4, [&] { return rescue->GetSpawned() > 3; })) << "the second rescue did not start";
    EXPECT_EQ(car->GetPassengersExpected().second, 1) << "only the one left in the house comes out";
    Run(1);
    EXPECT_EQ(rescue->GetSpawned(), 4);
    EXPECT_FALSE(own[0]->IsActive()) << "the emptied hideout was told its survivors left";
    ASSERT_TRUE(RunUntil(30, [&] { return car->GetPassengersExpected().first == 0 && !car->IsHeld(); }));

    // Nobody is left in the house: standing at the rescue point again holds
    // nothing up.
    Run(3);
    EXPECT_FALSE(car->IsHeld()) << "held for a rescue that brings nobody";
    EXPECT_EQ(rescue->GetSpawned(), 4);

    DriveCarTo(-1040, 2080);
    ASSERT_TRUE(RunUntil(40, [&] { return mission->GetCiviliansRescued() == 4; }))
        << mission->GetCiviliansRescued() << " rescued";
    EXPECT_EQ(rescue->GetRescued(), 4);
    ASSERT_TRUE(RunUntil(5, [&] { return mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED); }));
    Run(2);
    EXPECT_EQ(mission->GetCiviliansRescued(), 4) << "nobody more than the house held";
}

// The rescue point's volume reaches further out than the distance at which
// the car is offered to it: a car passing through at speed must not be
// taken (and held, to slide on its handbrake far from the survivors); one
// that stands in it is, after two seconds.
TEST_F(CityWorld, ACarPassingThroughARescuePointIsNotHeldOneStandingInItIs)
{
    cameraSees = false;
    LoadMissionNumber(2);
    CVehicle* car = GetPlayerInfo().car;
    auto rescues = Triggers<CTriggerRescue>();
    ASSERT_EQ(rescues.size(), 1u);
    CTriggerRescue* rescue = rescues[0];
    const Vector2D point = rescue->GetPosition2D();
    KillAllZombies();
    Run(0.5f);

    PutCarAt(point.x - 900, point.y);
    Run(0.5f);
    bool held = false;
    const Ogre::Vector3 far(float(point.x + 900), 0.0f, float(point.y));
    for (int i = 0; i < 200 && !held; ++i)
    {
        const Ogre::Vector3 p = car->GetCarBody()->GetGlobalPosition();
        if (p.x >= far.x)
            break;
        PutCarAt(std::min(p.x + 30.0f, far.x), point.y);
        Frame();
        held = car->IsHeld();
    }
    EXPECT_FALSE(held) << "held while passing through at 900 units/s";
    EXPECT_EQ(rescue->GetSpawned(), 0);

    PutCarAt(point.x, point.y);
    Run(1.5f);
    EXPECT_FALSE(car->IsHeld()) << "held before it had stood there 2 s";
    EXPECT_TRUE(RunUntil(2, [&] { return car->IsHeld(); })) << "standing in it started no rescue";
    EXPECT_GT(rescue->GetSpawned(), 0);
}

namespace
{
// A prop of the city made the way the city load makes it: the entity on its
// node, its kinematic body and its destructible object from the entity
// description.
CDestroyableObject* MakeProp(Ogre::SceneManager* sm, BodyLoader& loader, VX::Physics::Scene* scene,
                             const std::string& kind, const Ogre::Vector3& at)
{
    Ogre::Entity* entity = sm->createEntity("Meshes/Props/" + kind + ".mesh");
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(at);
    node->attachObject(entity);
    VX::CityPhysics physics(&loader, scene);
    const auto descriptions = physics.Descriptions();
    const auto it = descriptions.find("Meshes/Props/" + kind);
    if (it == descriptions.end() || !physics.CreateDestroyable(entity, it->first, it->second))
        return nullptr;
    return dynamic_cast<CDestroyableObject*>(EntityFromBindings(entity->getUserObjectBindings()));
}

void Hit(CDestroyableObject& o, int comboKind, int damageKind = 0)
{
    DamageInfo hit;
    hit.damage = 1000;
    hit.forceDirection = Ogre::Vector3(200, 0, 0);
    hit.comboKind = comboKind;
    hit.damageKind = damageKind;
    GetMessageDispatcher().SendTelegram(-1, o.GetID(), MSG_DAMAGE, &hit);
}

std::vector<Ogre::Vector3> PartSpeeds(const CDestroyableObject& o)
{
    std::vector<Ogre::Vector3> speeds;
    for (CObjectPart* p : o.GetParts())
        if (auto* body = dynamic_cast<VX::Physics::Body*>(p->GetPhysicsBody()))
            speeds.push_back(body->GetLinearVelocity());
    return speeds;
}
} // namespace

TEST_F(CityWorld, BrokenPropsLaunchTheirDebrisWhichFliesAndGoes)
{
    cameraSees = true;
    LoadMissionNumber(1);
    KillAllZombies();
    const Ogre::Vector3 car = GetPlayerInfo().car->GetPosition();
    const Ogre::Vector3 at(car.x + 300, 10, car.z);

    // A railgun's kill launches the debris at 0.8 of a machine gun's.
    std::srand(11);
    CDestroyableObject* shot = MakeProp(sm, *loader, scene, "crate", at);
    ASSERT_NE(shot, nullptr);
    Hit(*shot, 0);
    shot->Update(0.01f);
    const std::vector<Ogre::Vector3> gun = PartSpeeds(*shot);
    std::srand(11);
    CDestroyableObject* railed = MakeProp(sm, *loader, scene, "crate", at + Ogre::Vector3(0, 0, 200));
    ASSERT_NE(railed, nullptr);
    Hit(*railed, 2);
    railed->Update(0.01f);
    const std::vector<Ogre::Vector3> rail = PartSpeeds(*railed);
    std::vector<int> parts;
    for (const CDestroyableObject* o : {shot, railed})
        for (CObjectPart* p : o->GetParts())
            parts.push_back(p->GetID());
    ASSERT_EQ(gun.size(), 3u);
    ASSERT_EQ(rail.size(), gun.size());
    for (size_t i = 0; i < gun.size(); ++i)
    {
        EXPECT_GT(gun[i].length(), 0);
        EXPECT_LT(gun[i].length(), 1000) << "debris flies off, it is not shot out of the city";
        EXPECT_NEAR(rail[i].length(), 0.8 * gun[i].length(), 1e-3 * gun[i].length()) << i;
    }

    // A barrel's debris starts still and flies from its own explosion; a
    // flamethrower's hit long before makes every part trail fire.
    CDestroyableObject* barrel = MakeProp(sm, *loader, scene, "barrel", at + Ogre::Vector3(0, 0, -200));
    ASSERT_NE(barrel, nullptr);
    DamageInfo flame;
    flame.damage = 1;
    flame.damageKind = 1;
    GetMessageDispatcher().SendTelegram(-1, barrel->GetID(), MSG_DAMAGE, &flame);
    Run(1);
    Hit(*barrel, 0);
    barrel->Update(0.01f);
    const std::vector<Ogre::Vector3> pushed = PartSpeeds(*barrel);
    ASSERT_EQ(pushed.size(), 2u);
    for (const Ogre::Vector3& v : pushed)
        EXPECT_GT(v.length(), 0) << "the explosion pushes its own debris";
    // A later bullet pushes a part again along the hit.
    CObjectPart* first = barrel->GetParts().front();
    const Ogre::Vector3 before = PartSpeeds(*barrel)[0];
    DamageInfo bullet;
    bullet.forceDirection = Ogre::Vector3(0, 0, 500);
    GetMessageDispatcher().SendTelegram(-1, first->GetID(), MSG_DAMAGE, &bullet);
    EXPECT_GT(PartSpeeds(*barrel)[0].z, before.z);

    // Each burning part carries its trail on a centre node; the node goes
    // with the part, and nothing stays attached to it.
    std::vector<Ogre::ManualObject*> probes;
    for (CObjectPart* p : barrel->GetParts())
    {
        Ogre::SceneNode* centre = p->CreateCenterNode();
        ASSERT_NE(centre, nullptr);
        EXPECT_GE(centre->numAttachedObjects(), 1u) << "a fire trail";
        probes.push_back(sm->createManualObject());
        centre->attachObject(probes.back());
    }
    // The broken props went at the end of their frames; their parts stay.
    for (CObjectPart* p : barrel->GetParts())
        parts.push_back(p->GetID());

    // Debris lives 3 1/3 s of updates at most: the crates' parts went
    // first, the barrel's a second later.
    Run(2.0f);
    EXPECT_NE(GetEntityManager().GetEntityById(parts.back()), nullptr);
    Run(1.5f);
    for (int id : parts)
    {
        EXPECT_EQ(GetEntityManager().GetEntityById(id), nullptr) << id;
    }
    for (Ogre::ManualObject* probe : probes)
    {
        EXPECT_FALSE(probe->isAttached()) << "a debris part's centre node outlived it";
        sm->destroyManualObject(probe);
    }
}

// Mission 7's secondary objective: kill the zombies of a place. Its counter
// shows while the car is in the area and goes for good once they are dead.
TEST_F(CityWorld, AZombieAreaCountsItsZombiesAndIsClearedForGood)
{
    LoadMissionNumber(7);
    RecordHud();
    auto zones = Triggers<CTriggerZombieArea>();
    ASSERT_EQ(zones.size(), 1u);
    CTriggerZombieArea* zone = zones[0];
    const Vector2D centre = zone->GetPosition2D();
    ASSERT_EQ(zone->GetRadius(), 700);

    int inside = 0;
    for (auto& [id, e] : GetEntityManager().GetEntities())
        if (CBaseZombie* z = AsZombie(e))
            inside += z->GetPosition2D().Distance(centre) < zone->GetRadius() ? 1 : 0;
    EXPECT_GE(inside, 14) << "the objective's own and any other zombie there";

    cameraSees = false; // the zombies keep still
    PutCarAt(centre.x, centre.y);
    Run(0.2f);
    ASSERT_FALSE(counter.empty());
    EXPECT_EQ(counter.back(), zone->GetZombieCount());
    EXPECT_EQ(zone->GetZombieCount(), inside);
    EXPECT_TRUE(zone->IsActive());

    KillAllZombies();
    Run(0.2f);
    EXPECT_FALSE(zone->IsActive());
    ASSERT_FALSE(counter.empty());
    EXPECT_EQ(counter.back(), -1) << "the counter went with the zombies";
    EXPECT_EQ(std::count(removed.begin(), removed.end(), HUD_ICON_ZOMBIE_AREA), 1);
    const size_t calls = counter.size();
    PutCarAt(centre.x + 2000, centre.y);
    Run(0.5f);
    PutCarAt(centre.x, centre.y);
    Run(0.5f);
    EXPECT_EQ(counter.size(), calls) << "a cleared area shows nothing more";
    EXPECT_TRUE(MissionHost::GetCurrentMission()->IsSubObjectiveCompleted());
}

// The rescue point shows the zombies near it on the same counter; when its
// hideout falls the counter goes with the rescue point's info.
TEST_F(CityWorld, AFallenHideoutTakesItsZombieCounterOffTheScreen)
{
    cameraSees = false;
    LoadMissionNumber(1);
    RecordHud();
    auto rescues = Triggers<CTriggerRescue>();
    ASSERT_EQ(rescues.size(), 1u);
    CTriggerRescue* rescue = rescues[0];
    CBaseZombie* z = Spawn(0, rescue->GetPosition().x + 300, rescue->GetPosition().z);
    ASSERT_NE(z, nullptr);
    PutCarAt(rescue->GetPosition().x - 300, rescue->GetPosition().z);
    Run(0.5f);
    ASSERT_FALSE(counter.empty());
    EXPECT_GT(counter.back(), 0) << "zombies near the rescue point";

    rescue->GetHideOut()->SetHealth(0);
    Run(0.5f);
    ASSERT_FALSE(counter.empty());
    EXPECT_EQ(counter.back(), -1) << "the counter stayed after its rescue point was done";
}

namespace
{
template <class T> T* Only(const std::vector<T*>& found)
{
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
}
} // namespace

// The weapon and turbo givers of the mission files: the car drives over one,
// takes its ammunition, and it comes back after its respawn time.
TEST_F(CityWorld, WeaponAndTurboGiversGiveAndComeBack)
{
    struct Case
    {
        int mission, kind, weapon;
        double x, z; // where the mission file puts the pickup
        int amount;
    };
    for (const Case& c : {Case{2, kUpgradeMachineGun, 17, -2080, 0, 100}, Case{7, kUpgradeTurbo, 7, -2080, 4160, 0}})
    {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        GetPlayerInfo().upgradeLevels->SetWeaponLevel(c.kind, 1);
        LoadMissionNumber(c.mission);
        CTriggerRespawning* giver = nullptr;
        for (CWorldEntity* e : *gGameWorld->GetTriggers())
            if (e->GetEntityType() == c.weapon && e->GetPosition2D().Distance(Vector2D(c.x, c.z)) < 1)
                giver = dynamic_cast<CTriggerRespawning*>(e);
        ASSERT_NE(giver, nullptr) << "the mission's pickup is there for a player with the upgrade";
        // The car carries the gun the player owns, its clip full: a burst
        // first leaves room for the pickup.
        PlayerControlInput fire;
        fire.key[kActionFire] = true;
        for (int i = 0; i < 15; ++i)
        {
            GetPlayerInfo().ApplyControlInput(fire);
            Frame();
        }
        GetPlayerInfo().ApplyControlInput(PlayerControlInput{});
        const int before = GetPlayerInfo().arsenal->GetRounds(c.weapon);
        const int amount = dynamic_cast<CAdder*>(giver)->GetAmount();
        if (c.amount)
        {
            EXPECT_EQ(amount, c.amount) << "the file's quantity";
        }
        EXPECT_GT(amount, 0);
        DriveCarTo(c.x, c.z);
        Run(0.5f);
        // Up to the weapon's clip.
        const int after = GetPlayerInfo().arsenal->GetRounds(c.weapon);
        EXPECT_GT(after, before);
        EXPECT_LE(after, before + amount);
        EXPECT_FALSE(giver->IsActive()) << "taken";
        // Past the car standing on it: back after its respawn delay, once the
        // car is off it again.
        DriveCarTo(c.x + 400, c.z);
        Run(float(giver->GetRespawnDelay()) + 1);
        EXPECT_TRUE(giver->IsActive()) << "respawned";
        EXPECT_EQ(GetPlayerInfo().arsenal->GetRounds(c.weapon), after) << "given once";
        Run(0.2f);
    }
}

// The last mission ends where the car reaches its finish.
TEST_F(CityWorld, TheLastMissionsFinishIsReachedByTheCar)
{
    cameraSees = false;
    LoadMissionNumber(17);
    CTriggerGameFinish* finish = Only(Triggers<CTriggerGameFinish>());
    ASSERT_NE(finish, nullptr);
    const Vector2D at = finish->GetPosition2D();
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.y)), 8080) << "the finish stands in the city";
    EXPECT_FALSE(finish->IsReached());
    DriveCarTo(at.x, at.y);
    Run(0.5f);
    EXPECT_TRUE(finish->IsReached());
    EXPECT_FALSE(finish->IsActive());
}

// A thrower on a pavement sees the car on the road beside it and hits it
// with garbage thrown from above the slab.
TEST_F(CityWorld, AThrowerOnAPavementHitsTheCarOnTheRoad)
{
    LoadMissionNumber(1);
    KillAllZombies();
    CVehicle* car = GetPlayerInfo().car;
    PutCarAt(kBlockX - 1000, kBlockZ + 700);
    Run(0.5f);
    auto* thrower = Spawn<CThrowerZombie>(4, kBlockX - 700, kBlockZ + 700);
    ASSERT_NE(thrower, nullptr);
    const float health = car->GetHealth();
    bool thrown = false;
    for (int i = 0; i < 30 * 10 && car->GetHealth() >= health; ++i)
    {
        PutCarAt(kBlockX - 1000, kBlockZ + 700);
        Frame();
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (auto* g = dynamic_cast<CZombieGarbageProjectile*>(e))
            {
                thrown = true;
                EXPECT_GT(g->GetPosition().y, kPavementTop + 1) << "thrown from inside the slab";
            }
    }
    EXPECT_TRUE(thrown) << "the thrower never threw";
    EXPECT_LT(car->GetHealth(), health) << "no garbage hit the car";
}
