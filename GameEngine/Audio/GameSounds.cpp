/*
 * Turns game events such as pickups, shots, combos and zombie moans into calls on the sound
 * library. Most requests play by name at the listener's node, while the distant moan handles sound
 * objects directly to place one on a zombie. Two pieces of state outlive a call: the audio
 * system's register of started music, which blocks a second start, and gLastWeaponType, which
 * tells StopWeaponLoopSound what to stop.
 */
#include "GameEngine/Audio/GameSounds.h"

#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioLog.h"
#include "GameEngine/Audio/AudioSystem.h"
#include "GameEngine/Audio/SoundLibrary.h"
#include "Platform/Sound/SoundManager.h"

#include <OgreSceneNode.h>

#include <cstdlib>

namespace
{
const char* const kEars = "earsNode";
const char* const kMoan = "zombie_normal_male_distant_moan";
int gLastWeaponType = -1;

// Folds "no library" and "device closed" into one null result, so callers need a single test.
CSoundLibrary* OpenLibrary()
{
    CSoundLibrary* lib = CSoundLibrary::Get();
    return lib && lib->IsDeviceOpen() ? lib : nullptr;
}
} // namespace

void PlaySound(const std::string& name, int mode, bool music, int priority)
{
    CSoundLibrary* lib = OpenLibrary();
    if (!lib)
        return;
    AudioResource* res = lib->FindAudioResourceByName(name);
    if (music)
    {
        CAudioSystem* sys = CAudioSystem::Get();
        if (!res)
        {
            VX::Audio::LogOnce("missing:" + name, "Missing audio resource: " + name);
            return;
        }
        // A registered name counts as already started, so repeated requests leave the running
        // music alone. The volume is written to the resource before Play, which reads it when it
        // starts the sound.
        if (sys && !sys->IsMusicRegistered(name))
        {
            sys->RegisterMusic(name);
            res->volume = sys->GetMusicVolume();
            lib->SetPriority(res, uint8_t(priority));
            lib->Play(name, mode, kEars);
        }
    }
    else
    {
        // The priority is in place before a source is chosen for the sound.
        lib->SetPriority(res, uint8_t(priority));
        lib->Play(name, mode, kEars);
    }
    // This is also reached when the music was already registered, so a repeated request can still
    // change its priority.
    lib->SetPriority(res, uint8_t(priority));
}

void StopSound(const std::string& name)
{
    if (CSoundLibrary* lib = OpenLibrary())
        lib->Stop(name);
    // Unregistering happens even with the device closed. Without it the next PlaySound for this
    // music would be taken as already started and stay silent.
    if (CAudioSystem* sys = CAudioSystem::Get())
        sys->UnregisterMusic(name);
}

void PlayUISound(const std::string& name)
{
    if (CSoundLibrary* lib = OpenLibrary())
        lib->Play(name, 0, kEars);
}

std::string PickupSoundName(int type)
{
    switch (type)
    {
    case 7: return "Pickup/turbo";
    case 8: return "Pickup/money";
    case 10: return "Pickup/health";
    case 12: return "Pickup/railgun";
    case 13: return "Pickup/rockets";
    case 14: return "Pickup/flamer";
    case 15: return "pickup_mortar";
    case 17: return "Pickup/machinegun";
    default: return "pickup_default";
    }
}

void PlayPickupSound(int type)
{
    // This type goes straight to the library and leaves the sound's priority unchanged, where the
    // other types set it to 100.
    if (type == 15)
    {
        if (CSoundLibrary* lib = OpenLibrary())
            lib->Play(PickupSoundName(type), 0, kEars);
        return;
    }
    PlaySound(PickupSoundName(type), 0, false, 100);
}

std::string WeaponLoopSoundName(int id)
{
    switch (id)
    {
    case 7: return "Car/nitro_loop";
    case 12: return "weapon_railgun";
    case 13: return "weapon_rocket_lancher";
    case 14: return "weapon_flamethrower";
    case 15: return "weapon_mortar";
    case 17: return "weapon_machinegun";
    default: return std::string();
    }
}

void UpdateWeaponLoopSound()
{
    auto& hooks = VX::Audio::GetAudioHooks();
    int t = hooks.currentWeaponId ? hooks.currentWeaponId() : -1;
    // StopWeaponLoopSound reads gLastWeaponType, so it must run before the new id is stored. Going
    // from 17 to 12 stops "weapon_machinegun" here, and the next press of fire stores 12 and plays
    // "weapon_railgun".
    if (t != gLastWeaponType)
        StopWeaponLoopSound();
    if (!hooks.fireJustPressed || !hooks.fireJustPressed())
        return;
    gLastWeaponType = t;
    std::string name = WeaponLoopSoundName(t);
    CSoundLibrary* lib = OpenLibrary();
    if (lib && !name.empty())
        lib->Play(name, 0, kEars);
}

void StopWeaponLoopSound()
{
    CSoundLibrary* lib = OpenLibrary();
    std::string name = WeaponLoopSoundName(gLastWeaponType);
    if (!lib || name.empty())
        return;
    AudioResource* res = lib->FindAudioResourceByName(name);
    // Only a looping resource needs stopping; a one-shot weapon sound is left to finish.
    if (res && res->looping)
        lib->Stop(name);
}

// An id of -1 has no loop name, so a following StopWeaponLoopSound does nothing.
void ResetWeaponLoopSound() { gLastWeaponType = -1; }

std::string ComboPaymentSoundName(int n)
{
    // Counts 1 to 9 have their own sound and everything else shares the tenth: 3 gives
    // "Ui/comboPayment3", while 12 and 0 both give "Ui/comboPayment10".
    return "Ui/comboPayment" + std::to_string(n >= 1 && n <= 9 ? n : 10);
}

// Multipliers 2 to 6 have their own sound; 1 and 9 both give "Ui/comboX7".
std::string ComboMultiplierSoundName(int n) { return "Ui/comboX" + std::to_string(n >= 2 && n <= 6 ? n : 7); }

void PlayComboPaymentSound(int n) { PlayUISound(ComboPaymentSoundName(n)); }
void PlayComboMultiplierSound(int n) { PlayUISound(ComboMultiplierSoundName(n)); }

void PlayDistantZombieMoan()
{
    CSoundLibrary* lib = OpenLibrary();
    auto& hooks = VX::Audio::GetAudioHooks();
    float speed = 0.0f;
    if (!lib || !hooks.entitiesNearPlayerCar || !hooks.playerCarForwardSpeed || !hooks.playerCarForwardSpeed(speed))
        return;
    AudioResource* res = lib->FindAudioResourceByName(kMoan);
    if (!res || res->sounds.empty())
        return;
    std::vector<VX::Audio::NearbyEntity> near = hooks.entitiesNearPlayerCar(300.0f);
    const size_t n = near.size();
    auto& mgr = VX::Sound::SoundManager::Get();
    // Random skips wrap round the list, but every step moves on by one and
    // the walk stops at the end of the list or after n candidates, so it
    // always ends.
    size_t i = 0;
    for (size_t step = 0; step < n && i < n; ++step, ++i)
    {
        // With n = 10 and i = 0, a skip of 13 lands on entity 3 and the loop then moves to 4.
        // Landing on 9 moves i to 10 and ends the walk. An empty list never gets here, so the
        // remainder is never taken by zero.
        i = (i + size_t(std::rand() % 21)) % n;
        const VX::Audio::NearbyEntity& e = near[i];
        if (e.entityType != 4 || !e.node)
            continue;
        VX::Sound::SoundObject* obj = mgr.GetSound(res->PickSound());
        if (!obj)
            continue;
        obj->SetMaxDistance(150.0f);
        obj->SetReferenceDistance(40.0f);
        // A moan that is still sounding is not taken away from its zombie; the walk goes on to
        // another candidate.
        if (obj->IsPlaying())
            continue;
        // The sound objects are shared by all zombies, so this one may still hang on the node
        // where it last played. Turning off the listener-relative mode makes it heard from the
        // zombie's place.
        obj->DetachFromNode();
        obj->AttachToNode(e.node);
        obj->SetRelativeToListener(false);
        obj->SetVolume(res->volume * res->gain);
        VX::Audio::Log("ZombieMoan (" + e.node->getName() + "): " + obj->GetName());
        obj->Play();
        return;
    }
}

void DetachZombieMoan(Ogre::SceneNode* zombieNode)
{
    CSoundLibrary* lib = OpenLibrary();
    if (!lib || !zombieNode)
        return;
    AudioResource* res = lib->FindAudioResourceByName(kMoan);
    if (!res)
        return;
    auto& mgr = VX::Sound::SoundManager::Get();
    for (auto& kv : res->sounds)
    {
        VX::Sound::SoundObject* obj = mgr.GetSound(kv.first);
        // The moan is only taken off the node, not stopped, and moans attached to other zombies
        // are left alone.
        if (obj && obj->GetAttachedNode() == zombieNode)
            obj->DetachFromNode();
    }
}

void PauseEngineSound()
{
    if (CSoundLibrary* lib = OpenLibrary())
        lib->Pause(kEngineStreamSound);
}

void ResumeEngineSound()
{
    if (CSoundLibrary* lib = OpenLibrary())
        lib->Resume(kEngineStreamSound);
}
