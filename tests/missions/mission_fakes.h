/*
 * Replaces the game around a mission so that a test can drive one frame by frame. The mission
 * calls the world, HUD and services through their interfaces; the fakes store the arguments in
 * public fields, and tests read those or write others, such as a house's health, for the mission
 * to find on its next update. MissionTest owns the manual clock, the fakes and the mission. A test
 * calls Start or Read first, then moves time with Frame, Run or RunUntilElapsed.
 */
#pragma once
// Fake world objects, car, HUD and services that record what a mission asks
// of them, and a fixture with a manual clock and the mission files.
#include "GameEngine/Entities/BaseEntity.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionStates.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/VXResourceLoadingListener.h"

#include "../resources/headless_root.h"

#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct FakeHideout : CBaseEntity, IMissionHideout
{
    std::string mesh;
    int x = 0, z = 0;
    Ogre::Quaternion orientation;
    Ogre::Vector3 scale;
    float health = 0;
    std::vector<int> attackersAdded; // message 9 counts
    struct Group
    {
        int count, type;
        MissionRect area;
    };
    std::vector<Group> groups;

    // Both bases meet here: the mission sees the interface's id, tests compare GetID(), and the
    // two must be the same number.
    int GetEntityId() const override { return GetID(); }
    float GetHealth() const override { return health; }
    void AddZombieGroup(int count, int type, const MissionRect& area) override { groups.push_back({count, type, area}); }
    bool HandleMessage(const Telegram& t) override
    {
        // For this message extraInfo must point to an int. The value is copied at once, so the
        // sender's variable only has to live through the call. Other messages are accepted and
        // leave no record.
        if (t.msg == MSG_ATTACKERS_ADDED)
            attackersAdded.push_back(*static_cast<int*>(t.extraInfo));
        return true;
    }
};

struct FakeSafeHouse : CBaseEntity, IMissionSafeHouse
{
    int x = 0, z = 0, civilianX = 0, civilianZ = 0;
    Ogre::Quaternion orientation;
    MissionShapes shapes;
    std::vector<int> linked;
    std::vector<int> messages;
    bool carInside = false;

    int GetEntityId() const override { return GetID(); }
    void LinkRescueTrigger(int id) override { linked.push_back(id); }
    bool IsCarInside() const override { return carInside; }
    bool HandleMessage(const Telegram& t) override
    {
        messages.push_back(t.msg);
        return true;
    }
};

struct FakeRescue : CBaseEntity, IMissionRescuePoint
{
    // left counts the survivors who are out of the house, so toRescue minus left are still inside:
    // with 3 to rescue and left at 2, a falling house costs one life.
    int x = 0, z = 0, toRescue = 0, rescued = 0, left = 0;
    // Ids and time at -1 show that a setter was not called, since the mission's own defaults
    // differ: an objective without values gets id 1 and 10 seconds.
    int safeHouseId = -1, objectiveId = -1, displayTime = -1, spawnX = 0, spawnZ = 0;
    IMissionSafeHouse* safeHouse = nullptr;
    IMissionHideout* hideout = nullptr;
    MissionShapes shapes;

    int GetEntityId() const override { return GetID(); }
    void SetSafeHouse(int id, IMissionSafeHouse* house) override
    {
        safeHouseId = id;
        safeHouse = house;
    }
    void SetObjective(int id, int seconds) override
    {
        objectiveId = id;
        displayTime = seconds;
    }
    void SetHideout(IMissionHideout* h) override { hideout = h; }
    void SetCivilianSpawnPos(int sx, int sz) override
    {
        spawnX = sx;
        spawnZ = sz;
    }
    // Appends, so shapes handed over in several calls add up, whereas the finish trigger's version
    // below replaces what it had.
    void AddShapes(const MissionShapes& s) override { shapes.insert(shapes.end(), s.begin(), s.end()); }
    int GetCiviliansToRescue() const override { return toRescue; }
    int GetCiviliansRescued() const override { return rescued; }
    int GetCiviliansLeft() const override { return left; }
    IMissionHideout* GetHideout() const override { return hideout; }
};

struct FakeZone : IMissionZombieArea
{
    int radius = 0, x = 0, z = 0;
    bool active = true;
    bool IsActive() const override { return active; }
};

struct FakeFinish : IMissionFinishTrigger
{
    int x = 0, z = 0;
    MissionShapes shapes;
    bool reached = false;
    void AddShapes(const MissionShapes& s) override { shapes = s; }
    bool IsCarReached() const override { return reached; }
};

struct FakeWorld : IMissionWorld
{
    struct Spawn
    {
        int count, type;
        IMissionHideout* hideout;
        MissionRect area;
    };
    // The Add functions fill these fields by position, so the order here must match their braces.
    // Fields a kind has no use for get 0 or an empty string.
    struct Pickup
    {
        std::string kind; // "repair", "turbo", "weapon", "money"
        int x, z, respawn, amount, weaponId;
        std::string size;
    };
    struct Placed
    {
        std::string name;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        Ogre::Vector3 scale;
    };
    // Held by pointer so that an address given to the mission stays valid while the vector grows.
    // Assigning a new FakeWorld destroys these objects, and pointers taken from the old one end
    // with them.
    std::vector<std::unique_ptr<FakeSafeHouse>> safeHouses;
    std::vector<std::unique_ptr<FakeRescue>> rescues;
    std::vector<std::unique_ptr<FakeHideout>> hideouts;
    std::vector<std::unique_ptr<FakeZone>> zones;
    std::vector<std::unique_ptr<FakeFinish>> finishes;
    std::vector<Spawn> spawns;
    std::vector<Pickup> pickups;
    std::vector<std::pair<Ogre::Vector2, MissionShapes>> collisionVolumes;
    std::vector<Placed> props, particles;
    std::vector<std::pair<Ogre::Vector3, Ogre::Quaternion>> carSpawns;
    std::vector<int> otherHideoutsFor;

    IMissionSafeHouse* AddSafeHouse(int x, int z, const Ogre::Quaternion& o, int cx, int cz,
                                    const MissionShapes& shapes) override
    {
        // The Add functions that return an object create and store it first, then fill it and hand
        // out a plain pointer; ownership stays with the world.
        safeHouses.emplace_back(new FakeSafeHouse);
        FakeSafeHouse& s = *safeHouses.back();
        s.x = x, s.z = z, s.orientation = o, s.civilianX = cx, s.civilianZ = cz, s.shapes = shapes;
        return &s;
    }
    IMissionRescuePoint* AddRescueTrigger(int toRescue, int x, int z) override
    {
        rescues.emplace_back(new FakeRescue);
        FakeRescue& r = *rescues.back();
        r.toRescue = toRescue, r.x = x, r.z = z;
        return &r;
    }
    IMissionHideout* AddHideout(const std::string& mesh, int x, int z, const Ogre::Quaternion& o,
                                const Ogre::Vector3& scale, float health) override
    {
        hideouts.emplace_back(new FakeHideout);
        FakeHideout& h = *hideouts.back();
        h.mesh = mesh, h.x = x, h.z = z, h.orientation = o, h.scale = scale, h.health = health;
        return &h;
    }
    void SpawnZombies(int count, int type, IMissionHideout* hideout, const MissionRect& area) override
    {
        spawns.push_back({count, type, hideout, area});
    }
    void AddHealthGiver(int x, int z, int respawn, int amount) override { pickups.push_back({"repair", x, z, respawn, amount, 0, ""}); }
    void AddTurboGiver(int x, int z, int respawn, int amount) override { pickups.push_back({"turbo", x, z, respawn, amount, 0, ""}); }
    void AddWeaponGiver(int id, int x, int z, const PickupProperties& p) override
    {
        pickups.push_back({"weapon", x, z, p.respawn, p.quantity, id, ""});
    }
    void AddMoneyGiver(const std::string& size, int x, int z, int amount) override
    {
        pickups.push_back({"money", x, z, 0, amount, 0, size});
    }
    void AddCollisionTrigger(int x, int z, const MissionShapes& shapes) override
    {
        // The vector's y holds the world z.
        collisionVolumes.push_back({Ogre::Vector2(float(x), float(z)), shapes});
    }
    void AddPropMesh(const std::string& mesh, const Ogre::Vector3& p, const Ogre::Quaternion& o, const Ogre::Vector3& s) override
    {
        props.push_back({mesh, p, o, s});
    }
    void AddWorldParticle(const std::string& name, const Ogre::Vector3& p) override
    {
        particles.push_back({name, p, Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE});
    }
    IMissionZombieArea* AddZombieArea(int radius, int x, int z) override
    {
        zones.emplace_back(new FakeZone);
        zones.back()->radius = radius, zones.back()->x = x, zones.back()->z = z;
        return zones.back().get();
    }
    IMissionFinishTrigger* AddGameFinishTrigger(int x, int z) override
    {
        finishes.emplace_back(new FakeFinish);
        finishes.back()->x = x, finishes.back()->z = z;
        return finishes.back().get();
    }
    void LoadHideoutsFromOtherMissions(int number) override { otherHideoutsFor.push_back(number); }
    void SpawnPlayerCar(const Ogre::Vector3& p, const Ogre::Quaternion& o) override { carSpawns.push_back({p, o}); }
};

struct FakeCar : IMissionCar
{
    float health = 500;
    bool held = false;
    int aboard = 0, seats = 4;
    float GetHealth() const override { return health; }
    bool IsHeld() const override { return held; }
    void SetHeld(bool h) override { held = h; }
    int GetPassengersAboard() const override { return aboard; }
    int GetSeats() const override { return seats; }
};

struct FakeHud : IMissionHud
{
    struct Info
    {
        int id, variant;
        float seconds;
        bool skipIfSame;
    };
    std::vector<Info> infos;
    bool rescueBlinking = false, safeBlinking = false, safeVisible = false;
    int flashes = 0, resets = 0;
    float whiteAlpha = 0;
    bool customOk = false;
    float customSeconds = 4;

    // Reports success for every call and records skip without acting on it, so a repeated screen
    // shows up as a further entry.
    bool ShowInfoScreen(int id, int variant, float seconds, bool skip) override
    {
        infos.push_back({id, variant, seconds, skip});
        return true;
    }
    bool ShowCustomInfoScreen(float& seconds) override
    {
        // The length is written whatever the result; customOk alone decides whether a custom
        // screen counts as shown.
        seconds = customSeconds;
        return customOk;
    }
    void SetRescueIconsBlinking(bool b) override { rescueBlinking = b; }
    void SetSafeHouseIconsBlinking(bool b) override { safeBlinking = b; }
    void SetSafeHouseIconsVisible(bool v) override { safeVisible = v; }
    void FlashWhiteScreen() override { ++flashes; }
    void SetWhiteScreenAlpha(float a) override { whiteAlpha = a; }
    void ResetInfoScreenId() override { ++resets; }

    // Looks through the whole history, unlike Last, so it can also tell that a screen never
    // appeared.
    bool Showed(int id) const
    {
        for (const Info& i : infos)
            if (i.id == id)
                return true;
        return false;
    }
    // Null before the first screen. The pointer goes into the vector, so the next ShowInfoScreen
    // may invalidate it.
    const Info* Last() const { return infos.empty() ? nullptr : &infos.back(); }
};

struct FakeServices : MissionServices
{
    FakeCar car;
    bool hasCar = true;
    FakeHud hud;
    std::vector<std::string> sounds;
    int rewards = 0, saves = 0, completed = 0, failed = 0;
    int missionNumberAtSave = -1;

    IMissionCar* GetCar() override { return hasCar ? &car : nullptr; }
    IMissionHud& GetHud() override { return hud; }
    void PlayUISound(const std::string& name) override { sounds.push_back(name); }
    void ApplyMissionRewards() override { ++rewards; }
    void SaveGame() override
    {
        ++saves;
        // The number is read at the moment of saving, which proves the order: after mission 2 the
        // save must already carry 3.
        missionNumberAtSave = GetPlayerInfo().missionNumber;
    }
    void MissionCompleted() override { ++completed; }
    void MissionFailed() override { ++failed; }
    bool Played(const std::string& name) const
    {
        for (const std::string& s : sounds)
            if (s == name)
                return true;
        return false;
    }
};

// One engine root with the test files and the game's mission files.
class MissionResources : public HeadlessRoot
{
public:
    void SetUp() override
    {
        // The base goes first: getSingleton below needs the engine's resource manager to exist.
        // The archive factories must likewise be registered before a location names the
        // PatternFileSystem type.
        HeadlessRoot::SetUp();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Named with their folders, as the game's resources.cfg serves them.
        VX::RegisterArchiveFactories();
        groups.addResourceLocation(std::string(VX_TEST_DATA_DIR) + "/(Tests/.*)", "PatternFileSystem", "General", true);
        groups.addResourceLocation(std::string(VX_MEDIA_DIR) + "/(Scripts/Missions/.*)", "PatternFileSystem", "General", true);
        groups.initialiseAllResourceGroups();
    }
};

class MissionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.now = 100.0;
        clock.Install();
        // Player progress is one global object that outlives a test, so these values are set again
        // before every test: mission 2, both tips already seen, no upgrades. A test that wants a
        // tip clears its flag after this.
        PlayerInfo& player = GetPlayerInfo();
        player.missionNumber = 2;
        player.safeHouseTipShown = 1;
        player.baseDirectionTipShown = 1;
        for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
            player.upgradeLevels->SetWeaponLevel(kind, 0);
    }
    void TearDown() override
    {
        // The mission goes while its clock is still installed; then the global clock pointer is
        // cleared, because the ManualClock dies with the fixture.
        mission.reset();
        VX::SetClock(nullptr);
    }

    // A mission of the file, initialised like the game world does.
    CMission& Start(const std::string& file, bool last = false)
    {
        // The new mission is constructed before reset destroys the old one; Init runs when only
        // the new one is left.
        mission.reset(last ? new CLastMission(file, world, services) : new CMission(file, world, services));
        mission->Init();
        return *mission;
    }
    // A mission whose file is only read (no shared files, no states).
    CMission& Read(const std::string& file)
    {
        mission.reset(new CMission(file, world, services));
        mission->LoadMissionFile(file);
        return *mission;
    }
    // One game frame of dt seconds.
    void Frame(double dt = 1.0 / 30)
    {
        // Time moves before the update, so the clock and dt agree on the frame that has just
        // passed.
        clock.Advance(dt);
        mission->Update(static_cast<float>(dt));
    }
    void Run(double seconds, double dt = 0.1)
    {
        // Runs whole frames and rounds up: 0.15 s at 0.1 s gives two. The 1e-9 absorbs rounding,
        // as ten additions of 0.1 end just below 1.0 and would otherwise allow an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            Frame(dt);
    }
    // Game frames of 1/30 s until the mission clock shows the seconds.
    void RunUntilElapsed(int seconds)
    {
        // The frame limit keeps a clock that stands still from looping for ever: for 59 s it is
        // 2070 frames, or 69 s of game time. Small steps are needed because the mission clock
        // gains at most one second a frame.
        for (int i = 0; i < 30 * (seconds + 10) && mission->GetElapsedSeconds() < seconds; ++i)
            Frame();
        // A failure here leaves this helper only; the calling test goes on.
        ASSERT_EQ(mission->GetElapsedSeconds(), seconds);
    }
    int CurrentState() const
    {
        auto* state = mission->GetFSM()->GetCurrentState();
        // No state gives -100, the same value as kNoState below; change both together.
        return state ? state->GetStateId() : -100;
    }
    // Calls the mission directly, so a state change is visible on return without a frame. There is
    // no extra data: a message that reads extraInfo needs its own Telegram.
    void Message(int msg) { mission->HandleMessage(Telegram(0, -1, mission->GetID(), msg, nullptr)); }

    VX::ManualClock clock;
    FakeWorld world;
    FakeServices services;
    // Declared last and therefore destroyed first, before the world and services it was given.
    std::unique_ptr<CMission> mission;
};

constexpr int kNoState = -100;
