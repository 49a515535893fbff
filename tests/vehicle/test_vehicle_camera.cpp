/*
 * Drives the vehicle camera with made-up car states, settings kept in memory and a clock moved by
 * hand, then checks its zooms, eye position, look target and yaw. A test builds a camera on the
 * fake settings, calls Step once per 1/30 s with a car view and turn input, and reads the result
 * back. The ahead zoom depends on clock time as well as on dt, so its tests also advance the
 * clock.
 */
#include "GameEngine/GameClock.h"
#include "GameEngine/Vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace
{
struct FakeSettings
{
    std::map<std::string, std::string> values;
    int saves = 0;
    // The callbacks capture this, so the FakeSettings must stay in place and outlive the camera
    // that holds them.
    CameraSettingsAccess Access()
    {
        CameraSettingsAccess a;
        a.get = [this](const std::string& k, const std::string& d) {
            auto it = values.find(k);
            return it == values.end() ? d : it->second;
        };
        a.set = [this](const std::string& k, const std::string& v) { values[k] = v; };
        // Nothing is stored here; the count lets a test see that the camera asked for a save.
        a.save = [this] { ++saves; };
        return a;
    }
};

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override { clock.Install(); }
    // The global clock must be reset before the fixture, which owns the manual one, is destroyed.
    void TearDown() override { VX::SetClock({}); }

    CVehicleCamera::CarView Car(Ogre::Vector3 velocity, Ogre::Vector3 axis = Ogre::Vector3::UNIT_X,
                                bool handbrake = false)
    {
        CVehicleCamera::CarView v;
        // Away from the origin and with x different from z, so a view that ignores the car's place
        // or swaps the axes fails.
        v.position = Ogre::Vector3(1000, 0, 2000);
        v.velocity = velocity;
        v.forwardAxis = axis;
        v.handbrake = handbrake;
        return v;
    }

    VX::ManualClock clock;
    FakeSettings settings;
    const float dt = 1.0f / 30;
};
} // namespace

TEST_F(CameraTest, SettingsAreClampedAndWrittenBack)
{
    struct Case { const char* type; const char* sens; int mode; float sensitivity; const char* typeText; };
    // The mode is clamped to 0..2 and the sensitivity to 0.1..1. Text that is no finite number
    // gives the defaults 0 and 0.5 instead of a limit, so "-inf" becomes 0.5 and not 0.1.
    const Case cases[] = {
        {"5", "0.05", 2, 0.1f, "2"},
        {"-3", "3", 0, 1.0f, "0"},
        {"1", "0.5f", 1, 0.5f, "1"},
        {"junk", "junk", 0, 0.5f, "0"},
        {"1", "nan", 1, 0.5f, "1"},
        {"1", "-inf", 1, 0.5f, "1"},
    };
    for (const Case& c : cases)
    {
        FakeSettings s;
        s.values["Camera type"] = c.type;
        s.values["Camera sensitivity"] = c.sens;
        CVehicleCamera cam(s.Access());
        EXPECT_EQ(cam.GetCameraType(), c.mode) << c.type;
        EXPECT_FLOAT_EQ(cam.GetSensitivity(), c.sensitivity) << c.sens;
        EXPECT_EQ(s.values["Camera type"], c.typeText);
        EXPECT_FLOAT_EQ(std::stof(s.values["Camera sensitivity"]), c.sensitivity);
        // The constructor alone must have saved the corrected values, as no setter has been called
        // yet.
        EXPECT_GE(s.saves, 2);
    }
    FakeSettings fresh;
    CVehicleCamera cam(fresh.Access());
    EXPECT_EQ(cam.GetCameraType(), 0);
    EXPECT_FLOAT_EQ(cam.GetSensitivity(), 0.5f);
    cam.SetCameraType(7);
    EXPECT_EQ(fresh.values["Camera type"], "2");
}

TEST_F(CameraTest, AheadZoomEasesUpWhileAcceleratingAndNeverPassesItsLimit)
{
    CVehicleCamera cam(settings.Access());
    float speed = 0;
    float expected = 1;
    bool sawUpper = false;
    // 400 steps are enough for both phases: growth by 1/30 per step takes about 143 steps to pass
    // 110, then the gap to 221 shrinks by 1/30 per step and needs about 139 more to reach the cap
    // of 220.
    for (int step = 0; step < 400; ++step)
    {
        speed += 10; // steady acceleration: always faster than the oldest entry
        cam.Step(dt, Car(Ogre::Vector3(speed, 0, 0)), {});
        // The first step's speed is also the oldest one: not pulling away yet.
        if (step > 0)
            expected = expected < 110 ? expected * (1 + dt) : expected + (221 - expected) * dt;
        expected = std::min(expected, 220.0f);
        ASSERT_NEAR(cam.GetAheadZoom(), expected, 1e-3f) << "step " << step;
        sawUpper |= expected > 110;
        clock.Advance(dt);
    }
    EXPECT_TRUE(sawUpper);
    EXPECT_LE(cam.GetAheadZoom(), 220.0f);
    EXPECT_GT(cam.GetAheadZoom(), 219.0f);
}

TEST_F(CameraTest, AheadZoomHoldsForOneSecondThenShrinks)
{
    CVehicleCamera cam(settings.Access());
    for (int i = 0; i < 60; ++i, clock.Advance(dt))
        cam.Step(dt, Car(Ogre::Vector3(10.0f * i, 0, 0)), {});
    const float held = cam.GetAheadZoom();
    ASSERT_GT(held, 1.5f);
    // Braked to a stop: no longer pulling away.
    const Ogre::Vector3 steady(0, 0, 0);
    // The last accelerating step ran at 59 dt on the clock. These 27 steps end at 87 dt, which is
    // 28/30 s later and still inside the hold.
    for (int i = 0; i < 27; ++i)
    {
        clock.Advance(dt);
        cam.Step(dt, Car(steady), {});
        ASSERT_FLOAT_EQ(cam.GetAheadZoom(), held) << "step " << i;
    }
    // Two more ticks make it 89 dt, exactly 30 dt or one second after the last acceleration, so
    // the zoom must now shrink.
    clock.Advance(2 * dt);
    cam.Step(dt, Car(steady), {});
    EXPECT_LT(cam.GetAheadZoom(), held);
}

TEST_F(CameraTest, HeightZoomRisesWithTheTurboAndFallsAfter)
{
    CVehicleCamera cam(settings.Access());
    CVehicleCamera::CarView v = Car(Ogre::Vector3::ZERO);
    v.thrusters = true;
    // The clock stands still here: the height zoom moves by the dt handed to Step alone. 300 steps
    // are ten seconds.
    for (int i = 0; i < 300; ++i)
        cam.Step(dt, v, {});
    EXPECT_GT(cam.GetHeightZoom(), 140.0f);
    EXPECT_LE(cam.GetHeightZoom(), 150.0f);
    v.thrusters = false;
    for (int i = 0; i < 300; ++i)
        cam.Step(dt, v, {});
    EXPECT_LT(cam.GetHeightZoom(), 2.0f);
    EXPECT_GE(cam.GetHeightZoom(), 1.0f);
}

TEST_F(CameraTest, StaticModeSitsBehindTheCurrentHeading)
{
    CVehicleCamera cam(settings.Access());
    cam.SetCameraType(CVehicleCamera::kStatic);
    const Ogre::Vector3 axis(0, 0, 1);
    cam.Step(dt, Car(Ogre::Vector3::ZERO, axis), {});
    const Ogre::Vector3 eye = cam.GetEyePosition();
    // The side offset of 25 in x and -25 in z is fixed in world axes and does not turn with the
    // car, so here it adds to the 300 behind.
    EXPECT_NEAR(eye.x, 1000 + 25, 1e-3);
    EXPECT_NEAR(eye.z, 2000 - 300 - 25, 1e-3);
    EXPECT_NEAR(eye.y, 600 + cam.GetHeightZoom(), 1e-3);
    EXPECT_NEAR(cam.GetLookTarget().z, 2000 + cam.GetAheadZoom() * 0.75f, 1e-3);
}

TEST_F(CameraTest, SmartModeHoldsTheViewThroughAHandbrakeTurnThenSwingsBack)
{
    CVehicleCamera cam(settings.Access());
    // Lets the view settle behind the car first, so that any later movement comes from the turn.
    for (int i = 0; i < 150; ++i)
        cam.Step(dt, Car(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X), {});
    const Ogre::Vector3 before = cam.GetEyePosition();

    // Handbrake turn: the car spins round while the view stays put.
    for (int i = 0; i < 30; ++i)
    {
        Ogre::Radian a(Ogre::Math::PI * (i + 1) / 30);
        Ogre::Vector3 axis(Ogre::Math::Cos(a), 0, Ogre::Math::Sin(a));
        cam.Step(dt, Car(Ogre::Vector3::ZERO, axis, true), {});
        ASSERT_TRUE(cam.GetEyePosition().positionEquals(before, 1e-3f)) << "step " << i;
    }

    // Released: the view swings round to behind the new heading, not at once.
    const Ogre::Vector3 turned(-1, 0, 0);
    cam.Step(dt, Car(Ogre::Vector3::ZERO, turned), {});
    const Ogre::Vector3 first = cam.GetEyePosition();
    // Jumping straight behind the new heading would move the eye about 600, from 300 on one side
    // of the car to 300 on the other.
    EXPECT_LT(first.distance(before), 100.0f);
    int steps = 1;
    // A zero held heading marks the end of the swing; the step limit keeps a view that never
    // arrives from hanging the test.
    while (cam.GetHeldHeading() != Ogre::Vector3::ZERO && steps < 5000)
    {
        cam.Step(dt, Car(Ogre::Vector3::ZERO, turned), {});
        ++steps;
    }
    EXPECT_GT(steps, 20);
    EXPECT_LT(steps, 5000);
    for (int i = 0; i < 200; ++i)
        cam.Step(dt, Car(Ogre::Vector3::ZERO, turned), {});
    EXPECT_NEAR(cam.GetEyePosition().x, 1000 + 300 + 25, 1.0);
}

TEST_F(CameraTest, MouseModeTurnsWithTheMouseAndThePad)
{
    CVehicleCamera cam(settings.Access());
    cam.SetCameraType(CVehicleCamera::kMouse);
    cam.SetSensitivity(1.0f);
    CVehicleCamera::TurnInput in;
    in.mouseX = 60;
    cam.Step(dt, Car(Ogre::Vector3::ZERO), in);
    // 60 * 1 * (1/30) * 0.05 gives 0.1 radians.
    EXPECT_NEAR(cam.GetYaw(), 60 * 1.0f * dt * 0.05f, 1e-6);
    in.mouseX = 0;
    in.padRight = true;
    in.padRightValue = 1;
    const float before = cam.GetYaw();
    cam.Step(dt, Car(Ogre::Vector3::ZERO), in);
    // The pad turns at 1.5 radians a second whatever the mouse scale, and right on the pad lowers
    // the yaw: 0.1 - 0.05 = 0.05.
    EXPECT_NEAR(cam.GetYaw(), before - dt * 1.5f, 1e-6);
    EXPECT_NEAR(cam.GetLookTarget().x, 1000 + cam.GetAheadZoom() * 0.7f, 1e-3);
    // The car's heading does not turn the camera in this mode.
    const Ogre::Vector3 eye = cam.GetEyePosition();
    in.padRight = false;
    cam.Step(dt, Car(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z), in);
    EXPECT_NEAR(cam.GetEyePosition().x, eye.x, 1e-2);
    EXPECT_NEAR(cam.GetEyePosition().z, eye.z, 1e-2);
}

TEST_F(CameraTest, MouseYawSwingsTheViewFromXTowardsZ)
{
    CVehicleCamera cam(settings.Access());
    cam.SetCameraType(CVehicleCamera::kMouse);
    cam.SetSensitivity(1.0f);
    CVehicleCamera::TurnInput in;
    in.mouseX = 100;
    // Each step adds 100 * (1/30) * 0.05 = 0.167 radians, 6.67 in all. That is past a full turn,
    // about 0.38 beyond it, so the checks hold whether or not the yaw wraps.
    for (int i = 0; i < 40; ++i)
        cam.Step(dt, Car(Ogre::Vector3::ZERO), in);
    const float yaw = cam.GetYaw();
    ASSERT_GT(yaw, 0.1f);
    // Behind the car along d = (cos yaw, sin yaw), with the fixed side offset.
    EXPECT_NEAR(cam.GetEyePosition().x, 1000 - (300 * std::cos(yaw) - 25), 1e-2);
    EXPECT_NEAR(cam.GetEyePosition().z, 2000 - (300 * std::sin(yaw) + 25), 1e-2);
}
