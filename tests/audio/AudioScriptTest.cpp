// The "audio" and "gapless_audio" script blocks.
#include "AudioTestEnv.h"

#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/VorlanxConfig.h"
#include "GameEngine/Audio/AudioScriptTranslator.h"

#include <OgreScriptCompiler.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using AudioTest::CompileAudioScript;
using AudioTest::GameAudio;

namespace
{
struct TruthCase
{
    const char* value;
    bool expected;
};

// Runs the same check for each spelling in the Values list below.
class LoopingTruth : public ::testing::TestWithParam<TruthCase>
{
};

TEST_P(LoopingTruth, ReadsTheTruthRule)
{
    GameAudio env(false);
    // The value is written to both looping and streaming, so each case shows that the two
    // properties follow the same rule.
    CompileAudioScript(std::string("audio T\n{\n audio_file a.ogg\n looping ") + GetParam().value +
                       "\n streaming " + GetParam().value + "\n}\n");
    AudioResource* res = env.Lib().FindAudioResourceByName("T");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->looping, GetParam().expected);
    EXPECT_EQ(res->streaming, GetParam().expected);
}

// Only certain spellings count as true. yes, YES, Yes and 1 are accepted, but the match does not
// simply ignore case, since yEs is false, and the word true is false as well.
INSTANTIATE_TEST_SUITE_P(Values, LoopingTruth,
                         ::testing::Values(TruthCase{"yes", true}, TruthCase{"YES", true}, TruthCase{"Yes", true},
                                           TruthCase{"1", true}, TruthCase{"no", false}, TruthCase{"0", false},
                                           TruthCase{"true", false}, TruthCase{"yEs", false}));

TEST(AudioScript, FilesGainAndRandomFile)
{
    GameAudio env(false);
    CompileAudioScript(R"(
audio Car/crash
{
    audio_file crash_a.ogg
    audio_file crash_b.ogg
    audio_file crash_a.ogg
    gain 0.25
    some_other_property 3
    other_block { audio_file ignored.ogg }
}
audio Zombie/moan
{
    random_file
    {
        first moan1.ogg
        second moan2.ogg
        whatever moan3.ogg
    }
}
gapless_audio engine_idle
{
    audio_file idle.ogg
}
)");
    AudioResource* crash = env.Lib().FindAudioResourceByName("Car/crash");
    ASSERT_NE(crash, nullptr);
    // crash_a.ogg is listed twice but kept once, at its first place. The unknown property and the
    // unknown nested block are passed over without ending the block: ignored.ogg is not added, and
    // the gain is still read.
    EXPECT_EQ(crash->files, (std::vector<std::string>{"crash_a.ogg", "crash_b.ogg"}));
    EXPECT_FLOAT_EQ(crash->gain, 0.25f);
    EXPECT_FALSE(crash->looping);
    AudioResource* moan = env.Lib().FindAudioResourceByName("Zombie/moan");
    ASSERT_NE(moan, nullptr);
    // Inside random_file the first word of a line is free text; the second is the file, and the
    // files keep their order.
    EXPECT_EQ(moan->files, (std::vector<std::string>{"moan1.ogg", "moan2.ogg", "moan3.ogg"}));
    AudioResource* idle = env.Lib().GetGaplessAudioResource("engine_idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->looping);  // gapless blocks loop unless told otherwise
    // Gapless blocks are kept apart from the plain ones, so the ordinary lookup must not find this
    // name.
    EXPECT_EQ(env.Lib().FindAudioResourceByName("engine_idle"), nullptr);
}

TEST(AudioScript, BlocksWithoutNameOrFileAreDroppedAndLaterBlocksReplace)
{
    GameAudio env(false);
    CompileAudioScript(R"(
audio Keep
{
    audio_file first.ogg
    gain 0.5
}
audio Keep { audio_file second.ogg }
audio NoFile { gain 0.3 }
audio { audio_file nameless.ogg }
gapless_audio Empty { looping yes }
)");
    AudioResource* keep = env.Lib().FindAudioResourceByName("Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->files, (std::vector<std::string>{"second.ogg"}));
    // The later block replaces the earlier one as a whole. Merging them would have kept the gain
    // of 0.5, but it is back at the default of 1.
    EXPECT_FLOAT_EQ(keep->gain, 1.0f);
    EXPECT_EQ(env.Lib().FindAudioResourceByName("NoFile"), nullptr);
    EXPECT_EQ(env.Lib().FindAudioResourceByName(""), nullptr);
    EXPECT_EQ(env.Lib().GetGaplessAudioResource("Empty"), nullptr);
    // Keep is the one block left: NoFile has no file and the other audio block has no name, so
    // neither is stored.
    EXPECT_EQ(env.Lib().GetAudioResources().size(), 1u);
}

TEST(AudioScript, AGainThatIsNoNumberIsReportedToTheCompiler)
{
    GameAudio env(false);
    std::vector<std::pair<int, int>> errors;
    CompileAudioScript("audio A\n{\n    audio_file ok.ogg\n    gain loud\n    looping yes\n}\n", &errors);
    EXPECT_EQ(errors, (std::vector<std::pair<int, int>>{{7, 4}}));  // invalid parameters, at its line
    AudioResource* res = env.Lib().FindAudioResourceByName("A");
    ASSERT_NE(res, nullptr);
    // The bad gain leaves the default in place and does not end the block, since looping on the
    // line after it is still read.
    EXPECT_FLOAT_EQ(res->gain, 1.0f);
    EXPECT_TRUE(res->looping);
}

TEST(AudioScript, TranslatorManagerAnswersOnlyItsTwoBlockTypes)
{
    CAudioScriptTranslatorManager mgr;
    // Builds a bare object node with just its class set, which is what the manager chooses by. The
    // shared pointer takes ownership of the raw node.
    auto object = [](const char* cls) {
        auto* o = new Ogre::ObjectAbstractNode(nullptr);
        o->cls = cls;
        return Ogre::AbstractNodePtr(o);
    };
    EXPECT_NE(mgr.getTranslator(object("audio")), nullptr);
    EXPECT_NE(mgr.getTranslator(object("gapless_audio")), nullptr);
    EXPECT_NE(mgr.getTranslator(object("audio")), mgr.getTranslator(object("gapless_audio")));
    EXPECT_EQ(mgr.getTranslator(object("material")), nullptr);
    // The manager reports 1 although it hands out two different translators, so do not read this
    // count as the number of block types.
    EXPECT_EQ(mgr.getNumTranslators(), 1u);
}

TEST(AudioScript, TheGameScriptsDeclareEveryNamedSound)
{
    AudioTest::EnsureRoot();
    // The capture starts before the environment is built, so errors logged while the game's
    // scripts are compiled are counted.
    AudioTest::LogCapture log;
    GameAudio env;
    EXPECT_EQ(log.CountContaining("Error"), 0) << "the scripts compile cleanly";
    // These names must be found as written, odd spellings included. Changing one only here or only
    // in the scripts makes the lookup below fail.
    std::vector<std::string> names = {
        "Car/damage", "Car/tire_skid", "Car/crash", "Car/crash_small", "Car/scratch", "Car/scratch_small",
        "Car/nitro_loop", "weapon_machinegun", "weapon_rocket_lancher", "weapon_railgun", "weapon_flamethrower",
        "weapon_mortar", "Weapon/empty", "Weapon/rocket_hit", "zombie_normal_male_death", "Zombie/explode",
        "Zombie/attack", "zombie_normal_male_distant_moan", "Pickup/money", "Ui/getOutTheCar", "Pickup/turbo",
        "Pickup/health", "Pickup/railgun", "Pickup/rockets", "Pickup/flamer", "Pickup/machinegun",
        "pickup_default", "pickup_mortar", "Ui/menu_accept", "Ui/menu_highlight", "Ui/menu_not_enough_money",
        "Ui/shop_buy", "Ui/hideoutDestroyed", "Ui/missionFailed", "Ui/missionComplited", "Ui/cityExplosion",
        "Ui/submissionFailed", "Ui/submissionComplited", "Music/menu", "Music/chapter1", "Intro/audio",
        "Outro/audio", "carengine_gapless"};
    for (int n = 1; n <= 10; ++n)
        names.push_back("Ui/comboPayment" + std::to_string(n));
    // The comboX sounds start at 2 and end at 7, unlike the payment sounds, which run from 1 to
    // 10.
    for (int n = 2; n <= 7; ++n)
        names.push_back("Ui/comboX" + std::to_string(n));
    // A broken prop plays "Destructible/" and its mesh's base name.
    std::ifstream descriptions(std::string(VX_MEDIA_DIR) + "/Meshes/City/entities_description.xml");
    std::stringstream text;
    text << descriptions.rdbuf();
    // The text needs a named string that outlives the loop, because the regex iterators point into
    // it.
    const std::string all = text.str();
    // Captures the part of the name after its last slash, so name="City/bench" would give the
    // sound "Destructible/bench". The three attributes must stand next to each other in this
    // order; an entry written differently is passed over.
    const std::regex destroyable("name=\"[^\"]*/([^/\"]+)\" collidable=\"[a-z]+\" destroyable=\"true\"");
    int props = 0;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), destroyable); it != std::sregex_iterator(); ++it, ++props)
        names.push_back("Destructible/" + (*it)[1].str());
    // Without this check, a missing description file or a changed attribute order would add no
    // names, and the test would pass without looking at one prop.
    EXPECT_GE(props, 4) << "the city's breakable props";
    for (const std::string& n : names)
    {
        AudioResource* res = env.Lib().FindAudioResourceByName(n);
        // Has to be an ASSERT, because res is dereferenced on the next line.
        ASSERT_NE(res, nullptr) << n;
        // Each listed file should have produced one sound, so a smaller number means that a file
        // is missing or could not be loaded.
        EXPECT_EQ(res->sounds.size(), res->files.size()) << n << ": a file did not load";
    }
    EXPECT_GE(env.Lib().FindAudioResourceByName("Music/menu")->files.size(), 2u);
    EXPECT_GE(env.Lib().FindAudioResourceByName("Music/chapter1")->files.size(), 2u);
}
} // namespace

// The engine's variable pass crashed on a variable inside an unclosed nested
// block; the game's script listener refuses the script before it.
TEST(AudioScript, AnUnclosedNestedBlockIsRefusedWithFileAndLine)
{
    AudioTest::EnsureRoot();
    AudioTest::LogCapture log;
    VorlanxConfig settings;
    // Made outside the loop because the compilers receive only a raw pointer to it, so it must
    // outlive them.
    const auto listener = VX::Hooks::CreateShaderConfigurator(settings);
    for (const char* text : {"p{a{t $g}", "audio A\n{\n  gain 1\n}\naudio B\n{\n  x{y{t $g}"})
    {
        Ogre::ScriptCompiler compiler;
        compiler.setListener(listener.get());
        compiler.registerCustomWordId("audio");
        EXPECT_FALSE(compiler.compile(text, "hostile.audio", "General")) << text;
    }
    // Each text must be reported exactly once, with the line counted from 1.
    EXPECT_EQ(log.CountContaining("hostile.audio(1): the block opened here is never closed"), 1);
    EXPECT_EQ(log.CountContaining("hostile.audio(6): the block opened here is never closed"), 1);
}
