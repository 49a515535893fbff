#pragma once
// A headless level for the zombie tests: engine root with a plain scene
// manager, the game's physics scene, the game world over the shipped type
// files, a manual clock, a stand-in player car and recording hooks.
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "Platform/Physics/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class SceneManager;
}

// The player's car as the zombies see it: a position, a velocity and the
// damage it receives.
class TestCar : public CMovingEntity
{
public:
    TestCar();
    bool HandleMessage(const Telegram& msg) override;
    void Update(float) override {}
    void Place(double x, double z);

    std::vector<DamageInfo> hits;
};

// Records every message; stands for hideouts and other victims.
class TestTarget : public CMovingEntity
{
public:
    TestTarget(double x, double z, int type);
    bool HandleMessage(const Telegram& msg) override;
    void Update(float) override {}

    std::vector<int> messages;
    std::vector<DamageInfo> hits;
};

struct Kill
{
    int comboKind, zombieType, points;
};

class ZombieWorldTest : public ::testing::Test
{
public:
    static Ogre::SceneManager* SceneManager();

protected:
    void SetUp() override;
    void TearDown() override;

    VX::Physics::SceneGeometry* Wall(const Ogre::Vector3& centre, const Ogre::Vector3& size, int group = 0);
    // Delivers due telegrams after moving the clock on.
    void Advance(double seconds);

    VX::ManualClock clock;
    VX::Physics::Scene* physics = nullptr;
    std::unique_ptr<CGameWorld> world;
    TestCar* car = nullptr;
    bool cameraSees = true;
    std::vector<Kill> kills;
    std::vector<int> missionKills;
    std::vector<std::string> sounds;
    int bloodEffects = 0, decals = 0, carHitEffects = 0;
    std::vector<int> effects;
};
