// The weapon files: three levels of seven parameters, read into one record,
// and a clear error for a value that cannot be right.
#include "weapon_env.h"

#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/Vehicle/Weapons.h"

#include <OgreException.h>
#include <Ogre.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// The text is parsed in memory and no file is opened; the path serves only as the name that error
// messages give.
WeaponParams Read(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    WeaponParams params;
    ReadWeaponParams(document, "Scripts/Weapons/test.xml", params);
    return params;
}

// An empty result means that nothing was thrown, and then both searches in the bad-value test
// fail. An exception of another type is not caught here and fails the test as well.
std::string ErrorOf(const std::string& xml)
{
    try
    {
        Read(xml);
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        return e.getDescription();
    }
    return "";
}
} // namespace

TEST(WeaponFile, LevelsInAnyOrderFillTheirColumnAndTheRestStaysZero)
{
    // The levels are out of order, the root has an arbitrary name, and the extra element holds a
    // damage of 999 that must not turn up in any level.
    const WeaponParams p = Read(R"(<anything>
        <level3><damage value="30.5"/><clipSize value="300"/></level3>
        <extra><damage value="999"/></extra>
        <level1><maxSpeed value="2000"/><damage value="10"/><fireFreqInOneSecond value="8.5"/><fov value=""/></level1>
        <level2><range value="40"/><blastRadius/></level2>
      </anything>)");
    using P = WeaponParams;
    EXPECT_EQ(p.Get(P::kMaxSpeed, 0), 2000);
    EXPECT_EQ(p.Get(P::kDamage, 0), 10);
    EXPECT_EQ(p.Get(P::kDamage, 2), 30.5);
    EXPECT_EQ(p.Get(P::kFireFrequency, 0), 8.5);
    EXPECT_EQ(p.Get(P::kClipSize, 2), 300);
    EXPECT_EQ(p.Get(P::kRange, 1), 40);
    // Stored parameter-major: parameter p, level l at 3p + l.
    EXPECT_EQ(p.values[3 * P::kDamage + 2], 30.5);
    // Four ways to have no value: a level without the element, an empty value, an element without
    // the attribute, and a parameter that its level never mentions.
    for (double v : {p.Get(P::kDamage, 1), p.Get(P::kFov, 0), p.Get(P::kBlastRadius, 1), p.Get(P::kMaxSpeed, 2)})
        EXPECT_EQ(v, 0) << "absent or empty values read 0";
}

TEST(WeaponFile, ABadValueNamesTheFileTheLevelAndTheParameter)
{
    struct Case
    {
        const char* xml;
        const char* problem;
    };
    // The numbers meet their checks from both sides. 3000000000 does not fit a 32-bit int and
    // 1e300 is still a finite double, so both must be stopped by the upper limit. A fire rate
    // written as 0 is refused, although a missing one is read as 0 without complaint.
    const Case cases[] = {
        {R"(<w><level2><damage value="ten"/></level2></w>)", "\"level2\" \"damage\" value \"ten\" is not a number"},
        {R"(<w><level1><clipSize value="-5"/></level1></w>)", "\"level1\" \"clipSize\" value \"-5\" is negative"},
        {R"(<w><level3><maxSpeed value="12.5"/></level3></w>)", "\"level3\" \"maxSpeed\" value \"12.5\" is not a whole number"},
        {R"(<w><level1><fireFreqInOneSecond value="3x"/></level1></w>)", "is not a number"},
        {"", "the file has no root element"},
        {R"(<w><level1><clipSize value="3000000000"/></level1></w>)",
         "\"level1\" \"clipSize\" value \"3000000000\" is above 100000"},
        {R"(<w><level2><fireFreqInOneSecond value="0"/></level2></w>)",
         "\"level2\" \"fireFreqInOneSecond\" value \"0\" must be above 0"},
        {R"(<w><level3><fireFreqInOneSecond value="1e300"/></level3></w>)", "is above 1000"},
    };
    for (const Case& c : cases)
    {
        const std::string error = ErrorOf(c.xml);
        // The file name and the problem are searched for separately, so the wording between them
        // may change without breaking the test.
        EXPECT_NE(error.find("Scripts/Weapons/test.xml: "), std::string::npos) << c.xml << " -> " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.xml << " -> " << error;
    }
}

TEST_F(WeaponTest, TheShippedFilesArmEveryWeaponAtEveryLevel)
{
    struct Need
    {
        int id;
        std::vector<WeaponParams::Parameter> parameters;
    };
    using P = WeaponParams;
    // Only the parameters each weapon depends on are listed, as the reader gives 0 for an absent
    // one without an error. The turbo needs nothing but its clip.
    const Need needs[] = {
        {kWeaponMachineGun, {P::kMaxSpeed, P::kDamage, P::kClipSize, P::kFireFrequency}},
        {kWeaponRockets, {P::kMaxSpeed, P::kDamage, P::kClipSize, P::kFireFrequency, P::kBlastRadius}},
        {kWeaponRailgun, {P::kMaxSpeed, P::kDamage, P::kClipSize, P::kFireFrequency, P::kRange}},
        {kWeaponFlamethrower, {P::kDamage, P::kClipSize, P::kFireFrequency, P::kRange, P::kFov}},
        {kWeaponTurbo, {P::kClipSize}},
    };
    for (const Need& n : needs)
    {
        const WeaponParams* params = player.arsenal->GetParams(n.id);
        // Ends the test on a null pointer, which the loop below would otherwise dereference.
        ASSERT_NE(params, nullptr) << n.id;
        for (int level = 0; level < 3; ++level)
            for (P::Parameter p : n.parameters)
                EXPECT_GT(params->Get(p, level), 0) << "weapon " << n.id << " level " << level + 1 << " "
                                                    << P::kElementNames[p];
    }
    EXPECT_EQ(player.arsenal->GetParams(kWeaponMortar), nullptr) << "the mortar has no file";
}

TEST_F(WeaponTest, ABrokenFileStopsTheCheckAndAMissingOneOnlyLeavesItsWeaponEmpty)
{
    EXPECT_NO_THROW(CWeaponArsenal::CheckWeaponFiles()) << "the shipped files";
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vx_weapon_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Scripts/Weapons");
    // The damage element is never closed, so this is not well-formed XML. The second file is
    // well-formed and fails only on its negative clip size.
    std::ofstream(folder / "Scripts/Weapons/not_xml.xml") << "<level1><damage value=\"3\"></level1>";
    std::ofstream(folder / "Scripts/Weapons/bad_value.xml") << "<w><level1><clipSize value=\"-1\"/></level1></w>";
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // The last argument makes the search recursive; without it the files in the subfolder would
    // not be found under their "Scripts/Weapons/" names.
    groups.addResourceLocation(folder.string(), "FileSystem", "WeaponFileTest", true);
    groups.initialiseResourceGroup("WeaponFileTest");
    WeaponParams params;
    EXPECT_THROW(LoadWeaponParams("Scripts/Weapons/not_xml.xml", params), Ogre::Exception);
    EXPECT_THROW(LoadWeaponParams("Scripts/Weapons/bad_value.xml", params), Ogre::InvalidParametersException);
    EXPECT_NO_THROW(LoadWeaponParams("Scripts/Weapons/no_such_weapon.xml", params));
    // The same record went through both refused files and the missing one, and must still hold
    // nothing but zeros.
    for (double v : params.values)
        EXPECT_EQ(v, 0);
    // The resource manager belongs to the engine shared by all tests, so the group must go, or
    // later tests would still have a location whose folder is deleted.
    groups.destroyResourceGroup("WeaponFileTest");
    std::filesystem::remove_all(folder);
}
