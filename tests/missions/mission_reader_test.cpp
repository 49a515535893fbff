/*
 * Checks what a mission file turns into when it is loaded. Several tests call Read, which loads
 * one file without Init, and then compare the lists in FakeWorld and the mission's getters with
 * the numbers in that file. Where counts matter, a new FakeWorld is assigned between files so that
 * they start from zero. Two kinds of bad input are told apart: an incomplete element is logged and
 * skipped, while an impossible number, a missing file or a malformed one throws with the file's
 * name. The last test goes through the shipped missions.
 */
#include "mission_fakes.h"

#include <OgreException.h>

namespace
{

using Reader = MissionTest;

TEST_F(Reader, MissionNumberComesFromTheBaseName)
{
    // The number follows the underscore in the base name, whatever the folder or the word before
    // it: reader_4.mis is mission 4.
    const std::pair<const char*, int> good[] = {{"Scripts/Missions/mission_5.mis", 5},
                                                {"Scripts/Missions/mission_12.mis", 12},
                                                {"Tests/reader_4.mis", 4}};
    for (const auto& [file, number] : good)
        EXPECT_EQ(CMission(file, world, services).GetMissionNumber(), number) << file;

    // The three miss the format in different ways: no underscore, no number after it, and an
    // underscore in the folder only. The last shows that the folder does not count.
    for (const char* bad : {"Scripts/Missions/mission5.mis", "Scripts/Missions/mission_x.mis", "Scripts/Some_dir/m.mis"})
    {
        try
        {
            CMission m(bad, world, services);
            ADD_FAILURE() << bad << " was accepted";
        }
        catch (const Ogre::FileNotFoundException& e)
        {
            EXPECT_EQ(e.getDescription(), std::string("Wrong name format ") + bad);
            EXPECT_EQ(e.getSource(), "CMission");
        }
    }
}

TEST_F(Reader, PlacesEverythingOfTheFileWithWorldZNegated)
{
    GetPlayerInfo().upgradeLevels->SetWeaponLevel(kUpgradeRockets, 1);
    CMission& m = Read("Tests/reader_4.mis");

    // Safe house: the first one only; "y" 250 -> z -250; the car on it.
    ASSERT_EQ(world.safeHouses.size(), 1u);
    const FakeSafeHouse& base = *world.safeHouses[0];
    EXPECT_EQ(base.x, 100);
    EXPECT_EQ(base.z, -250);
    EXPECT_EQ(base.civilianX, 120);
    EXPECT_EQ(base.civilianZ, -300);
    // 0.7071068 is the square root of one half; as y and w together it is a quarter turn about the
    // vertical axis.
    EXPECT_NEAR(base.orientation.y, 0.7071068, 1e-6);
    EXPECT_NEAR(base.orientation.w, 0.7071068, 1e-6);
    ASSERT_EQ(base.shapes.size(), 1u);
    EXPECT_EQ(base.shapes[0].sizeX, 400);
    // The car takes the base's position at height 0 and its rotation.
    ASSERT_EQ(world.carSpawns.size(), 1u);
    EXPECT_EQ(world.carSpawns[0].first, Ogre::Vector3(100, 0, -250));
    EXPECT_NEAR(world.carSpawns[0].second.y, 0.7071068, 1e-6);

    // Two objectives (the third lacks its rescue point), in file order,
    // both linked both ways to the safe house.
    ASSERT_EQ(m.GetObjectives().size(), 2u);
    ASSERT_EQ(world.rescues.size(), 2u);
    const FakeRescue& first = *world.rescues[0];
    const FakeRescue& second = *world.rescues[1];
    EXPECT_EQ(m.GetObjectives()[0]->rescueTrigger, &first);
    EXPECT_EQ(m.GetObjectives()[1]->rescueTrigger, &second);
    for (const auto& o : m.GetObjectives())
        EXPECT_EQ(o->safeHouse, &base);
    EXPECT_EQ(base.linked, (std::vector<int>{first.GetID(), second.GetID()}));
    EXPECT_EQ(first.safeHouseId, base.GetID());
    EXPECT_EQ(first.x, -500);
    EXPECT_EQ(first.z, 600);
    EXPECT_EQ(first.toRescue, 4);
    EXPECT_EQ(first.objectiveId, 3);
    EXPECT_EQ(first.displayTime, 7);
    EXPECT_EQ(first.spawnX, -505);
    EXPECT_EQ(first.spawnZ, 650);
    ASSERT_EQ(first.shapes.size(), 2u);
    EXPECT_EQ(first.shapes[0].kind, MissionShape::kSphere);
    EXPECT_EQ(first.shapes[0].radius, 260);
    EXPECT_EQ(first.shapes[1].kind, MissionShape::kBox);
    EXPECT_EQ(first.shapes[1].sizeY, 20);
    // Defaults of the second objective.
    EXPECT_EQ(second.objectiveId, 1);
    EXPECT_EQ(second.displayTime, 10);
    EXPECT_EQ(second.spawnX, 0);
    EXPECT_EQ(m.GetCiviliansCanDie(), 2);
    EXPECT_EQ(m.GetCiviliansToRescue(), 6);

    // Hideouts: health from "time", mesh and scale; defaults on the second.
    ASSERT_EQ(world.hideouts.size(), 2u);
    const FakeHideout& house = *world.hideouts[0];
    EXPECT_EQ(first.hideout, &house);
    EXPECT_EQ(house.mesh, "Meshes/City/house_01.mesh");
    EXPECT_EQ(house.z, 610);
    EXPECT_EQ(house.health, 450);
    EXPECT_EQ(house.scale, Ogre::Vector3(2, 3, 4));
    EXPECT_EQ(world.hideouts[1]->mesh, "cube.mesh");
    EXPECT_EQ(world.hideouts[1]->health, 300);
    EXPECT_EQ(world.hideouts[1]->scale, Ogre::Vector3::UNIT_SCALE);

    // Attackers: the group of mission 5 stays out of mission 4; the hideout
    // hears of the group (message 9) and registers it.
    EXPECT_EQ(house.attackersAdded, (std::vector<int>{5}));
    ASSERT_EQ(house.groups.size(), 1u);
    EXPECT_EQ(house.groups[0].type, 1);
    // Free groups: corner (x, -y), size (x, y); a group without "spread" is
    // skipped; an unknown type is a normal zombie; positions are whole.
    ASSERT_EQ(world.spawns.size(), 3u);
    EXPECT_EQ(world.spawns[0].hideout, &house);
    EXPECT_EQ(world.spawns[0].area.x, -700);
    // With the corner at (x, -y), 800 comes from a y of -800, and the -20 further down from 20.
    EXPECT_EQ(world.spawns[0].area.z, 800);
    EXPECT_EQ(world.spawns[0].area.width, 300);
    EXPECT_EQ(world.spawns[0].area.depth, 200);
    EXPECT_EQ(world.spawns[1].type, 4);
    EXPECT_EQ(world.spawns[1].count, 6);
    EXPECT_EQ(world.spawns[1].area.z, -20);
    // Null marks a free group; the attackers above carry their house.
    EXPECT_EQ(world.spawns[1].hideout, nullptr);
    EXPECT_EQ(world.spawns[2].type, 0);
    EXPECT_EQ(world.spawns[2].area.width, 12);
    EXPECT_EQ(world.spawns[2].area.x, -3);

    // Pickups.
    ASSERT_EQ(world.pickups.size(), 3u);
    // Checked by index, so the order in which the loader places the kinds matters: repair first,
    // then money.
    EXPECT_EQ(world.pickups[0].kind, "repair");
    EXPECT_EQ(world.pickups[0].z, -12);
    EXPECT_EQ(world.pickups[0].respawn, 45);
    EXPECT_EQ(world.pickups[0].amount, 150);
    EXPECT_EQ(world.pickups[1].size, "big");
    EXPECT_EQ(world.pickups[1].amount, 700);
    EXPECT_EQ(world.pickups[2].size, "small");

    // Solid volumes, props and particles: 3-D "z" negated, "y" kept.
    ASSERT_EQ(world.collisionVolumes.size(), 1u);
    // The second component is the world z, so 22 in the file became -22.
    EXPECT_EQ(world.collisionVolumes[0].first, Ogre::Vector2(21, -22));
    EXPECT_EQ(world.collisionVolumes[0].second.size(), 2u);
    ASSERT_EQ(world.props.size(), 2u);
    EXPECT_EQ(world.props[0].position, Ogre::Vector3(31, 32, -33));
    EXPECT_EQ(world.props[1].name, "cube.mesh");
    EXPECT_EQ(world.props[1].orientation, Ogre::Quaternion::IDENTITY);
    ASSERT_EQ(world.particles.size(), 2u);
    EXPECT_EQ(world.particles[0].name, "PEExamples/Blood");
    EXPECT_EQ(world.particles[0].position, Ogre::Vector3(41, 42, -43));
    EXPECT_EQ(world.particles[1].name, "talvor/car_damage_fire");
}

TEST_F(Reader, BadDataIsLoggedWithFileAndElement)
{
    // Created before Read, so that it catches what the loader writes. Read returning normally is
    // part of the check: an incomplete element costs only itself, not the mission.
    LogCapture log;
    Read("Tests/reader_4.mis");
    EXPECT_NE(log.Text().find("Mission file Tests/reader_4.mis: \"objective\" without \"triggerStopToRescue\""),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("Mission file Tests/reader_4.mis: \"zombie\" group without \"spread\""), std::string::npos);
}

TEST_F(Reader, WeaponAndTurboPickupsNeedTheirUpgrade)
{
    Read("Tests/pickups_1.mis");
    // SetUp left the levels at 0, so nothing in this file may appear yet.
    EXPECT_TRUE(world.pickups.empty());

    auto& levels = *GetPlayerInfo().upgradeLevels;
    levels.SetWeaponLevel(kUpgradeRockets, 1);
    levels.SetWeaponLevel(kUpgradeMachineGun, 1); // mortar goes by it
    levels.SetWeaponLevel(kUpgradeTurbo, 2);
    // Upgrades count at load time, so the file is read again into an empty world with the levels
    // raised.
    world = FakeWorld();
    Read("Tests/pickups_1.mis");
    std::vector<std::pair<std::string, int>> got;
    for (const auto& p : world.pickups)
        got.push_back({p.kind, p.weaponId});
    // Never "dummy" or a weapon without "type"; no railgun without its level.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"weapon", 13}, {"weapon", 15}, {"turbo", 0}}));
}

TEST_F(Reader, SharedZombieGroupsAppearFromTheirMissionOn)
{
    // Each pair is a mission number and how many groups it gets. The second group has joined by
    // mission 4 and neither has gone by mission 17, so the number in the file is a start, not an
    // exact match.
    for (const auto& [number, expected] : std::vector<std::pair<int, size_t>>{{3, 1}, {4, 2}, {17, 2}})
    {
        world = FakeWorld();
        CMission m("Scripts/Missions/mission_" + std::to_string(number) + ".mis", world, services);
        m.LoadZombieTemplates("Tests/gate.mis");
        EXPECT_EQ(world.spawns.size(), expected) << "mission " << number;
    }
}

TEST_F(Reader, SecondaryObjectiveForms)
{
    struct Case
    {
        const char* file;
        int kind;
        int value; // limit, count or radius; -1 none
    };
    // -1 means that there is no number to compare. A file that yields SUBMISSION_NONE must leave
    // the mission without a secondary objective, not with an empty one.
    const Case cases[] = {
        {"sub-survive_2", SUBMISSION_ALL_PEOPLE_MUST_SURVIVE, -1},
        {"sub-time_2", SUBMISSION_TIME_LIMIT, 90},
        {"sub-timedefault_2", SUBMISSION_TIME_LIMIT, 60},
        {"sub-timemissing_2", SUBMISSION_NONE, -1},
        {"sub-dog_2", SUBMISSION_ZOMBIE_TYPE_KILLS, 3},
        {"sub-typedefault_2", SUBMISSION_ZOMBIE_TYPE_KILLS, 10},
        {"sub-alltypes_2", SUBMISSION_ZOMBIE_ALL_TYPE_KILLS, -1},
        {"sub-any_2", SUBMISSION_ZOMBIE_ANY_TYPE_KILLS, 20},
        {"sub-near_2", SUBMISSION_ZOMBIE_NEAR_PLACE_KILL, 300},
        {"sub-unknown_2", SUBMISSION_NONE, -1},
        {"sub-second_2", SUBMISSION_ALL_PEOPLE_MUST_SURVIVE, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        world = FakeWorld();
        LogCapture log;
        CMission& m = Read(std::string("Tests/") + c.file + ".mis");
        ISubMission* sub = m.GetSubMission();
        if (c.kind == SUBMISSION_NONE)
        {
            EXPECT_EQ(sub, nullptr);
            continue;
        }
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetKind(), c.kind);
        EXPECT_EQ(sub->GetResult(), 0);
        EXPECT_TRUE(sub->IsActive());
        // The checks below depend on the class: a cast gives null for other kinds, so one loop
        // serves the whole table.
        if (auto* t = dynamic_cast<CSubMissionTimeLimit*>(sub))
        {
            EXPECT_EQ(t->GetLimit(), c.value);
        }
        if (auto* k = dynamic_cast<CSubMissionZombieTypeKills*>(sub))
        {
            EXPECT_EQ(k->GetCount(), c.value);
            // Only the dog file asks for type 3; the other one counts type 0, the normal zombie.
            EXPECT_EQ(k->GetZombieType(), std::string(c.file) == "sub-dog_2" ? 3 : 0);
        }
        if (auto* a = dynamic_cast<CSubMissionZombieAnyTypeKills*>(sub))
        {
            EXPECT_EQ(a->GetCount(), c.value);
        }
        // This kind brings its own zone and zombies into the world, so both are checked besides
        // the objective, and the zone it holds must be the very one the world made.
        if (c.kind == SUBMISSION_ZOMBIE_NEAR_PLACE_KILL)
        {
            ASSERT_EQ(world.zones.size(), 1u);
            EXPECT_EQ(world.zones[0]->radius, c.value);
            EXPECT_EQ(world.zones[0]->z, -60);
            EXPECT_EQ(static_cast<CSubMissionZombieNearPlaceKill*>(sub)->GetZone(), world.zones[0].get());
            ASSERT_EQ(world.spawns.size(), 1u);
            EXPECT_EQ(world.spawns[0].count, 7);
        }
    }
    // The captures of the loop ended with their cases, so the file is read once more to look at
    // its message.
    world = FakeWorld();
    LogCapture log;
    Read("Tests/sub-timemissing_2.mis");
    EXPECT_NE(log.Text().find("Tests/sub-timemissing_2.mis: \"subObjective\" of type \"timeLimit\" without \"time\""),
              std::string::npos)
        << log.Text();
}

TEST_F(Reader, WithoutASafeHouseTheMissionIsEmpty)
{
    // The safe house comes first: without it the loader places nothing more and raises no error.
    CMission& m = Read("Tests/empty_3.mis");
    EXPECT_TRUE(world.carSpawns.empty());
    EXPECT_TRUE(world.spawns.empty());
    EXPECT_TRUE(m.GetObjectives().empty());
}

TEST_F(Reader, MissingOrBrokenFilesNameTheFile)
{
    // One is absent and one malformed. The base exception type is caught because the two may fail
    // in different places.
    for (const char* file : {"Tests/missing_3.mis", "Tests/broken_3.mis"})
    {
        try
        {
            Read(file);
            ADD_FAILURE() << file << " was read";
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(e.getDescription().find(file), std::string::npos) << e.getDescription();
        }
    }
}

TEST_F(Reader, NumbersOutsideTheirKindsLimitsAreRefusedWithFileAndElement)
{
    // -2147483648 has no positive counterpart in an int, so the limit must be tested before y is
    // negated into z. nan compares false with any bound, so a test for too small or too large
    // alone would let it pass.
    const std::pair<const char*, const char*> table[] = {
        {"Tests/hostile-count_1.mis", "\"zombie\" attribute \"count\" value \"20000000\" is outside 0..1000"},
        {"Tests/hostile-coordinate_1.mis",
         "\"triggerSaveHouse\" attribute \"y\" value \"-2147483648\" is outside -100000..100000"},
        {"Tests/hostile-civilians_1.mis",
         "\"civilians\" attribute \"civiliansToRescue\" value \"2147483647\" is outside 0..100"},
        {"Tests/hostile-rotation_1.mis", "\"triggerSaveHouse\" attribute \"rotw\" value \"nan\" is outside"},
    };
    for (const auto& [file, problem] : table)
    {
        // Fresh for each file, because the last check asks that this file spawned nothing before
        // it was refused.
        world = FakeWorld();
        try
        {
            Read(file);
            ADD_FAILURE() << file << " was read";
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_NE(e.getDescription().find(std::string("Mission file ") + file + ": " + problem), std::string::npos)
                << e.getDescription();
        }
        EXPECT_TRUE(world.spawns.empty()) << file;
    }
}

TEST_F(Reader, FinalMissionNeedsItsFinishAndReadsNoObjectives)
{
    Start("Tests/final_17.mis", true);
    auto& last = static_cast<CLastMission&>(*mission);
    ASSERT_EQ(world.finishes.size(), 1u);
    EXPECT_EQ(last.GetGameFinishTrigger(), world.finishes[0].get());
    EXPECT_EQ(world.finishes[0]->z, -6000);
    EXPECT_EQ(world.finishes[0]->shapes.size(), 1u);
    // The final mission is won at the finish, so objectives are not read and no rescue triggers
    // exist.
    EXPECT_TRUE(last.GetObjectives().empty());
    EXPECT_TRUE(world.rescues.empty());
    EXPECT_EQ(world.carSpawns.size(), 1u);
    EXPECT_TRUE(last.IsDoublePoints());
    EXPECT_FALSE(CMission("Tests/final_2.mis", world, services).IsDoublePoints());

    world = FakeWorld();
    // Built by hand because Read creates a plain CMission.
    mission.reset(new CLastMission("Tests/nofinish_17.mis", world, services));
    mission->LoadMissionFile("Tests/nofinish_17.mis");
    // The house is placed but neither car nor zombies: the finish is looked for after the base and
    // ends the loading when absent.
    EXPECT_EQ(world.safeHouses.size(), 1u);
    EXPECT_TRUE(world.carSpawns.empty());
    EXPECT_TRUE(world.spawns.empty());
}

// Every shipped mission reads: a safe house, a car, rescue objectives with
// hideouts (the final one: a finish), and the shared files.
TEST_F(Reader, ShippedMissionsLoad)
{
    auto& levels = *GetPlayerInfo().upgradeLevels;
    // With upgrades at 1, pickups that depend on them are loaded and checked too.
    for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
        levels.SetWeaponLevel(kind, 1);
    int previousSurvivors = 0;
    for (int number = 1; number <= 17; ++number)
    {
        SCOPED_TRACE(number);
        world = FakeWorld();
        LogCapture log;
        // CreateMission loads the mission itself: the world is filled without a call to Init here.
        mission.reset(CreateMission(number, world, services));
        EXPECT_EQ(mission->GetMissionNumber(), number);
        EXPECT_EQ(world.carSpawns.size(), 1u);
        EXPECT_EQ(world.otherHideoutsFor, (std::vector<int>{number}));
        // The loader's complaints begin with these words, so their absence means that it had none
        // about this mission.
        EXPECT_EQ(log.Text().find("Mission file"), std::string::npos) << log.Text();
        EXPECT_FALSE(world.spawns.empty());
        EXPECT_FALSE(world.pickups.empty());
        // Mission 17 has a finish in place of objectives and leaves before the survivor checks.
        if (number == 17)
        {
            EXPECT_NE(dynamic_cast<CLastMission*>(mission.get()), nullptr);
            EXPECT_EQ(world.finishes.size(), 1u);
            continue;
        }
        ASSERT_FALSE(mission->GetObjectives().empty());
        for (const auto& o : mission->GetObjectives())
            EXPECT_NE(o->rescueTrigger->GetHideout(), nullptr);
        // The story asks for more survivors as it goes on.
        EXPECT_GE(mission->GetCiviliansToRescue(), previousSurvivors);
        // Equal counts pass; only a drop from one mission to the next fails.
        previousSurvivors = mission->GetCiviliansToRescue();
        if (number >= 3)
        {
            EXPECT_NE(mission->GetSubMission(), nullptr);
        }
    }
}
} // namespace
