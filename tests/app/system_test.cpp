/*
 * Covers platform and start-up helpers that run without a window: finding the per-user folder,
 * naming crash reports, filling and applying the configuration dialog's options, formatting Ogre's
 * configuration text and locating a skeleton file. The folder tests use the fixture because they
 * depend on environment variables and real directories. The others pass values straight to the
 * functions and compare the results, with an in-memory map in place of the settings file.
 */
#include "GameEngine/Application/MeshSkeletalPathFixer.h"
#include "GameEngine/Application/VorlanxConfig.h"
#include "GameEngine/VXRoot.h"
#include "Platform/System/ConfigDialog.h"
#include "Platform/System/CrashReport.h"
#include "Platform/System/UserDataFolder.h"
#include "user_folder_fixture.h"

#include <OgreException.h>

#include <fstream>

using SystemTest = UserFolderTest;

TEST_F(SystemTest, UserFolderFollowsXdgThenHomeAndFallsBackToTheWorkingFolder)
{
    EXPECT_EQ(GetUserDataFolder(), (m_root / "Vorlanx").string());
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "Vorlanx" / "Save"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (m_root / "home").c_str(), 1);
    // With XDG_DATA_HOME unset the folder moves to .local/share under HOME. Nothing below m_root /
    // "home" exists before this call, so the call itself has to create the whole chain, Save
    // included.
    EXPECT_EQ(GetUserDataFolder(), (m_root / "home/.local/share/Vorlanx").string());
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "home/.local/share/Vorlanx/Save"));

    ::unsetenv("HOME");
    EXPECT_EQ(GetUserDataFolder(), ".");

    std::ofstream(m_root / "file") << "x"; // a file where the folder should go
    ::setenv("XDG_DATA_HOME", (m_root / "file").c_str(), 1);
    EXPECT_EQ(GetUserDataFolder(), ".");
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    // A relative XDG_DATA_HOME is not joined to the working folder. HOME is still unset here, so
    // the fallback is all that remains.
    EXPECT_EQ(GetUserDataFolder(), ".");
}

TEST_F(SystemTest, AFileNamedSaveKeepsTheUserFolderAndIsSaidOnce)
{
    std::filesystem::create_directories(m_root / "Vorlanx");
    std::ofstream(m_root / "Vorlanx" / "Save") << "not a folder";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GetUserDataFolder(), (m_root / "Vorlanx").string());
    // The repeated call must give the same folder without a second report; the find and rfind
    // comparison below checks that.
    EXPECT_EQ(GetUserDataFolder(), (m_root / "Vorlanx").string());
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "'" + (m_root / "Vorlanx" / "Save").string() + "' is not a folder";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
}

TEST(CrashReport, NameCarriesVersionCodeAndUtcTimeWithoutLeadingZeros)
{
    const VX::System::CrashTime t = VX::System::CrashTimeFromEpoch(1263909909); // 2010-01-19 14:05:09 UTC
    EXPECT_EQ(t.year, 2010);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 19);
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 9);
    // The code is printed as an unsigned decimal. 3221225477 does not fit a signed 32-bit integer,
    // so a signed type on the way would change the name.
    EXPECT_EQ(VX::System::CrashReportFileName("/data", "1_0_6", 3221225477u, t),
              "/data/Vorlanx_v1_0_6_3221225477_2010_1_19_T14_5_9.mdmp");
    // 2000 is divisible by 400 and so has a February 29. Midnight prints as T0_0_0, one digit for
    // each part.
    EXPECT_EQ(VX::System::CrashReportFileName(".", "1_0_6", 11, VX::System::CrashTimeFromEpoch(951782400)),
              "./Vorlanx_v1_0_6_11_2000_2_29_T0_0_0.mdmp"); // a leap day
}

namespace
{
// Settings held in a public map, so a test can preset values and compare exactly what was written.
class MapSettings : public VX::ISettingsAccess
{
public:
    std::map<std::string, std::string> values;
    std::string GetSetting(const std::string& k, const std::string& d) const override
    {
        // Uses find because the method is const and a read must not add the key; an extra entry
        // would upset the comparison of the whole map.
        auto it = values.find(k);
        return it == values.end() ? d : it->second;
    }
    void SetSetting(const std::string& k, const std::string& v) override { values[k] = v; }
};

// Makes an option whose choices are its current value and "Other".
Ogre::ConfigOption Option(const std::string& name, const std::string& value, bool immutable = false)
{
    return Ogre::ConfigOption{name, value, {value, "Other"}, immutable};
}
} // namespace

TEST(ConfigDialogOptions, RenderOptionsInOrderWithoutHiddenOnesThenTheGameOptions)
{
    Ogre::ConfigOptionMap render;
    // Of these six options the gamma, floating-point and NVPerfHUD ones must be left out. The
    // other three come back in name order, whatever their order here, and the three game options
    // follow.
    for (const auto& o : {Option("Video Mode", "1024 x 768"), Option("Full Screen", "No"),
                          Option("sRGB Gamma Conversion", "No"), Option("Floating-point mode", "Fastest"),
                          Option("Allow NVPerfHUD", "No"), Option("FSAA", "0", true)})
        render[o.name] = o;
    MapSettings settings;
    // Clouds is the one game option with a stored value, so Bloom and Shadow Type must show their
    // defaults, On and Soft.
    settings.values["Clouds"] = "Off";
    const auto table = VX::BuildDialogOptions(render, settings);
    std::vector<std::string> lines;
    for (const auto& o : table)
        lines.push_back(VX::DialogOptionLine(o));
    EXPECT_EQ(lines, (std::vector<std::string>{"FSAA: 0", "Full Screen: No", "Video Mode: 1024 x 768", "Bloom: On",
                                               "Clouds: Off", "Shadow Type: Soft"}));
    // table[0] is FSAA, the one option built as immutable, so the flag has to survive the copy
    // into the table.
    EXPECT_TRUE(table[0].immutable);
    EXPECT_EQ(table.back().possibleValues, (std::vector<std::string>{"None", "Normal", "Soft"}));
}

TEST(ConfigDialogOptions, OptionsTheRenderSystemRejectsGoToTheSettingsAtOnce)
{
    MapSettings settings;
    std::vector<std::string> taken;
    // Stands in for the render system: it records what it accepts and throws an Ogre exception for
    // the two names it does not know. ApplyDialogOption must catch that and store the pair in the
    // settings instead.
    auto setter = [&](const std::string& name, const std::string& value) {
        if (name == "Bloom" || name == "Shadow Type")
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Option named " + name + " does not exist.", "test");
        taken.push_back(name + "=" + value);
    };
    VX::ApplyDialogOption(setter, settings, "Full Screen", "No");
    VX::ApplyDialogOption(setter, settings, "Bloom", "Off");
    VX::ApplyDialogOption(setter, settings, "Shadow Type", "Normal");
    EXPECT_EQ(taken, (std::vector<std::string>{"Full Screen=No"}));
    // Full Screen was accepted by the setter, so it must not turn up in the settings as well.
    EXPECT_EQ(settings.values, (std::map<std::string, std::string>{{"Bloom", "Off"}, {"Shadow Type", "Normal"}}));
}

TEST(EngineConfig, OgreCfgFormat)
{
    Ogre::ConfigOptionMap gl;
    gl["Video Mode"] = Option("Video Mode", "800 x 600");
    gl["Full Screen"] = Option("Full Screen", "No");
    // The first argument becomes the Render System line, and each entry of the map becomes a
    // section with its options in name order: Full Screen comes before Video Mode although it was
    // added second.
    EXPECT_EQ(VX::Root::FormatConfigText("OpenGL Rendering Subsystem", {{"OpenGL Rendering Subsystem", gl}}),
              "Render System=OpenGL Rendering Subsystem\n"
              "\n[OpenGL Rendering Subsystem]\nFull Screen=No\nVideo Mode=800 x 600\n");
    // With no system chosen and no sections the first line is still written, with nothing after
    // the equals sign.
    EXPECT_EQ(VX::Root::FormatConfigText("", {}), "Render System=\n");
}

TEST(MeshSkeletalPathFixer, LooksTheSkeletonUpBesideItsMesh)
{
    // The folder part of the mesh name is put in front of the skeleton name. A mesh name without a
    // slash has no folder, so the skeleton name stays as it is.
    EXPECT_EQ(VX::MeshSkeletalPathFixer::FixedSkeletonName("Meshes/Zombies/zombie.mesh", "zombie.skeleton"),
              "Meshes/Zombies/zombie.skeleton");
    EXPECT_EQ(VX::MeshSkeletalPathFixer::FixedSkeletonName("car.mesh", "car.skeleton"), "car.skeleton");
}
