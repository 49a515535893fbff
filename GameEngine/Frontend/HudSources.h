#pragma once
// What the HUD reads of the game each frame. The mission, the combo system
// and the triggers fill these in when they exist; until then the HUD shows a
// mission-less game: no cash earned, no secondary objective, no combo.
#include <OgreMatrix4.h>
#include <OgrePlane.h>
#include <OgreVector.h>

#include <string>
#include <utility>
#include <vector>

namespace VX
{
namespace Hud
{
struct HudMissionView
{
    bool exists = false;
    int number = 0;
    float cashEarned = 0.0f;     // statistics index 5
    float elapsedSeconds = 0.0f;
    // Secondary objective: 0 none, 1 time limit, 2 kill goal.
    int secondaryKind = 0;
    float timeLimit = 0.0f;
    int killsNeeded = 0;
};

struct HudCarView
{
    bool exists = false;
    float health = 0.0f;
    float maxHealth = 1.0f;
    int seats = 0;
    int passengers = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

struct HudWeaponView
{
    bool hasWeapon = false;
    int rounds = 0;
    std::string iconMaterial;
};

struct HudComboView
{
    int points = 0;           // points of the running combo, 0 when none
    int multiplier = 1;
    int lastAward = 0;        // points of the last single award
    int totalKills = 0;
    // Kill kind element ("Hud/ComboRockets", ...) and kills, in the order
    // the kinds first occurred in this combo.
    std::vector<std::pair<std::string, int>> kinds;
};

struct HudCameraView
{
    bool exists = false;
    Ogre::Plane sides[4];     // left, right, top, bottom
    Ogre::Matrix4 view = Ogre::Matrix4::IDENTITY;
    Ogre::Matrix4 projection = Ogre::Matrix4::IDENTITY;
};

class IHudGameSource
{
public:
    virtual ~IHudGameSource() = default;
    virtual HudMissionView GetMission() const = 0;
    virtual HudCarView GetCar() const = 0;
    virtual HudWeaponView GetWeapon() const = 0;
    virtual HudComboView GetCombo() const = 0;
    virtual HudCameraView GetCamera() const = 0;
};

// The objective an icon points to (rescue trigger, safe house, zombie area,
// game finish). Only rescue objectives report survivors and a hideout.
class IHudObjective
{
public:
    virtual ~IHudObjective() = default;
    virtual Ogre::Vector3 GetObjectivePosition() const = 0;
    virtual int GetCiviliansToRescue() const { return 0; }
    virtual int GetCiviliansLeft() const { return 0; }
    virtual bool HasHideout() const { return false; }
    virtual float GetHideoutHealth() const { return 0.0f; }
    virtual float GetHideoutMaxHealth() const { return 1.0f; }
};

// The game's own source: the player's car, its weapons and the vehicle
// camera; the mission and combo parts come from the installed providers.
class CGameHudSource : public IHudGameSource
{
public:
    HudMissionView GetMission() const override;
    HudCarView GetCar() const override;
    HudWeaponView GetWeapon() const override;
    HudComboView GetCombo() const override;
    HudCameraView GetCamera() const override;
};

// Seams for the subsystems that are not the HUD's: installed by the mission
// and the combo system when they come up.
struct HudProviders
{
    HudMissionView (*mission)() = nullptr;
    HudComboView (*combo)() = nullptr;
};
HudProviders& GetHudProviders();

void SetHudGameSource(IHudGameSource* source);
IHudGameSource& GetHudGameSource();
} // namespace Hud
} // namespace VX
