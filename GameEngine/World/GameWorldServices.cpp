/*
 * Fills the zombie hooks and world factories with small lambdas that reach the sound, save, combo
 * and mission services, and creates, replaces or deletes the single game world. The lambdas look
 * up the sound library and the current mission when called, so they keep working across missions.
 */
#include "GameEngine/World/GameWorldServices.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Audio/SoundLibrary.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionStats.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/ZombieWorldHooks.h"

namespace
{
// Fills only empty slots, so a hook set earlier wins and a repeated call changes nothing.
void InstallServices()
{
    ZombieWorldHooks& hooks = GetZombieWorldHooks();
    if (!hooks.playSound)
        hooks.playSound = [](const std::string& name, int mode, bool music, int priority) {
            PlaySound(name, mode, music, priority);
        };
    if (!hooks.playAt)
        hooks.playAt = [](const std::string& name, int mode, const std::string& nodeName) {
            if (CSoundLibrary* library = CSoundLibrary::Get())
                library->Play(name, mode, nodeName);
        };
    if (!hooks.registerKill)
        hooks.registerKill = [](int comboKind, int zombieType, int points) {
            // The hook passes the combo kind first, RegisterKill takes the zombie type first; both
            // are ints, so a swap would still compile.
            GetComboSystem().RegisterKill(zombieType, comboKind, points);
        };
    if (!hooks.addMissionKill)
        hooks.addMissionKill = [](int zombieType) {
            if (CMission* mission = MissionHost::GetCurrentMission())
                mission->GetStats().AddKill(zombieType);
        };
    if (!hooks.detachMoan)
        hooks.detachMoan = [](Ogre::SceneNode* node) { DetachZombieMoan(node); };

    GameWorldFactories& f = GetGameWorldFactories();
    if (!f.releasePlayer)
        f.releasePlayer = [] { GetPlayerInfo().Release(); };
    if (!f.resetArsenal)
        f.resetArsenal = [] { GetPlayerInfo().ResetArsenal(); };
    // The mission host reads the file and binds the mission to the game.
    if (!f.createMission)
        f.createMission = [](const std::string&, int number) -> CBaseEntity* {
            // The path goes unused because the host loads the mission by number.
            MissionHost::LoadMission(number);
            return MissionHost::GetCurrentMission();
        };
    if (!f.missionNumber)
        f.missionNumber = [] { return GetPlayerInfo().missionNumber; };
}
} // namespace

void CreateGameWorld(VX::Physics::Scene* physicsScene, Ogre::SceneManager* sceneManager)
{
    // Services come first: tearing down an old world may already need releasePlayer.
    InstallServices();
    DestroyGameWorld();
    new CGameWorld(physicsScene, sceneManager); // sets gGameWorld
}

void DestroyGameWorld()
{
    // The local copy keeps the delete independent of what Destroy does to gGameWorld.
    CGameWorld* world = gGameWorld;
    if (!world)
        return;
    world->Destroy();
    delete world;
}
