// The car engine sound's states, gears and configuration files.
#include "AudioTestEnv.h"

#include "GameEngine/Audio/CarEngineSound.h"
#include "GameEngine/Audio/EngineSoundRegistry.h"
#include "GameEngine/Audio/GameSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using AudioTest::GameAudio;

namespace
{
// A car whose readings are plain fields, so a test can set any combination, even one that driving
// would not produce.
struct FakeCar : IEngineSoundCar
{
    float speed = 0, throttle = 0, longitudinal = 0;
    bool forward = false;
    float GetForwardSpeed() const override { return speed; }
    float GetThrottle() const override { return throttle; }
    bool IsMovingForward() const override { return forward; }
    float GetLongitudinalVelocity() const override { return longitudinal; }
    // Sets both speeds and the direction together and leaves the throttle alone. Zero or a
    // negative value clears the forward flag.
    void Drive(float v)
    {
        speed = longitudinal = v;
        forward = v > 0;
    }
};

const float kStep = 1.0f / 30;

// Steps the machine until t seconds passed.
void Steps(CCarEngineSound& s, float seconds)
{
    // The small margin absorbs rounding in the summed steps: half a second is meant to be 15
    // steps, and a sum just below 0.5 would otherwise add a sixteenth. Times between steps round
    // up, so 0.15 s runs five steps.
    for (float t = 0; t < seconds - 1e-4f; t += kStep)
        s.Update(kStep);
}

// Brings the machine into a state by driving it like a player.
void StartInFirstGear(FakeCar& car, CCarEngineSound& s)
{
    s.Update(kStep);  // Start
    car.throttle = 1;
    s.Update(kStep);  // at rest: event 4 -> Idle
    EXPECT_EQ(s.GetState(), CES_Idle);
    car.Drive(8);
    s.Update(kStep);  // event 1, speed above 6.67 -> FirstGear
    EXPECT_EQ(s.GetState(), CES_FirstGear);
}

TEST(CarEngineSound, DefaultConfigurationHasFourGears)
{
    CarEngineSoundConfig c;
    ASSERT_EQ(c.gears.size(), 4u);
    // The limits have to rise from gear to gear, because the revs are matched against them in
    // order, and they end at 1, the top of the rev scale.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_GT(c.gears[i].maxSpeed, c.gears[i - 1].maxSpeed);
    EXPECT_FLOAT_EQ(c.gears[3].maxSpeed, 1.0f);
}

TEST(CarEngineSound, PullingAwayGoesThroughIdleToFirstGear)
{
    FakeCar car;
    // Reload is not called on this file name, so the machine runs on the default configuration,
    // without recordings and without an audio system. Many tests below do the same.
    CCarEngineSound s(&car, "none.xml");
    s.Update(kStep);
    EXPECT_EQ(s.GetState(), CES_Start);
    car.throttle = 1;
    s.Update(kStep);
    EXPECT_EQ(s.GetState(), CES_Idle);
    // Speed 5 is under the 6.67 needed to leave Idle, so fifteen steps change nothing, while at 7
    // a single step is enough.
    car.Drive(5);  // moving forward, not fast enough
    Steps(s, 0.5f);
    EXPECT_EQ(s.GetState(), CES_Idle);
    car.Drive(7);
    s.Update(kStep);
    EXPECT_EQ(s.GetState(), CES_FirstGear);
}

struct ReleaseCase
{
    float heldSeconds;
    int expected;
};

class ReleaseInFirstGear : public ::testing::TestWithParam<ReleaseCase>
{
};

// Lifting the throttle soon after entering first gear drops straight back to Idle; after a longer
// time it plays the slow throttle-off state instead.
TEST_P(ReleaseInFirstGear, DependsOnTheTimeInTheGear)
{
    FakeCar car;
    CCarEngineSound s(&car, "none.xml");
    StartInFirstGear(car, s);
    Steps(s, GetParam().heldSeconds);
    car.throttle = 0;
    s.Update(kStep);
    EXPECT_EQ(s.GetState(), GetParam().expected) << "after " << GetParam().heldSeconds << " s";
}

// In steps of 1/30 s these run five steps, about 0.167 s, and eight steps, about 0.267 s, which
// puts them on the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(Times, ReleaseInFirstGear,
                         ::testing::Values(ReleaseCase{0.15f, CES_Idle}, ReleaseCase{0.25f, CES_ThrottleOffSlow}));

TEST(CarEngineSound, TheRecordingsLoopPointMovesUpAGearOrFallsBack)
{
    // At 8 the car is too slow for second gear and falls back to Idle, at 12 it shifts up. The 10
    // used below merely separates the two cases and is not the machine's own limit.
    for (float speed : {8.0f, 12.0f})
    {
        FakeCar car;
        CCarEngineSound s(&car, "none.xml");
        StartInFirstGear(car, s);
        car.Drive(speed);
        Steps(s, 0.5f);
        EXPECT_EQ(s.GetState(), CES_FirstGear) << "input alone does not change gear";
        // Stands in for the callback that arrives when the recording reaches its loop point. Gears
        // change here so that a recording is heard to its end before the next one begins.
        s.OnEngineSoundLoop();
        EXPECT_EQ(s.GetState(), speed > 10 ? CES_SecondGear : CES_Idle) << speed;
    }
}

// Next states by state and event, the car at rest unless the row says.
struct NextCase
{
    int state;
    // The number the machine derives from the car's input: for instance 4 at rest and 1 when
    // moving forward with the throttle held.
    int event;
    float speed;
    // How long the machine is run before it is asked; 0 uses the shared one.
    float time;
    int expected;
};

TEST(CarEngineSound, NextStateTable)
{
    // Some rows differ in one value to pin a limit: Idle with event 3 goes to reverse at speed -7
    // but stays at -6. The top-speed loop answers event 1 with itself, since there is no higher
    // gear to go to.
    const NextCase rows[] = {
        {CES_Start, 0, 0, 0, CES_Idle},           {CES_Start, 1, 0, 0, CES_FirstGear},
        {CES_Start, 3, 0, 0, CES_ReverseAcc},     {CES_Start, 4, 0, 0, CES_Idle},
        {CES_Idle, 3, -7, 0, CES_ReverseAcc},     {CES_Idle, 3, -6, 0, CES_Idle},
        {CES_FirstGear, 2, 0, 0.15f, CES_ThrottleOffFast}, {CES_FirstGear, 4, 0, 0.05f, CES_Idle},
        {CES_FirstGear, 3, 0, 0, CES_ReverseAcc}, {CES_SecondGear, 1, 0, 0, CES_ThirdGear},
        {CES_SecondGear, 0, 0, 0, CES_ThrottleOffSlow}, {CES_ThirdGear, 1, 0, 0, CES_ThirdGearTopSpeedLoop},
        {CES_ThirdGearTopSpeedLoop, 1, 0, 0, CES_ThirdGearTopSpeedLoop},
        {CES_ThirdGearTopSpeedLoop, 4, 0, 0, CES_ThrottleOffFast}, {CES_ThrottleOffSlow, 0, 0, 0, CES_Idle},
        {CES_ThrottleOffFast, 2, 0, 0, CES_ThrottleOffFast}, {CES_ThrottleOffFast, 3, 0, 0, CES_ReverseAcc},
        {CES_ReverseAcc, 3, 0, 0, CES_ReverseLoop}, {CES_ReverseLoop, 1, 0, 0, CES_SecondGear},
        {CES_ReverseLoop, 0, 0, 0, CES_ThrottleOffSlow},
    };
    FakeCar car;
    CCarEngineSound s(&car, "none.xml");
    s.Update(kStep);
    for (const NextCase& r : rows)
    {
        car.speed = r.speed;
        // The state is made on its own and asked directly, so every row can be tested without
        // driving a machine into that state first. It reads speed and time from the machine passed
        // to it.
        auto state = CCarEngineSound::CreateState(r.state);
        // The state time is read from the machine: run it that long first.
        CCarEngineSound timed(&car, "none.xml");
        // A step of zero length gets the machine going without using up any time, so the loop
        // below supplies the whole of r.time.
        timed.Update(0.0f);
        for (float t = 0; t < r.time; t += 0.01f)
            timed.Update(0.01f);
        EXPECT_EQ(state->NextState(r.time > 0 ? timed : s, r.event), r.expected)
            << CCarEngineSound::StateName(r.state) << " event " << r.event;
    }
}

TEST(CarEngineSound, ThrottleAfterLiftingPicksTheGearOfTheRevs)
{
    FakeCar car;
    CCarEngineSound s(&car, "none.xml");
    // A gear is its upper rev limit and its approach factor. The lookup takes the first gear whose
    // limit is not below the revs: 0.3 still belongs to first gear, 0.55 to second, and 0.95
    // passes 0.9 and lands in the fourth, the top-speed loop.
    s.GetConfig().gears = {{0.3f, 1}, {0.6f, 1}, {0.9f, 1}, {1.0f, 1}};
    struct
    {
        float rev;
        int gear;
    } rows[] = {{0.0f, CES_FirstGear}, {0.3f, CES_FirstGear}, {0.55f, CES_SecondGear},
                {0.9f, CES_ThirdGear}, {0.95f, CES_ThirdGearTopSpeedLoop}};
    for (auto& r : rows)
    {
        // The revs are set directly, and the throttle-off state must then give the same gear as
        // the lookup itself.
        s.SetCrossFade(r.rev);
        EXPECT_EQ(s.GearStateForCrossFade(), r.gear) << r.rev;
        EXPECT_EQ(CCarEngineSound::CreateState(CES_ThrottleOffSlow)->NextState(s, 1), r.gear);
    }
    // 0.9 is above the fourth limit of 0.8 and so falls in the fifth gear, for which the machine
    // has no state.
    s.GetConfig().gears = {{0.2f, 1}, {0.4f, 1}, {0.6f, 1}, {0.8f, 1}, {1.0f, 1}};
    s.SetCrossFade(0.9f);
    EXPECT_EQ(s.GearStateForCrossFade(), CES_Idle) << "a fifth gear idles";
    s.GetConfig().gears = {{0.5f, 1}};
    s.SetCrossFade(0.7f);
    EXPECT_EQ(s.GearStateForCrossFade(), CES_FirstGear) << "revs above every gear: the highest one";
}

TEST(CarEngineSound, GearStatesNeverReadPastTheConfiguredGears)
{
    FakeCar car;
    CCarEngineSound s(&car, "none.xml");
    // With one gear configured, the states for second, third and top speed have no entry of their
    // own and must use the last one there is.
    s.GetConfig().gears = {{1.0f, 0.5f}};  // one gear, as an old default had
    StartInFirstGear(car, s);
    car.Drive(20);
    // Three loop points at speed 20 climb one state at a time, without any Update in between.
    s.OnEngineSoundLoop();  // -> SecondGear
    s.OnEngineSoundLoop();  // -> ThirdGear
    s.OnEngineSoundLoop();  // -> TopSpeedLoop
    ASSERT_EQ(s.GetState(), CES_ThirdGearTopSpeedLoop);
    float before = s.GetCrossFade();
    // The revs grow by time times factor: 0.1 s at 0.5 gives 0.05.
    s.Update(0.1f);
    EXPECT_NEAR(s.GetCrossFade() - before, 0.05f, 1e-4f) << "the top gear uses gear 1's factor";
}

TEST(CarEngineSound, RevsRiseInGearFallOffThrottleAndResetOnReversing)
{
    FakeCar car;
    CCarEngineSound s(&car, "none.xml");
    s.GetConfig().gears = {{0.3f, 0.6f}, {0.6f, 0.4f}, {0.9f, 0.3f}, {1.0f, 0.2f}};
    StartInFirstGear(car, s);
    // The checks compare differences, because the steps that reached first gear may already have
    // raised the revs.
    float r0 = s.GetCrossFade();
    // Half a second at first gear's factor of 0.6 adds 0.3.
    s.Update(0.5f);
    EXPECT_NEAR(s.GetCrossFade() - r0, 0.3f, 1e-4f);
    // Together with the half second above, this keeps the car in gear long enough for the release
    // to lead to ThrottleOffSlow and not to Idle.
    Steps(s, 0.3f);
    car.throttle = 0;
    s.Update(kStep);
    ASSERT_EQ(s.GetState(), CES_ThrottleOffSlow);
    float r1 = s.GetCrossFade();
    // Off the throttle the revs sink slowly, by 0.1 in one second.
    s.Update(1.0f);
    EXPECT_NEAR(r1 - s.GetCrossFade(), 0.1f, 1e-4f);
    // Rolling backwards sets the revs to zero in one step instead of letting them sink.
    car.Drive(-3);  // the car now rolls backwards
    s.Update(kStep);
    EXPECT_FLOAT_EQ(s.GetCrossFade(), 0.0f);
}

TEST(CarEngineSound, EveryCarFileConfiguresFourGearsAndEveryState)
{
    GameAudio env;
    // Follows each car's whole chain: the XML file names a script block for the state, the block
    // names a recording, and the recording opens as a gapless stream. A break at any point would
    // leave that state silent.
    for (const char* car : {"taxi", "sports", "limo", "bus", "ambulance", "police", "supercar"})
    {
        FakeCar fake;
        CCarEngineSound s(&fake, std::string("car_") + car + ".xml");
        ASSERT_TRUE(s.Reload()) << car;
        EXPECT_EQ(s.GetConfig().gears.size(), 4u) << car;
        // Walks the state numbers from Start to ReverseLoop, so these have to stay consecutive,
        // with Start first and ReverseLoop last.
        for (int st = CES_Start; st <= CES_ReverseLoop; ++st)
        {
            std::string block = s.GetSoundForState(st);
            EXPECT_FALSE(block.empty()) << car << " " << CCarEngineSound::StateName(st);
            AudioResource* g = env.Lib().GetGaplessAudioResource(block);
            ASSERT_NE(g, nullptr) << block;
            EXPECT_NE(VX::Sound::SoundManager::Get().GetGaplessStream(g->files.front()), nullptr) << block;
        }
    }
}

TEST(CarEngineSound, BrokenFilesKeepTheDefaultsAndNameTheFault)
{
    CarEngineSoundConfig c;
    std::string error;
    std::vector<std::string> warnings;
    // A wrong root element is an error and fails the parse; the message must name both the file
    // and the element that was expected.
    EXPECT_FALSE(ParseCarEngineSoundConfig("<engine/>", "car_x.xml", c, &error, &warnings));
    EXPECT_NE(error.find("car_x.xml"), std::string::npos);
    EXPECT_NE(error.find("car_engine_audio"), std::string::npos);
    // Faults inside a valid root give warnings and the parse still succeeds. The first gear lacks
    // its factor and the second has a max_speed that is no number, so neither is usable and the
    // four defaults stay. Of the two states one has a sound, hence one entry.
    EXPECT_TRUE(ParseCarEngineSoundConfig(R"(<car_engine_audio>
        <gears><gear max_speed="0.5"/><g max_speed="x" speed_approach_factor="1"/></gears>
        <states><state name="CES_Idle"/><state name="CES_FirstGear" sound="g1"/></states>
      </car_engine_audio>)",
                                          "car_y.xml", c, &error, &warnings));
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("speed_approach_factor"), std::string::npos);
    EXPECT_NE(warnings[1].find("max_speed"), std::string::npos);
    EXPECT_EQ(c.gears.size(), 4u) << "no usable gear: the defaults";
    EXPECT_EQ(c.sounds.size(), 1u);

    // Reload is called without a GameAudio here, so the engine root has to be made first.
    AudioTest::EnsureRoot();
    FakeCar car;
    CCarEngineSound s(&car, "no_such_car.xml");
    EXPECT_FALSE(s.Reload());
    EXPECT_EQ(s.GetConfig().gears.size(), 4u);
    EXPECT_TRUE(s.GetSoundForState(CES_Idle).empty());
}

TEST(CarEngineSound, StatesPlayTheirRecordingOnTheEngineStream)
{
    GameAudio env;
    FakeCar car;
    CCarEngineSound s(&car, "car_sports.xml");
    s.Reload();
    StartInFirstGear(car, s);
    // All states share this one sound object. A change of gear swaps the recording inside it, so
    // the pointer stays valid while GetActiveStream changes.
    VX::Sound::SoundObject* stream = env.Object("carengine_gapless");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_TRUE(stream->IsStreamOpen());
    ASSERT_NE(stream->GetActiveStream(), nullptr);
    EXPECT_EQ(stream->GetActiveStream()->GetFile(), "Sounds/engine_sports_gear1.ogg");
    car.Drive(12);
    // At speed 12 the loop point shifts up, and the stream must switch to the second gear's file
    // within this call.
    s.OnEngineSoundLoop();
    EXPECT_EQ(stream->GetActiveStream()->GetFile(), "Sounds/engine_sports_gear2.ogg");
    PauseEngineSound();
    EXPECT_TRUE(stream->IsPaused());
    ResumeEngineSound();
    EXPECT_TRUE(stream->IsPlaying());
}
} // namespace

namespace
{
// Engine sounds are kept under the address of their car, here a plain int that merely serves as a
// key.
TEST(EngineSoundRegistry, OneEngineSoundPerCarDrivenThroughPlainCalls)
{
    GameAudio env;
    auto view = std::make_unique<FakeCar>();
    // Taken before the view is moved into the registry, which owns it from then on. The pointer
    // must not be used after DestroyEngineSound.
    FakeCar* car = view.get();
    int key = 0;
    VX::Audio::CreateEngineSound(&key, std::move(view), "car_bus.xml");
    VX::Audio::ReloadEngineSound(&key);
    CCarEngineSound* s = VX::Audio::GetEngineSound(&key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSoundForState(CES_Idle), "engine_bus_idle");
    VX::Audio::UpdateEngineSound(&key, kStep);
    car->throttle = 1;
    VX::Audio::UpdateEngineSound(&key, kStep);
    car->Drive(8);
    VX::Audio::UpdateEngineSound(&key, kStep);
    ASSERT_EQ(s->GetState(), CES_FirstGear);
    VX::Audio::EngineSoundsLooped();  // the stream's loop, speed 8: back to idle
    EXPECT_EQ(s->GetState(), CES_Idle);
    VX::Audio::DestroyEngineSound(&key);
    EXPECT_EQ(VX::Audio::GetEngineSound(&key), nullptr);
    VX::Audio::UpdateEngineSound(&key, kStep);  // a gone car is ignored
}
} // namespace

namespace
{
// The real stream: when the first-gear recording reaches its loop point the
// machine moves up a gear (the library's loop callback reaches the car).
TEST(CarEngineSound, TheStreamsLoopPointShiftsUpWhileTheThrottleIsHeld)
{
    GameAudio env;
    FakeCar car;
    CCarEngineSound s(&car, "car_supercar.xml");
    s.Reload();
    // This machine is not in the registry, so the loop callback is connected to it by hand, after
    // GameAudio has reset the hooks.
    VX::Audio::GetAudioHooks().onEngineSoundLoop = [&] { s.OnEngineSoundLoop(); };
    StartInFirstGear(car, s);
    car.Drive(15);
    VX::Sound::SoundObject* stream = env.Object("carengine_gapless");
    ASSERT_NE(stream, nullptr);
    // The recording plays in real time, so the test has to wait for it: at most 150 rounds of 20
    // ms, about 3 s, ending as soon as the state changes.
    for (int i = 0; i < 150 && s.GetState() == CES_FirstGear; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.Update(0.02f);
        // The audio system has to be updated as well as the car for the stream's loop point to be
        // reported.
        env.audio->Update(0.02f, false);
    }
    EXPECT_EQ(s.GetState(), CES_SecondGear);
    EXPECT_EQ(stream->GetActiveStream()->GetFile(), "Sounds/engine_supercar_gear2.ogg");
    EXPECT_TRUE(stream->IsPlaying());
}
} // namespace

namespace
{
// Runs the audio system until the stream has played the given time.
void PlayUntil(GameAudio& env, std::chrono::steady_clock::time_point start, double seconds)
{
    // Measures from the shared start, not from the call, so repeated calls name points on one time
    // line and their overshoots do not add up.
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        env.audio->Update(0.01f, false);
    }
}

// A switch made close to the old recording's loop point: that loop point is
// not the new recording's, which reports only its own.
TEST(CarEngineSound, ASwitchJustBeforeTheLoopPointReportsOnlyTheNewRecordingsLoop)
{
    GameAudio env;
    int loops = 0;
    VX::Audio::GetAudioHooks().onEngineSoundLoop = [&] { ++loops; };
    // Times from here: the first recording would loop at 1.6 s but is replaced at 1.5 s. The new
    // one lasts 1.0 s and so loops near 2.5 s. The check at 2.2 s lies after the old loop point
    // and before the new one, and the check at 3.0 s comes before a second loop at 3.5 s.
    const auto start = std::chrono::steady_clock::now();
    env.Lib().PlayGaplessStream("carengine_gapless", "engine_taxi_gear1", "earsNode", false);  // 1.6 s
    PlayUntil(env, start, 1.5);
    // The feed runs a little ahead of the ear: the first-gear loop point may
    // already have been reported (then it counts here, as it should).
    const int before = loops;
    env.Lib().PlayGaplessStream("carengine_gapless", "engine_taxi_offfast", "earsNode", true);  // 1.0 s
    PlayUntil(env, start, 2.2);
    EXPECT_EQ(loops, before) << "the first-gear recording's loop point came through after the switch";
    PlayUntil(env, start, 3.0);
    EXPECT_EQ(loops, before + 1);
    // The hook refers to the local counter, which is gone by the time env shuts the audio system
    // down, so it is removed while the counter still exists.
    VX::Audio::GetAudioHooks().onEngineSoundLoop = nullptr;
}
} // namespace
