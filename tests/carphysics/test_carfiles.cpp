#include "tests/carphysics/TestCar.h"

#include "GameEngine/CarPhysics/Dampers.h"
#include "GameEngine/CarPhysics/KeyboardCarPhysicsController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct CarKind
{
    const char* name;
    Ogre::Vector3 hull; // length, height, width in world units
};

const CarKind kCars[] = {
    {"taxi", {94, 30, 36}},     {"sports", {88, 25, 37}},    {"limo", {124, 29, 38}},
    {"bus_old", {210, 60, 50}}, {"ambulance", {116, 50, 42}}, {"police", {98, 30, 37}},
    {"supercar", {90, 23, 40}},
};

struct Drive
{
    TestCar t;
    std::shared_ptr<KeyboardCarPhysicsController> controller;

    explicit Drive(const CarKind& kind)
    {
        TiXmlDocument doc = LoadCarDocument(kind.name);
        CarPhysicsBuilder b(nullptr, nullptr, nullptr);
        ReadCarPhysicsBlock(b, doc, std::string(kind.name) + ".xml");
        t = AssembleOnTestBridge(b, kind.hull, 1.0f);
        controller = std::make_shared<KeyboardCarPhysicsController>(
            ReadCarPhysicsControllerBlock(doc, std::string(kind.name) + ".xml"), t.car);
    }
    // One fixed step with the player's input, as the player car runs it.
    void Step(float throttle, float steer, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            controller->SetThrottle(throttle < 0 ? 1 : 0, std::fabs(throttle));
            controller->SetSteering(steer < 0 ? 1 : 0, std::fabs(steer));
            controller->Update(TestCar::DT);
            t.Step();
        }
    }
    float BodySlip() const
    {
        const Ogre::Vector3 v = t.bridge->linearVelocity;
        return std::atan2(v.dotProduct(t.bridge->orientation.zAxis()), v.dotProduct(t.bridge->orientation.xAxis()));
    }
};

// Full throttle on a straight road until the speed no longer grows.
float TopSpeed(Drive& d)
{
    d.Step(1.0f, 0.0f, 30 * 80);
    return d.t.ForwardSpeed();
}

class CarFile : public ::testing::TestWithParam<CarKind>
{
};

} // namespace

TEST_P(CarFile, SettlesAtItsRideHeightWithoutDrifting)
{
    Drive d(GetParam());
    d.Step(0.0f, 0.0f, 30 * 5);
    const Ogre::Vector3 p = d.t.bridge->position;
    auto damper = std::dynamic_pointer_cast<StandardDamper>(d.t.car->GetTires()[0].second);
    ASSERT_TRUE(damper);
    // The frame's origin is on the ground under the car: it rests where the
    // struts are compressed by a quarter of the weight each.
    const float expected =
        damper->L - d.t.bridge->mass * 196.0f / 4.0f / damper->k - damper->GetLocalPosition().y;
    EXPECT_NEAR(p.y, expected, 0.2f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f);
    EXPECT_LT(Ogre::Vector2(p.x, p.z).length(), 0.5f);
    EXPECT_LT(d.t.bridge->linearVelocity.length(), 0.1f);
}

TEST_P(CarFile, ReachesASteadyTopSpeedAndTurnsHardThereWithoutSpinning)
{
    Drive d(GetParam());
    const float before = TopSpeed(d);
    d.Step(1.0f, 0.0f, 30 * 5);
    const float top = d.t.ForwardSpeed();
    EXPECT_NEAR(top, before, 0.01f * top) << "still accelerating";
    EXPECT_LT(std::fabs(d.BodySlip()), 0.01f);
    // The turbo pushes past it, and the car stays straight.
    d.controller->SetTurbo(1.0f);
    d.Step(1.0f, 0.0f, 30 * 10);
    EXPECT_GT(d.t.ForwardSpeed(), 1.1f * top);
    EXPECT_LT(std::fabs(d.BodySlip()), 0.01f);
    d.controller->SetTurbo(0.0f);
    d.Step(1.0f, 0.0f, 30 * 20);

    // Full lock at top speed: the car turns right, stays upright and does
    // not spin.
    float maxSlip = 0.0f;
    for (int i = 0; i < 30 * 4; ++i)
    {
        d.Step(1.0f, 1.0f);
        maxSlip = std::max(maxSlip, std::fabs(d.BodySlip()));
        ASSERT_GT(d.t.bridge->orientation.yAxis().y, std::cos(Ogre::Degree(20).valueRadians()));
    }
    EXPECT_LT(maxSlip, 0.3f);
    EXPECT_LT(d.t.bridge->angularVelocity.y, -0.1f);
    // And the other way round at once.
    for (int i = 0; i < 30 * 4; ++i)
    {
        d.Step(1.0f, -1.0f);
        maxSlip = std::max(maxSlip, std::fabs(d.BodySlip()));
    }
    EXPECT_LT(maxSlip, 0.4f);
    EXPECT_GT(d.t.bridge->angularVelocity.y, 0.1f);
    // Then a full stop.
    d.Step(0.0f, 0.0f, 30);
    int steps = 0;
    while (d.t.bridge->linearVelocity.length() > 5.0f && steps < 30 * 30)
    {
        d.Step(-1.0f, 0.0f);
        ++steps;
    }
    EXPECT_LT(steps, 30 * 12);
    // Held on, the same key drives backwards.
    d.Step(-1.0f, 0.0f, 30 * 5);
    EXPECT_LT(d.t.ForwardSpeed(), -50.0f);
}

TEST_P(CarFile, PullsAgainAtOnceAfterLettingGoAtSpeed)
{
    // Letting go drops the automatic to first gear; the engine must still
    // pull there when the player presses again at speed.
    Drive d(GetParam());
    d.Step(1.0f, 0.0f, 30 * 40);
    d.Step(0.0f, 0.0f, 15);
    const float before = d.t.ForwardSpeed();
    d.Step(1.0f, 0.0f, 15);
    EXPECT_GT(d.t.ForwardSpeed(), before + 2.0f);
}

TEST_P(CarFile, HandbrakeLetsTheTailSlideInATurn)
{
    auto slipWith = [&](float handbrake) {
        Drive d(GetParam());
        d.t.bridge->linearVelocity = Ogre::Vector3(400.0f, 0.0f, 0.0f);
        d.t.SpinWheelsToSpeed();
        d.Step(0.3f, 0.0f, 10);
        d.controller->SetHandbrake(handbrake);
        float slip = 0.0f;
        for (int i = 0; i < 30; ++i)
        {
            d.Step(0.3f, 0.6f);
            slip = std::max(slip, std::fabs(d.BodySlip()));
        }
        return std::make_pair(slip, d.t.ForwardSpeed());
    };
    const auto [slipFree, speedFree] = slipWith(0.0f);
    const auto [slipHandbrake, speedHandbrake] = slipWith(1.0f);
    EXPECT_GT(slipHandbrake, slipFree * 1.2f);
    EXPECT_LT(speedHandbrake, speedFree);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarFile, ::testing::ValuesIn(kCars),
                         [](const ::testing::TestParamInfo<CarKind>& info) { return std::string(info.param.name); });

TEST(CarFiles, TopSpeedsRankAsPlayersExpect)
{
    std::map<std::string, float> top;
    for (const CarKind& kind : kCars)
    {
        Drive d(kind);
        // 100 km/h is 27.8 m/s, 556 units per second.
        int to100 = 0;
        while (d.t.ForwardSpeed() < 556.0f && to100 < 30 * 60)
        {
            d.Step(1.0f, 0.0f);
            ++to100;
        }
        std::printf("%-10s 0-100 km/h %5.1f s\n", kind.name, to100 * TestCar::DT);
        top[kind.name] = TopSpeed(d);
        std::printf("%-10s top speed %7.1f units/s  %5.1f m/s  %5.1f km/h  at %5.0f rpm\n", kind.name,
                    top[kind.name], top[kind.name] / 20.0f, top[kind.name] / 20.0f * 3.6f, d.t.car->GetEngineRpm());
    }
    const char* order[] = {"supercar", "sports", "police", "taxi", "limo", "ambulance", "bus_old"};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_GT(top[order[i]], top[order[i + 1]] * 1.03f) << order[i] << " vs " << order[i + 1];
    // The bus is the slow one by far, the supercar the fast one.
    EXPECT_LT(top["bus_old"], 0.7f * top["taxi"]);
    EXPECT_GT(top["supercar"], 1.3f * top["taxi"]);
}
