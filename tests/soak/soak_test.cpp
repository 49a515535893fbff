// The soak: random held controls (steer, throttle, brake, handbrake, fire
// with rockets mounted) in the busiest mission, headless on the real
// physics and faster than real time. Nothing may crash or log an error, and
// the entity count and the resident memory stay flat. VX_SOAK_SECONDS sets
// the game time (a short run by default; scripts/soak.sh runs 30 minutes).
#include "common/HeadlessGame.h"
#include "input/mock_devices.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Scene/SceneLoaderCallback.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/Vehicle/Weapons.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace
{
constexpr int kBusiestMission = 16;

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Every line the engine logs as an error, or an exception.
class ErrorLines : public Ogre::LogListener
{
public:
    ErrorLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~ErrorLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        // The headless engine holds no material scripts (they need a render
        // system); the content tests check every material name instead.
        if (message.find("Material does not exist") != std::string::npos)
            return;
        if (level == Ogre::LML_CRITICAL || message.find("OGRE EXCEPTION") != std::string::npos)
            lines.push_back(message);
    }
    std::vector<std::string> lines;
};

struct Sample
{
    double minute;
    size_t entities;
    long residentKiB;
};

class Soak : public ::testing::Test, protected VX::Test::HeadlessGame
{
protected:
    using VX::Test::HeadlessGame::Run;
    void SetUp() override
    {
        Start();
        // The city's own collision mesh under the car and the zombies, as the
        // city load adds it.
        VX::CityPhysics city(&bodies, scene);
        ASSERT_TRUE(city.AddCityCollision(VX::SceneLoaderCallback::CityCollisionMesh()));
        VX::Hooks::CreateControlsState();
        keyboard = &keys;
        mouse = &buttons;
    }
    void TearDown() override
    {
        keyboard = nullptr;
        mouse = nullptr;
        VX::Hooks::DestroyControlsState();
        Stop();
    }

    void LoadBusyMission()
    {
        PlayerInfo& player = GetPlayerInfo();
        player.missionNumber = kBusiestMission;
        player.upgradeLevels->SetWeaponLevel(kUpgradeRockets, 1);
        ASSERT_EQ(VX::Hooks::LoadMission(), kBusiestMission);
        ASSERT_NE(player.car, nullptr);
        player.arsenal->AddWeapon(kWeaponRockets, 1000);
        ++loads;
    }

    // A new hand on the controls: what a restless player holds next.
    void HoldRandomControls(std::mt19937& random)
    {
        keys.ReleaseAll();
        buttons.SetButton(OIS::MB_Left, false);
        std::uniform_int_distribution<int> three(0, 2);
        const OIS::KeyCode throttle[] = {OIS::KC_W, OIS::KC_S, OIS::KC_UNASSIGNED};
        const OIS::KeyCode steer[] = {OIS::KC_A, OIS::KC_D, OIS::KC_UNASSIGNED};
        if (const OIS::KeyCode k = throttle[three(random) == 2 ? 0 : three(random)]; k != OIS::KC_UNASSIGNED)
            keys.Press(k);
        if (const OIS::KeyCode k = steer[three(random)]; k != OIS::KC_UNASSIGNED)
            keys.Press(k);
        if (random() % 5 == 0)
            keys.Press(OIS::KC_SPACE);
        buttons.SetButton(OIS::MB_Left, random() % 2 == 0);
    }

    BodyLoader bodies;
    MockKeyboard keys;
    MockMouse buttons;
    int loads = 0;
};
} // namespace

TEST_F(Soak, RandomHeldControlsInTheBusiestMissionKeepEverythingFlat)
{
    const char* env = std::getenv("VX_SOAK_SECONDS");
    const double seconds = env ? std::atof(env) : 180.0;
    ErrorLines errors;
    LoadBusyMission();
    std::mt19937 random(16);
    std::vector<Sample> samples;
    double distance = 0;
    int fired = 0, lastRounds = 0;
    Ogre::Vector3 lastPosition = GetPlayerInfo().car->GetPosition();
    const int frames = int(seconds * 30);
    int nextChange = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (frame == nextChange)
        {
            HoldRandomControls(random);
            nextChange = frame + 15 + int(random() % 75); // 0.5 to 3 s
        }
        Frame();
        PlayerInfo& player = GetPlayerInfo();
        CMission* mission = MissionHost::GetCurrentMission();
        // The player who fails or wins plays the mission again, as the menu
        // offers; a wrecked car fails the mission first.
        const bool over = mission && (mission->GetFSM()->IsInState(MISSION_STATE_FAILED) ||
                                      mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED));
        if (!mission || over || !player.car)
        {
            Run(0.2f);
            LoadBusyMission();
        }
        else if (player.arsenal->GetRounds(kWeaponRockets) < 5)
            player.arsenal->AddWeapon(kWeaponRockets, 1000);
        if (player.car)
        {
            const Ogre::Vector3 at = player.car->GetPosition();
            distance += (at - lastPosition).length() < 500 ? (at - lastPosition).length() : 0;
            lastPosition = at;
            if (CBaseWeapon* rockets = player.arsenal->GetWeapon(kWeaponRockets))
            {
                fired += std::max(0, lastRounds - rockets->GetAmmunition());
                lastRounds = rockets->GetAmmunition();
            }
        }
        if (frame % (30 * 60) == 0 || frame == frames - 1)
            samples.push_back({frame / (30.0 * 60), GetEntityManager().GetEntities().size(), ResidentKiB()});
    }
    keys.ReleaseAll();

    for (const Sample& s : samples)
        std::printf("soak: minute %5.1f  entities %4zu  resident %6ld KiB\n", s.minute, s.entities, s.residentKiB);
    std::printf("soak: %.0f game seconds, %d mission loads, %.0f units driven, %d rockets fired\n", seconds, loads,
                distance, fired);
    EXPECT_GT(distance, 1000.0) << "the car never went anywhere";
    EXPECT_GT(fired, 0) << "no rocket was fired";
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    ASSERT_GE(samples.size(), 3u);
    // Flat: after the first minute's warm-up, the second half holds no more
    // than the first half did, beyond noise.
    const size_t half = samples.size() / 2;
    size_t firstEntities = 0, lastEntities = 0;
    long firstResident = 0, lastResident = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        size_t& e = i < half ? firstEntities : lastEntities;
        long& r = i < half ? firstResident : lastResident;
        e = std::max(e, samples[i].entities);
        r = std::max(r, samples[i].residentKiB);
    }
    if (half > 1)
    {
        EXPECT_LE(lastEntities, firstEntities + firstEntities / 10 + 20) << "entities pile up";
        EXPECT_LE(lastResident, firstResident + firstResident / 20 + 16 * 1024) << "resident memory grows";
    }
}
