#pragma once
// The application's audio object: owns the sound library and the script
// translators, keeps the music that plays and its volume, places the
// listener on the camera, updates the sound layer each frame, and runs the
// tyre-skid loop and the distant zombie moans in the game.
#include <memory>
#include <set>
#include <string>

namespace Ogre
{
class SceneManager;
class SceneNode;
class Camera;
}

class CSoundLibrary;
class CAudioScriptTranslatorManager;

class CAudioSystem
{
public:
    CAudioSystem();
    ~CAudioSystem();
    CAudioSystem(const CAudioSystem&) = delete;
    CAudioSystem& operator=(const CAudioSystem&) = delete;

    static CAudioSystem* Get();

    // Opens the device; when it opened, registers the script translators and
    // the "*.audio" script pattern with the script compiler.
    bool Init();
    // After all resource groups are initialised: the sound objects, once.
    void CreateSounds();

    void Update(float dt, bool inGame);
    void AttachCameraAndListener(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, bool flag = false);

    void RegisterMusic(const std::string& name);
    void UnregisterMusic(const std::string& name);
    bool IsMusicRegistered(const std::string& name) const;

    void SetMusicVolume(float v);
    float GetMusicVolume() const { return mMusicVolume; }

    void UpdateSkidState();
    void SetSkidThisFrame(bool skid) { mSkidThisFrame = skid; }
    bool IsSkidThisFrame() const { return mSkidThisFrame; }
    bool IsSkidSoundOn() const { return mSkidSoundOn; }
    int GetSkidCounter() const { return mSkidCounter; }

    bool AreSoundsCreated() const { return mSoundsCreated; }
    void SetSoundsCreated(bool created) { mSoundsCreated = created; }
    CSoundLibrary* GetLibrary() const { return mLibrary.get(); }

    // Chance per game frame of a distant moan (rand() / 32768 not above it).
    static constexpr double kMoanChance = 0.025;

private:
    bool mSoundsCreated = false;
    std::unique_ptr<CAudioScriptTranslatorManager> mTranslators;
    std::unique_ptr<CSoundLibrary> mLibrary;
    std::set<std::string> mMusicPlaying;
    bool mSkidThisFrame = false;
    bool mSkidSoundOn = false;
    int mSkidCounter = 0;
    float mMusicVolume = 0.5f;
    bool mTranslatorsRegistered = false;
};
