// Tests that must hear the result: each runs a scenario in a child process
// on OpenAL Soft's wave backend, then measures the recording. A gap shows
// as a run of near-silent samples between the first and the last sound.
#include "AudioTestEnv.h"

#include "GameEngine/Audio/GameSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>

using AudioTest::GameAudio;

namespace
{
void Wait(GameAudio& env, int ms, bool update)
{
    for (int t = 0; t < ms; t += 10)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (update)
            env.audio->Update(0.01f, false);
    }
}

// The scenarios, run inside the child.
void GaplessScenario()
{
    GameAudio env;
    CSoundLibrary& lib = env.Lib();
    lib.PlayGaplessStream("carengine_gapless", "engine_taxi_idle", "earsNode", false);
    Wait(env, 400, true);
    lib.PlayGaplessStream("carengine_gapless", "engine_taxi_gear1", "earsNode", false);  // cut
    Wait(env, 400, true);
    lib.PlayGaplessStream("carengine_gapless", "engine_taxi_gear2", "earsNode", true);  // cross-fade
    Wait(env, 400, true);
}

// The first-gear recording plays to its loop point, where the callback
// moves the stream on to second gear without a cross-fade.
void LoopJoinScenario()
{
    GameAudio env;
    CSoundLibrary& lib = env.Lib();
    VX::Audio::GetAudioHooks().onEngineSoundLoop = [&lib] {
        lib.PlayGaplessStream("carengine_gapless", "engine_taxi_gear2", "earsNode", false);
    };
    lib.PlayGaplessStream("carengine_gapless", "engine_taxi_gear1", "earsNode", false);
    Wait(env, 2200, true);
}

void BlockedStreamScenario()
{
    GameAudio env;
    PlaySound("Music/chapter1", 2, true, 200);
    // The render thread is held (a loading hold): nobody calls Update.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

// The engine stream reaches its loop point while nobody calls Update, so
// its loop callback cannot run.
void BlockedEngineScenario()
{
    GameAudio env;
    VX::Audio::GetAudioHooks().onEngineSoundLoop = [] {};
    env.Lib().PlayGaplessStream("carengine_gapless", "engine_taxi_gear1", "earsNode", false);  // 1.6 s
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
}

struct Recording
{
    int rate = 0;
    std::vector<int16_t> mono;
};

Recording ReadWav(const std::string& path)
{
    Recording r;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 12;
    int channels = 1, bits = 16;
    while (pos + 8 <= all.size())
    {
        std::string id(&all[pos], 4);
        uint32_t size;
        std::memcpy(&size, &all[pos + 4], 4);
        if (id == "fmt ")
        {
            uint16_t ch, bps;
            uint32_t rate;
            std::memcpy(&ch, &all[pos + 10], 2);
            std::memcpy(&rate, &all[pos + 12], 4);
            std::memcpy(&bps, &all[pos + 22], 2);
            channels = ch;
            r.rate = int(rate);
            bits = bps;
        }
        else if (id == "data")
        {
            size_t start = pos + 8;
            size_t frameBytes = size_t(channels) * size_t(bits / 8);
            for (size_t p = start; p + frameBytes <= all.size(); p += frameBytes)
            {
                int16_t v;
                std::memcpy(&v, &all[p], 2);
                r.mono.push_back(v);
            }
            break;
        }
        pos += 8 + size;
    }
    return r;
}

// Seconds between the first and the last audible sample, and the longest
// near-silent run inside them.
void Measure(const Recording& r, double& soundSeconds, double& longestGap)
{
    long first = -1, last = -1;
    for (size_t i = 0; i < r.mono.size(); ++i)
        if (std::abs(r.mono[i]) > 300)
        {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    soundSeconds = first < 0 ? 0 : double(last - first) / r.rate;
    long run = 0, best = 0;
    for (long i = first; first >= 0 && i <= last; ++i)
    {
        run = std::abs(r.mono[size_t(i)]) < 40 ? run + 1 : 0;
        best = std::max(best, run);
    }
    longestGap = double(best) / r.rate;
}

// Runs the scenario in a child on the wave backend; answers the recording.
Recording RecordInChild(const std::string& scenario)
{
    char tmpl[] = "/tmp/vx-audio-wave-XXXXXX";
    std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::string wav = dir + "/" + scenario + ".wav", conf = dir + "/" + scenario + ".conf";
    std::ofstream(conf) << "[general]\nchannels=mono\nsample-type=int16\nfrequency=22050\n[wave]\nfile=" << wav
                        << "\n";
    std::remove(wav.c_str());
    std::string cmd = "VX_AUDIO_WAVE_SCENARIO=" + scenario + " ALSOFT_DRIVERS=wave ALSOFT_CONF=" + conf + " /proc/" +
                      std::to_string(getpid()) + "/exe --gtest_also_run_disabled_tests --gtest_filter=WaveRecording.DISABLED_Child > " + dir + "/" +
                      scenario + ".log 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "child failed: " << dir << "/" << scenario << ".log";
    Recording r = ReadWav(wav);
    if (!::testing::Test::HasFailure())
        std::system(("rm -rf " + dir).c_str());
    return r;
}

// Disabled so ctest does not list it; the recording tests run it.
TEST(WaveRecording, DISABLED_Child)
{
    const char* s = std::getenv("VX_AUDIO_WAVE_SCENARIO");
    if (!s)
        GTEST_SKIP() << "runs only as the child of the recording tests";
    if (std::string(s) == "gapless")
        GaplessScenario();
    else if (std::string(s) == "loopjoin")
        LoopJoinScenario();
    else if (std::string(s) == "blocked")
        BlockedStreamScenario();
    else if (std::string(s) == "blockedengine")
        BlockedEngineScenario();
}

TEST(WaveRecording, GaplessSwitchesWithAndWithoutCrossFadeLeaveNoGap)
{
    Recording r = RecordInChild("gapless");
    ASSERT_GT(r.rate, 0);
    double seconds = 0, gap = 0;
    Measure(r, seconds, gap);
    EXPECT_GT(seconds, 1.0) << "the engine played through both switches";
    EXPECT_LT(gap, 0.005) << "a silent run of " << gap << " s";
}

TEST(WaveRecording, StreamsKeepPlayingWhileTheRenderThreadIsHeld)
{
    Recording r = RecordInChild("blocked");
    ASSERT_GT(r.rate, 0);
    double seconds = 0, gap = 0;
    Measure(r, seconds, gap);
    EXPECT_GT(seconds, 1.2) << "the music went on without Update";
    EXPECT_LT(gap, 0.02) << "a silent run of " << gap << " s";
    // The engine stream waits at its loop point for the callback only while
    // its queue lasts, then starts the recording over.
    r = RecordInChild("blockedengine");
    ASSERT_GT(r.rate, 0);
    Measure(r, seconds, gap);
    EXPECT_GT(seconds, 2.2) << "the engine went on past its loop point without Update";
    EXPECT_LT(gap, 0.02) << "a silent run of " << gap << " s at the engine's loop point";
}
} // namespace

namespace
{
// Normalised correlation of n samples of a from i with b from j.
double Correlation(const std::vector<int16_t>& a, size_t i, const std::vector<int16_t>& b, size_t j, size_t n)
{
    double ab = 0, aa = 0, bb = 0;
    for (size_t k = 0; k < n && i + k < a.size() && j + k < b.size(); ++k)
    {
        ab += double(a[i + k]) * b[j + k];
        aa += double(a[i + k]) * a[i + k];
        bb += double(b[j + k]) * b[j + k];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The recording that follows the loop point is the next one from its
// start: the old one does not start over while the callback is on its way.
TEST(WaveRecording, ARecordingChosenAtTheLoopPointJoinsRightThere)
{
    Recording r = RecordInChild("loopjoin");
    ASSERT_GT(r.rate, 0);
    GameAudio env;
    auto& mgr = VX::Sound::SoundManager::Get();
    auto gear1 = mgr.GetGaplessStream("Sounds/engine_taxi_gear1.ogg");
    auto gear2 = mgr.GetGaplessStream("Sounds/engine_taxi_gear2.ogg");
    ASSERT_TRUE(gear1 && gear2);
    ASSERT_EQ(gear1->GetSampleRate(), r.rate);
    // Where the first recording begins in the output.
    size_t first = 0;
    while (first < r.mono.size() && std::abs(r.mono[first]) < 300)
        ++first;
    ASSERT_LT(first, r.mono.size());
    size_t start = 0;
    double best = -1;
    for (size_t o = first > 2000 ? first - 2000 : 0; o <= first + 200; ++o)
    {
        double c = Correlation(r.mono, o, gear1->GetFrames(), 0, 4000);
        if (c > best)
            best = c, start = o;
    }
    ASSERT_GT(best, 0.95) << "the first-gear recording is not in the output";
    const size_t loop = start + gear1->GetFrameCount();
    const size_t n = size_t(r.rate / 10);
    ASSERT_LT(loop + n, r.mono.size());
    EXPECT_GT(Correlation(r.mono, loop, gear2->GetFrames(), 0, n), 0.95) << "second gear does not begin at the loop point";
    EXPECT_LT(Correlation(r.mono, loop, gear1->GetFrames(), 0, n), 0.5) << "first gear started over";
}
} // namespace
