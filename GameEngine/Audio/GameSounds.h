#pragma once
// The sound operations every part of the game calls. All are heard at the
// listener ("earsNode") unless noted, and all do nothing without a sound
// device.
#include <string>

namespace Ogre
{
class SceneNode;
}

// mode: 0 any, 1 restart, 2 only if silent; music uses the music volume and
// is started only once until StopSound.
void PlaySound(const std::string& name, int mode, bool music, int priority);
void StopSound(const std::string& name);
void PlayUISound(const std::string& name);
// By the pickup's entity type (7 turbo, 8 money, 10 health, 12..17 weapons).
void PlayPickupSound(int itemType);
// Every shot: the current weapon's loop starts when fire was just pressed.
void UpdateWeaponLoopSound();
void StopWeaponLoopSound();
void PlayComboPaymentSound(int n);
void PlayComboMultiplierSound(int n);
void PlayDistantZombieMoan();
// A dying zombie takes no moan with it.
void DetachZombieMoan(Ogre::SceneNode* zombieNode);
void PauseEngineSound();
void ResumeEngineSound();

// The loop sound's name of a weapon id ("" for none).
std::string WeaponLoopSoundName(int weaponId);
// The name PlayPickupSound plays for an item type.
std::string PickupSoundName(int itemType);
std::string ComboPaymentSoundName(int n);
std::string ComboMultiplierSoundName(int n);
// Forgets the last weapon loop (a new game).
void ResetWeaponLoopSound();
