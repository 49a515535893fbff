#pragma once
// A headless level for the weapon tests: one engine root with a plain scene
// manager, the game's physics layer with a ground plane, a cell space, a
// manual clock, the player's progress with a real car spawned from its car
// file, stand-in targets and recorders for effects and sounds.
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "Platform/Physics/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ogre
{
class SceneManager;
}
class CProjectile;

// Anything a shot can hit: it records the damage messages it receives.
class TestTarget : public CMovingEntity
{
public:
    TestTarget(CCellSpace& cells, double x, double z, int type);
    bool HandleMessage(const Telegram& msg) override;
    void Update(float) override {}

    std::vector<DamageInfo> hits;
    std::vector<int> senders;
};

class WeaponTest : public ::testing::Test
{
public:
    static Ogre::SceneManager* SceneManager();

protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh level for the next case of a table.
    void Restart();

    // The player's car at the origin facing +x, with every weapon's upgrade
    // part at level `weaponLevel` (0 shows none).
    CVehicle* SpawnCar(int weaponLevel = 1);
    TestTarget* Target(double x, double z, int type = 4);
    VX::Physics::SceneGeometry* Wall(const Ogre::Vector3& centre, const Ogre::Vector3& size, int group = 0);

    // Frames of `dt` with fire held: the clock moves on, the arsenal fires,
    // then every projectile is updated and the entity clean-up runs.
    void HoldFire(double seconds, double dt = 1.0 / 60);
    // Frames without fire: only the projectiles fly.
    void Fly(double seconds, double dt = 1.0 / 60);
    std::vector<CProjectile*> Projectiles() const;
    int Count(int effect) const;
    int Count(const std::string& sound) const;

    VX::ManualClock clock;
    VX::Physics::Scene* scene = nullptr;
    CCellSpace cells;
    PlayerInfo player;
    bool fireJustPressed = false;
    std::vector<int> effects;         // spawned and attached, in order
    std::vector<std::string> sounds;  // one-shots, loop updates ("+loop") and stops ("-loop")
    std::vector<Ogre::Vector3> decals;

private:
    void Frame(double dt, bool fire);
};
