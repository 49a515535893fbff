// The sound library: play modes, copies of busy sounds, picks, the chapter
// music's restart, logging of missing names, and the closed device.
#include "AudioTestEnv.h"

#include "GameEngine/Audio/AudioLog.h"
#include "GameEngine/Audio/GameSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using AudioTest::GameAudio;
using AudioTest::LogCapture;

namespace
{
struct ModeCase
{
    int mode;
    int playingAfterTwoPlays;  // objects of "Car/crash" and its copies
};

class PlayModes : public ::testing::TestWithParam<ModeCase>
{
};

// Counts by name prefix, so "Car/crash" takes in "Car/crash_2" and later copies as well as the
// original object. A resource whose name merely begins with the same text would be counted too, so
// pass a base that no other sound extends.
int PlayingCopies(GameAudio& env, const std::string& base)
{
    int n = 0;
    for (const std::string& name : VX::Sound::SoundManager::Get().GetSoundNames())
        if (name.compare(0, base.size(), base) == 0 && env.Object(name)->IsPlaying())
            ++n;
    return n;
}

TEST_P(PlayModes, SecondPlayWhileTheFirstSounds)
{
    GameAudio env;
    LogCapture log;
    env.Lib().Play("Car/crash", GetParam().mode, "earsNode");
    // No Update runs between the two calls, so nothing is released in between and the mode alone
    // decides what the second call does.
    env.Lib().Play("Car/crash", GetParam().mode, "earsNode");
    EXPECT_EQ(PlayingCopies(env, "Car/crash"), GetParam().playingAfterTwoPlays);
    // A dropped second play in mode 2 is normal behaviour and must not be reported as a failure.
    EXPECT_EQ(log.CountContaining("can not be played"), 0);
}

// 0: a copy joins; 1: restarted, still one; 2: the second is dropped.
INSTANTIATE_TEST_SUITE_P(Modes, PlayModes, ::testing::Values(ModeCase{0, 2}, ModeCase{1, 1}, ModeCase{2, 1}));

TEST(SoundLibrary, AtMostFourCopiesOfABusySound)
{
    GameAudio env;
    LogCapture log;
    // The first play uses the resource's own object and the next three add copies numbered from 2.
    // The count includes the original, so four plays give a count of 4 and a last name of
    // "Car/crash_4".
    for (int i = 0; i < 4; ++i)
        env.Lib().Play("Car/crash", 0, "earsNode");
    EXPECT_EQ(env.Lib().CountSoundCopies("Car/crash"), 4);
    EXPECT_NE(env.Object("Car/crash_4"), nullptr);
    EXPECT_TRUE(env.Object("Car/crash_4")->IsTemporary());
    EXPECT_EQ(log.Count("Audio resource can not be played (or is already playing): Car/crash"), 0);
    // With four already sounding, the fifth request makes no "_5" object and leaves exactly one
    // log line. The same line was counted as 0 just above, so it can only come from this call.
    env.Lib().Play("Car/crash", 0, "earsNode");
    EXPECT_EQ(env.Object("Car/crash_5"), nullptr);
    EXPECT_EQ(log.Count("Audio resource can not be played (or is already playing): Car/crash"), 1);
    // Copies are not the resource's: stopping it leaves them sounding.
    env.Lib().Stop("Car/crash");
    EXPECT_FALSE(env.Object("Car/crash")->IsPlaying());
    EXPECT_TRUE(env.Object("Car/crash_2")->IsPlaying());
    VX::Sound::SoundManager::Get().StopAllSounds();
    // Stopping a copy does not remove it; the next Update does. A step of 0.0f is enough, because
    // the release depends on the copy having finished and not on time passing.
    env.audio->Update(0.0f, false);
    EXPECT_EQ(env.Object("Car/crash_2"), nullptr) << "a finished copy is released";
}

TEST(SoundLibrary, UniqueNamesCountCopiesInARow)
{
    GameAudio env;
    // The new suffix is the count plus one: three sounds of this name exist, so the next is "_4".
    // An unknown name counts 0 and comes back without a suffix.
    EXPECT_EQ(env.Lib().MakeUniqueSoundName("zombie_normal_male_distant_moan"), "zombie_normal_male_distant_moan_4");
    EXPECT_EQ(env.Lib().CountSoundCopies("zombie_normal_male_distant_moan"), 3);
    EXPECT_EQ(env.Lib().CountSoundCopies("no_such_sound"), 0);
    EXPECT_EQ(env.Lib().MakeUniqueSoundName("no_such_sound"), "no_such_sound");
}

TEST(AudioResourcePick, NeverTheSameTwiceInARow)
{
    // With two objects the rule forces strict alternation, while 3 and 5 leave a real choice at
    // each pick.
    for (int count : {2, 3, 5})
    {
        AudioResource res;
        for (int i = 0; i < count; ++i)
            res.sounds["s" + std::to_string(i)] = "f";
        // A fixed seed repeats the same std::rand sequence on each run, so a failure can be
        // reproduced.
        std::srand(7);
        std::map<std::string, int> seen;
        std::string last;
        for (int i = 0; i < 500; ++i)
        {
            std::string s = res.PickSound();
            // last starts empty, so the first pick also proves that a resource with sounds does
            // not answer an empty name.
            ASSERT_NE(s, last) << count << " objects, pick " << i;
            last = s;
            ++seen[s];
        }
        // Avoiding repeats must not starve an object: after 500 picks each of the names has to
        // have come up.
        EXPECT_EQ(int(seen.size()), count);
    }
    AudioResource one;
    one.sounds["only"] = "f";
    // A single object has no alternative, so here the repeat is allowed. A resource without sounds
    // answers an empty string.
    EXPECT_EQ(one.PickSound(), "only");
    EXPECT_EQ(one.PickSound(), "only");
    EXPECT_EQ(AudioResource().PickSound(), "");
}

TEST(SoundLibrary, ChapterMusicRestartsWithTheOtherPiece)
{
    GameAudio env;
    std::vector<std::string> console;
    VX::Audio::GetAudioHooks().consolePrint = [&](const std::string& l) { console.push_back(l); };
    for (int round = 0; round < 4; ++round)
    {
        // Only the first round starts the music. Each later round goes on from the piece that the
        // previous loop callback left playing, so the switch is tested four times in sequence.
        if (round == 0)
            PlaySound("Music/chapter1", 2, true, 200);
        AudioResource* res = env.Lib().FindAudioResourceByName("Music/chapter1");
        ASSERT_NE(res, nullptr);
        std::string playing;
        for (auto& kv : res->sounds)
            if (env.Object(kv.first)->IsPlaying())
                playing = kv.first;
        ASSERT_FALSE(playing.empty());
        // The callback is called directly instead of waiting for the piece to reach its end.
        env.Lib().CommonLoopCallback(*env.Object(playing));
        int nowPlaying = 0;
        for (auto& kv : res->sounds)
            if (env.Object(kv.first)->IsPlaying())
            {
                ++nowPlaying;
                EXPECT_NE(kv.first, playing) << "round " << round;
                // The files are compared as well as the object names, since two differently named
                // objects could hold the same recording.
                EXPECT_NE(kv.second, res->sounds[playing]);
            }
        EXPECT_EQ(nowPlaying, 1);
        EXPECT_TRUE(env.audio->IsMusicRegistered("Music/chapter1"));
    }
    // One console line for each of the four rounds: the callback prints on every restart, and the
    // first PlaySound prints nothing.
    EXPECT_EQ(console.size(), 4u);
    EXPECT_EQ(console.front(), "Restarting chapter music...");
}

TEST(SoundLibrary, AStreamThatWrapsReachesTheLoopCallback)
{
    GameAudio env(false);
    // The script is compiled before CreateSounds, so that Blip is among the sounds it creates.
    AudioTest::CompileAudioScript("audio Blip\n{\n audio_file Sounds/ui_menu_highlight.ogg\n looping yes\n streaming yes\n}\n");
    env.Lib().CreateSounds();
    LogCapture log;
    env.Lib().Play("Blip", 0, "earsNode");
    // Polls for at most 100 steps of 10 ms, about a second, and stops at the first callback. The
    // stream runs in real time, so the loop has to sleep, and Update gets the same 0.01 s.
    for (int i = 0; i < 100 && log.Count("CommonLoopCallback(Blip)") == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        env.audio->Update(0.01f, false);
    }
    EXPECT_GE(log.Count("CommonLoopCallback(Blip)"), 1);
    EXPECT_TRUE(env.Object("Blip")->IsPlaying());
}

TEST(SoundLibrary, MissingNamesAreLoggedOnceAndNeverThrow)
{
    GameAudio env;
    LogCapture log;
    // Three rounds, yet one line per name is expected below. "No/such" is asked for through both
    // Play and PlaySound, six requests in all, and still gives a single line.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NO_THROW(env.Lib().Play("No/such", 0, "earsNode"));
        EXPECT_NO_THROW(PlaySound("No/such", 2, true, 200));
        EXPECT_EQ(env.Lib().GetAudioResource("No/other"), nullptr);
        EXPECT_NO_THROW(env.Lib().PlayGaplessStream("carengine_gapless", "no_block", "earsNode", true));
    }
    EXPECT_EQ(log.Count("Missing audio resource: No/such"), 1);
    EXPECT_EQ(log.Count("***--- CSoundLibrary::GetAudioResource(No/other) - Unable to find audio resource!"), 1);
    EXPECT_EQ(log.CountContaining("no_block"), 1);
}

TEST(SoundLibrary, PauseAndResumeAResource)
{
    GameAudio env;
    env.Lib().Play("Car/nitro_loop", 0, "earsNode");
    ASSERT_TRUE(env.Object("Car/nitro_loop")->IsPlaying());
    env.Lib().Pause("Car/nitro_loop");
    EXPECT_TRUE(env.Object("Car/nitro_loop")->IsPaused());
    env.Lib().Resume("Car/nitro_loop");
    EXPECT_TRUE(env.Object("Car/nitro_loop")->IsPlaying());
}

TEST(SoundLibrary, VolumeIsTheResourceVolumeTimesGain)
{
    GameAudio env;
    AudioResource* skid = env.Lib().FindAudioResourceByName("Car/tire_skid");
    ASSERT_NE(skid, nullptr);
    // Before any change the object's volume equals the gain, which means the resource's own volume
    // starts at 1.
    EXPECT_FLOAT_EQ(env.Object("Car/tire_skid")->GetVolume(), skid->gain);
    skid->volume = 0.5f;
    // Setting the field alone is not relied on; ApplyVolume carries the product to the object,
    // here half of the gain.
    env.Lib().ApplyVolume(skid);
    EXPECT_FLOAT_EQ(env.Object("Car/tire_skid")->GetVolume(), 0.5f * skid->gain);
    env.Lib().SetPriority(skid, 100);
    EXPECT_EQ(env.Object("Car/tire_skid")->GetPriority(), 100);
}

TEST(SoundLibrary, PositionalSoundsHangOnTheirNode)
{
    GameAudio env;
    // Play is given the node's name and not a pointer, so the node is created under that name
    // first.
    Ogre::SceneNode* zombie = env.scene->getRootSceneNode()->createChildSceneNode("zombie_7");
    env.Lib().Play("Zombie/attack", 0, "zombie_7");
    VX::Sound::SoundObject* s = env.Object("Zombie/attack");
    EXPECT_EQ(s->GetAttachedNode(), zombie);
    EXPECT_FALSE(s->IsRelativeToListener());
    EXPECT_FLOAT_EQ(s->GetMaxDistance(), 130.0f);
    EXPECT_FLOAT_EQ(s->GetReferenceDistance(), 50.0f);
    env.scene->destroySceneNode(zombie);
    EXPECT_EQ(s->GetAttachedNode(), nullptr) << "a destroyed node is let go, not touched";
    // An Update after the node is gone checks that the sound system no longer reaches for it.
    env.audio->Update(0.0f, false);
    // "earsNode" is the contrast to a world node: the sound is placed relative to the listener.
    env.Lib().Play("Car/damage", 0, "earsNode");
    EXPECT_TRUE(env.Object("Car/damage")->IsRelativeToListener());
}

struct FilterCase
{
    std::vector<std::string> args;
    int framesAfter;
    std::string printed;
};

TEST(SoundLibrary, CarEngineSoundFilterCommand)
{
    CSoundLibrary lib;  // device closed: the command still works
    // The cases share one library and run in order, so each starts from the frames the one before
    // left. Setting 64 over 64 prints nothing; 0 disables; 128 after 0 enables. Two arguments or a
    // word that is no number change nothing and report the current 128.
    const FilterCase cases[] = {
        {{}, 64, "Car engine sound filtering: 64 frames"},
        {{"64"}, 64, ""},
        {{"0"}, 0, "Car engine sound filtering is disabled."},
        {{"128"}, 128, "Car engine sound filtering is enabled."},
        {{"1", "2"}, 128, "Car engine sound filtering: 128 frames"},
        {{"many"}, 128, "Car engine sound filtering: 128 frames"},
    };
    for (const FilterCase& c : cases)
    {
        EXPECT_EQ(CarEngineSoundFilterCommand(c.args), c.printed);
        EXPECT_EQ(lib.GetFilterFrames(), c.framesAfter);
    }
}

TEST(SoundLibrary, WithTheDeviceClosedEverythingIsQuiet)
{
    // Only the OGRE root is made, without a GameAudio, so no audio system opens the device for
    // this library.
    AudioTest::EnsureRoot();
    CSoundLibrary lib;
    EXPECT_FALSE(lib.IsDeviceOpen());
    EXPECT_EQ(lib.AddAudioResource("A"), nullptr);
    EXPECT_NO_THROW({
        lib.CreateSounds();
        lib.Play("A", 0, "earsNode");
        lib.Stop("A");
        lib.Pause("A");
        lib.Resume("A");
        lib.PlayGaplessStream("carengine_gapless", "x", "earsNode", true);
        PlaySound("Music/menu", 2, true, 200);
        StopSound("Music/menu");
        PlayUISound("Ui/comboX2");
        PlayPickupSound(15);
        PlayDistantZombieMoan();
        PauseEngineSound();
        ResumeEngineSound();
        lib.DestroyAll();
    });
}

// With no sound device at all (no backend), the audio system reports once
// and every operation does nothing. Runs in a child process so OpenAL sees
// its own driver list.
TEST(NoSoundDevice, OpensNothingLogsOnceAndStaysQuiet)
{
    // The variable tells the two roles apart: without it the test only launches the child and
    // returns, with it the checks below run. The child must have it set, or it would launch
    // children without end.
    if (!std::getenv("VX_AUDIO_NODEVICE_CHILD"))
    {
        char tmpl[] = "/tmp/vx-audio-nodevice-XXXXXX";
        std::string log = std::string(mkdtemp(tmpl) ? tmpl : "/tmp") + "/child.log";
        // getpid() is evaluated here in the parent, so the path under /proc names this same test
        // binary, whatever directory it was started from. The filter makes the child run this one
        // test.
        std::string cmd = "VX_AUDIO_NODEVICE_CHILD=1 ALSOFT_DRIVERS=no_such_driver /proc/" +
                          std::to_string(getpid()) + "/exe --gtest_filter=NoSoundDevice.* > " + log + " 2>&1";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc, 0) << "child failed; see " << log;
        // The directory is kept when the child fails, because the failure message points to the
        // log in it.
        if (rc == 0)
            std::system(("rm -rf " + std::string(tmpl)).c_str());
        return;
    }
    AudioTest::EnsureRoot();
    LogCapture log;
    CAudioSystem audio;
    EXPECT_FALSE(audio.Init());
    CAudioSystem again;  // a second try logs nothing new
    EXPECT_FALSE(again.Init());
    audio.CreateSounds();
    EXPECT_FALSE(audio.AreSoundsCreated());
    PlaySound("Music/menu", 2, true, 200);
    PlaySound("Car/crash", 0, false, 100);
    audio.Update(0.1f, true);
    audio.SetMusicVolume(0.3f);
    // The single line has to cover both failed Init calls and all the calls after them.
    EXPECT_EQ(log.CountContaining("no sound device"), 1);
}
} // namespace
