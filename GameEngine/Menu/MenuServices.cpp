/*
 * Connects the menus to the audio, save, camera, application, video and material code through one
 * shared table of functions. The entries capture nothing and look up their target when called, so
 * the table can be built before the application or the audio system exists. Screens reach it
 * through GetMenuServices, and an entry replaced there affects all later calls until
 * ResetMenuServices fills the table anew.
 */
#include "GameEngine/Menu/MenuServices.h"

#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Audio/AudioSystem.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "Platform/Sound/SoundManager.h"

#include "Platform/Video/VideoManager.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>

namespace VX
{
namespace Menu
{
namespace
{
// Fills every entry of the struct. Callers invoke entries without testing them, and calling an
// empty std::function throws, so a new member needs a default here.
MenuServices MakeGameServices()
{
    MenuServices s;
    s.playSound = [](const std::string& name, int mode, bool music, int priority) {
        ::PlaySound(name, mode, music, priority);
    };
    s.stopSound = [](const std::string& name) { ::StopSound(name); };
    s.stopAllSounds = [] { VX::Hooks::StopAllSounds(); };
    s.saveFileExists = [] {
        // The hook may be unset; that counts as no save file, which disables the main menu's
        // continue entry.
        const auto& hook = GetPlayerInfoHooks().saveFileExists;
        return hook ? hook() : false;
    };
    // A new (or finished) story starts from a fresh profile. Without a save
    // file to delete, the progress in memory (kept when a save could not be
    // written) is reset all the same, or the new story would go on from it.
    s.deleteSaveFile = [] {
        const bool deleted = ::DeleteSaveFile();
        if (!deleted)
            GetPlayerInfo().Reset();
        return deleted;
    };
    s.missionNumber = [] { return GetPlayerInfo().missionNumber; };
    s.loadNextMission = [] {
        // Without an application the mode changes do nothing.
        if (gApplication)
            gApplication->LoadNextMission();
    };
    s.resumeGame = [] {
        if (gApplication)
            gApplication->resumeGame();
    };
    s.quit = [] {
        if (gApplication)
            gApplication->quit();
    };
    s.reloadMission = [] { return VX::Hooks::LoadMission(); };
    s.getMasterVolume = [] { return VX::Sound::SoundManager::Get().GetMasterVolume(); };
    s.setMasterVolume = [](float v) { VX::Sound::SoundManager::Get().SetMasterVolume(v); };
    // Reads as full volume while there is no audio system, and the setter below drops the value in
    // that case.
    s.getMusicVolume = [] { return CAudioSystem::Get() ? CAudioSystem::Get()->GetMusicVolume() : 1.0f; };
    s.setMusicVolume = [](float v) {
        if (CAudioSystem::Get())
            CAudioSystem::Get()->SetMusicVolume(v);
    };
    s.getCameraType = [] { return GetVehicleCamera().GetCameraType(); };
    s.setCameraType = [](int mode) { GetVehicleCamera().SetCameraType(mode); };
    s.getCameraSensitivity = [] { return GetVehicleCamera().GetSensitivity(); };
    s.setCameraSensitivity = [](float v) { GetVehicleCamera().SetSensitivity(v); };
    s.setTextureScroll = [](const std::string& material, float u, float v) {
        Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
        // The counts are tested from the outside in, because index 0 is only valid when there is
        // at least one technique, pass or texture unit. If one is missing, the material stays as
        // it is.
        if (!m || !m->getNumTechniques() || !m->getTechnique(0)->getNumPasses())
            return;
        Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
        if (pass->getNumTextureUnitStates())
            pass->getTextureUnitState(0)->setTextureScroll(u, v);
    };
    s.setBlackScreenAlpha = [](float alpha) {
        // Keeps the opacity in range: 1.3 becomes 1 and -0.2 becomes 0.
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName("Effects/black_unlit");
        if (!m || !m->getNumTechniques() || !m->getTechnique(0)->getNumPasses())
            return;
        Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
        // The opacity shows only with alpha blending on. The operation below then outputs the
        // manual value as alpha, whatever alpha the texture itself has.
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        if (pass->getNumTextureUnitStates())
            pass->getTextureUnitState(0)->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL,
                                                            Ogre::LBS_CURRENT, alpha);
    };
    s.startVideo = [](const std::string& clip, const std::string& material) {
        auto& videos = VX::Video::VideoManager::Get();
        videos.SetInputName(clip);
        videos.CreateDefinedTexture(material, "General");
        if (VX::Video::VideoClip* c = videos.GetClipByName(clip))
        {
            // Rewinds first, so a clip that has been played before starts from its beginning.
            c->Seek(0);
            c->Play();
        }
    };
    s.stopVideo = [](const std::string& material) {
        auto& videos = VX::Video::VideoManager::Get();
        // The clip is found through its material, so it is stopped before the texture on that
        // material is destroyed.
        if (VX::Video::VideoClip* c = videos.GetClipOfMaterial(material))
            c->Stop();
        videos.DestroyAdvancedTexture(material, "General");
    };
    // With no current clip both position and duration read 0, so a test for position >= duration
    // counts that as finished.
    s.videoTimePosition = [] {
        VX::Video::VideoClip* c = VX::Video::VideoManager::Get().GetCurrentClip();
        return c ? c->GetTimePosition() : 0.0;
    };
    s.videoDuration = [] {
        VX::Video::VideoClip* c = VX::Video::VideoManager::Get().GetCurrentClip();
        return c ? c->GetDuration() : 0.0;
    };
    s.log = [](const std::string& line) {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage(line);
    };
    return s;
}
} // namespace

// Built on the first call, so it is ready whenever the first user asks. The reference lets callers
// replace single entries in place.
MenuServices& GetMenuServices()
{
    static MenuServices services = MakeGameServices();
    return services;
}

// Assigns into the existing table, so references to it stay valid while replaced entries are
// dropped.
void ResetMenuServices() { GetMenuServices() = MakeGameServices(); }

// Goes through the table, so a replaced playSound also receives the menus' own sounds and music.
void PlayMenuSound(const std::string& name) { GetMenuServices().playSound(name, 0, false, 100); }
void PlayMenuMusic(const std::string& name) { GetMenuServices().playSound(name, 2, true, 200); }
void MenuLog(const std::string& line) { GetMenuServices().log(line); }
} // namespace Menu
} // namespace VX
