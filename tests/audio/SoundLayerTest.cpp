// The sound layer itself: the source pool and priorities, temporary objects.
#include "AudioTestEnv.h"
#include "Platform/Sound/OggDecoder.h"

#include <gtest/gtest.h>

using VX::Sound::SoundManager;
using VX::Sound::SoundObject;

namespace
{
TEST(SoundLayer, ABusyPoolGivesWayToHigherPriorities)
{
    // Without the scripts, so the sounds made here are the ones that compete for sources.
    AudioTest::GameAudio env(false);
    SoundManager& mgr = SoundManager::Get();
    ASSERT_EQ(mgr.GetSourceCount(), 100);
    std::vector<SoundObject*> low;
    // Takes every source in the pool. The sounds loop, so none of them ends and frees its source
    // while the test runs.
    for (int i = 0; i < 100; ++i)
    {
        SoundObject* s = mgr.CreateSound("loop" + std::to_string(i), "Sounds/car_nitro_loop.ogg", false, true);
        ASSERT_NE(s, nullptr);
        s->SetPriority(100);
        s->Play();
        ASSERT_TRUE(s->IsPlaying()) << i;
        low.push_back(s);
    }
    SoundObject* quiet = mgr.CreateSound("quiet", "Sounds/car_nitro_loop.ogg", false, true);
    quiet->SetPriority(50);
    // With the pool full, Play fails quietly: the object exists but gets no source, since none of
    // the others has a lower priority than 50.
    quiet->Play();
    EXPECT_FALSE(quiet->IsPlaying()) << "no source for a lower priority";
    SoundObject* music = mgr.CreateSound("music", "Sounds/music_menu_1.ogg", true, true);
    music->SetPriority(200);
    music->Play();
    EXPECT_TRUE(music->IsPlaying()) << "a higher priority takes a source";
    int stillPlaying = 0;
    // One of the hundred had to give up its source to the music, which leaves 99.
    for (SoundObject* s : low)
        stillPlaying += s->IsPlaying();
    EXPECT_EQ(stillPlaying, 99);
    // The pointers collected above are invalid from here on.
    mgr.DestroyAllSounds();
    EXPECT_TRUE(mgr.GetSoundNames().empty());
}

TEST(SoundLayer, MissingOrBrokenFilesMakeNoObject)
{
    AudioTest::GameAudio env(false);
    AudioTest::LogCapture log;
    SoundManager& mgr = SoundManager::Get();
    EXPECT_EQ(mgr.CreateSound("a", "Sounds/no_such.ogg", false, false), nullptr);
    // This file exists but is XML, so it fails in decoding and not in finding.
    EXPECT_EQ(mgr.CreateSound("b", std::string(VX_MEDIA_DIR) + "/Scripts/Audio/car_taxi.xml", true, false), nullptr);
    // Checked before the duplicate name below, so the count covers just the two bad files.
    EXPECT_EQ(log.CountContaining("Sound: cannot create"), 2);
    ASSERT_NE(mgr.CreateSound("c", "Sounds/car_crash.ogg", false, false), nullptr);
    // The refused second call returns null and does not hand back the existing sound.
    EXPECT_EQ(mgr.CreateSound("c", "Sounds/car_crash.ogg", false, false), nullptr) << "names are unique";
    EXPECT_FALSE(mgr.OpenGaplessFile("Sounds/no_such.ogg"));
    EXPECT_EQ(mgr.GetGaplessStream("Sounds/no_such.ogg"), nullptr);
}
} // namespace

// Findings of the Ogg fuzz target: libvorbisfile leaked what it had read of
// these before failing. They are refused before it sees them; the shipped
// sounds still open.
TEST(OggDecoder, DamagedAndChainedFilesAreRefusedAndShippedOnesOpen)
{
    const std::string kept = std::string(VX_SOURCE_DIR) + "/tests/fuzz/regressions/ogg/";
    for (const char* name : {"failed-open-leak.ogg", "chained-bad-link-leak.ogg"})
    {
        // A new decoder for each file, so one failed open cannot influence the next.
        VX::Sound::OggDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.Open(kept + name, &error)) << name;
        // The message starts with the full path, so a log line alone tells which file was refused.
        EXPECT_EQ(error, kept + name + " is not an Ogg Vorbis file");
    }
    VX::Sound::OggDecoder decoder;
    std::string error;
    // Stops the test on failure, because reading from a decoder that did not open would prove
    // nothing.
    ASSERT_TRUE(decoder.Open(std::string(VX_CONTENT_DIR) + "/Sounds/car_crash.ogg", &error)) << error;
    EXPECT_GT(decoder.ReadAll().size(), 0u);
}
