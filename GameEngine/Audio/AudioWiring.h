#pragma once
// How the application brings the audio system up and down and reaches it
// from its frame: the application's audio hooks call these.
#include <string>

namespace Ogre
{
class Camera;
class SceneManager;
}

class DevConsole;
namespace VX
{
class ISettingsAccess;
}
class TalvorOgreConfig;

namespace VX
{
namespace Audio
{
// new CAudioSystem, its settings, scene-manager and console hooks filled.
void CreateApplicationAudio(TalvorOgreConfig& settings);
void InitApplicationAudio();
void CreateApplicationSounds();
bool ApplicationSoundsCreated();
void DestroyApplicationAudio();
void AttachApplicationCamera(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, bool withCarNode);
void ClearSkidThisFrame();
void UpdateSoundLayer(float dt);
void UpdateApplicationAudio(float dt, bool inGame);
void StopAllSounds();
// "stop_music", "cfilter" and "cf".
void RegisterAudioConsoleCommands(DevConsole& console);
} // namespace Audio
} // namespace VX
