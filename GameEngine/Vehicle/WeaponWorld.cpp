/*
 * Connects the weapons to the game's effects, audio and controls through one shared table of
 * callbacks. InstallGameWeaponWorld fills the table, and the weapons call through it without
 * knowing the systems behind it. It also tells the audio side which weapon is current, so the loop
 * sound can match it.
 */
#include "GameEngine/Vehicle/WeaponWorld.h"

#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/ControlsState.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/VXJoyPad.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"

#include <OgreVector.h>

// The table is built on the first call, so it can be used from any start-up code. Callers get a
// reference to the same object.
WeaponWorld& GetWeaponWorld()
{
    static WeaponWorld world;
    return world;
}

namespace
{
bool FireJustPressed()
{
    const ControlsState* c = GetControlsState();
    if (!c)
        return false;
    // Keyboard and pad are compared with their own last state, so pressing one while the other is
    // held still counts as a press.
    return (c->IsKeyboardActionDown(KEY_FIRE) && !c->WasKeyboardActionDown(KEY_FIRE)) ||
           (c->IsJoyPadActionDown(JOYPAD_FIRE) && !c->WasJoyPadActionDown(JOYPAD_FIRE));
}
} // namespace

void InstallGameWeaponWorld()
{
    WeaponWorld& w = GetWeaponWorld();
    // The effects manager is looked up at each call, not stored here.
    w.spawnEffect = [](int effect, Ogre::SceneNode* node, double x, double z) {
        GetEffectsManager().SpawnEffect(effect, node, Ogre::Vector3::ZERO, x, z);
    };
    w.attachEffect = [](int effect, Ogre::SceneNode* node) {
        return GetEffectsManager().SpawnAttachedEffect(effect, node, Ogre::Vector3::ZERO, 0, 0);
    };
    w.addExplosionDecal = [](double x, double z) { GetEffectsManager().AddExplosionDecal(x, z); };
    w.playSound = [](const std::string& name, int mode, bool music, int priority) {
        PlaySound(name, mode, music, priority);
    };
    w.updateWeaponLoopSound = [] { UpdateWeaponLoopSound(); };
    w.stopWeaponLoopSound = [] { StopWeaponLoopSound(); };
    w.fireJustPressed = FireJustPressed;

    // The loop sound follows the weapon that is current.
    VX::Audio::GetAudioHooks().currentWeaponId = [] {
        // The arsenal is fetched anew each time, so a replaced one is followed. Without an arsenal
        // the answer is -1, the same as without a weapon.
        const CWeaponArsenal* arsenal = GetPlayerInfo().arsenal.get();
        return arsenal ? arsenal->GetCurrentWeaponType() : -1;
    };
}
