/*
 * Builds the surroundings the audio tests run in and takes them down again. The engine root and
 * its log are made once and kept for the whole process, while a GameAudio object makes a new audio
 * system for its test and reuses the scene manager and resource groups by name. Its constructor
 * resets the global audio hooks, so a test has to install its own hooks after creating it. The
 * destructor resets them again, so nothing a test captured is called by the next one. Log capture
 * and script compilation work beside this and need just the root.
 */
#include "AudioTestEnv.h"

#include "GameEngine/Audio/AudioLog.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>
#include <OgreScriptCompiler.h>

#include <algorithm>
#include <iostream>

namespace AudioTest
{
// Needs an existing default log, so EnsureRoot or a GameAudio must come before a capture.
LogCapture::LogCapture() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
LogCapture::~LogCapture()
{
    if (auto* lm = Ogre::LogManager::getSingletonPtr())
        lm->getDefaultLog()->removeListener(this);
}

int LogCapture::Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }

// Counts lines, not hits: a line that contains the text twice adds one.
int LogCapture::CountContaining(const std::string& part) const
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

void EnsureRoot()
{
    static Ogre::LogManager* logs = nullptr;
    static Ogre::Root* root = nullptr;
    if (root)
        return;
    // Made before the root, which would otherwise create a log manager of its own. The last
    // argument suppresses file output, so the name given here does not produce a file.
    logs = new Ogre::LogManager;
    logs->createLog("audio-tests.log", true, false, true);
    root = new Ogre::Root("", "", "");
    // Cameras need a buffer manager; there is no render system here.
    new Ogre::DefaultHardwareBufferManager;
    Ogre::MaterialManager::getSingleton().initialise();
}

GameAudio::GameAudio(bool withMedia)
{
    EnsureRoot();
    VX::Audio::ResetLogOnce();
    auto& rgm = Ogre::ResourceGroupManager::getSingleton();
    audio.reset(new CAudioSystem);
    // Init has to run before the scripts are parsed, because it registers the translators that
    // understand them; CreateSounds comes after both, since it works from the parsed result.
    audio->Init();
    // The generated sounds in one group, the game's scripts in another that
    // is parsed again for every new library.
    if (!rgm.resourceGroupExists("AudioSounds"))
    {
        // As in the game: one recursive location, files named by their path.
        rgm.addResourceLocation(std::string(VX_CONTENT_DIR), "FileSystem", "AudioSounds", true);
        rgm.initialiseResourceGroup("AudioSounds");
    }
    if (withMedia)
    {
        // Clearing puts an existing group back to uninitialised. Without that, the initialise call
        // below would do nothing and the new library would get no scripts.
        if (!rgm.resourceGroupExists("AudioScripts"))
            rgm.addResourceLocation(std::string(VX_MEDIA_DIR) + "/Scripts/Audio", "FileSystem", "AudioScripts");
        else
            rgm.clearResourceGroup("AudioScripts");
        rgm.initialiseResourceGroup("AudioScripts");
    }
    audio->CreateSounds();
    scene = Ogre::Root::getSingleton().hasSceneManager("AudioTestScene")
                ? Ogre::Root::getSingleton().getSceneManager("AudioTestScene")
                : Ogre::Root::getSingleton().createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "AudioTestScene");
    auto& hooks = VX::Audio::GetAudioHooks();
    hooks = VX::Audio::AudioHooks();
    Ogre::SceneManager* sm = scene;
    hooks.currentSceneManager = [sm] { return sm; };
    audio->AttachCameraAndListener(scene, nullptr);
}

GameAudio::~GameAudio()
{
    // The sounds hang on scene nodes, so the audio system goes first and the scene is cleared
    // last.
    audio.reset();
    VX::Audio::GetAudioHooks() = VX::Audio::AudioHooks();
    if (scene)
        scene->clearScene();
}

VX::Sound::SoundObject* GameAudio::Object(const std::string& name)
{
    return VX::Sound::SoundManager::Get().GetSound(name);
}

// An unknown resource also gives false, so a negative check does not show that the name exists.
bool GameAudio::AnyPlaying(const std::string& resource)
{
    AudioResource* res = Lib().FindAudioResourceByName(resource);
    if (!res)
        return false;
    for (auto& kv : res->sounds)
        if (auto* s = Object(kv.first))
            if (s->IsPlaying())
                return true;
    return false;
}

namespace
{
class ErrorListener : public Ogre::ScriptCompilerListener
{
public:
    std::vector<std::pair<int, int>>* out = nullptr;
    std::string lastMessage;
    void handleError(Ogre::ScriptCompiler*, Ogre::uint32 code, const Ogre::String&, int line,
                     const Ogre::String& msg) override
    {
        // The list is optional; without one just the last message is kept.
        if (out)
            out->emplace_back(int(code), line);
        lastMessage = msg;
    }
};
} // namespace

void CompileAudioScript(const std::string& text, std::vector<std::pair<int, int>>* errors)
{
    Ogre::ScriptCompiler compiler;
    ErrorListener listener;
    listener.out = errors;
    compiler.setListener(&listener);
    compiler.registerCustomWordId("audio");
    compiler.registerCustomWordId("gapless_audio");
    compiler.registerCustomWordId("random_file");
    compiler.compile(text, "test.audio", "General");
}
} // namespace AudioTest
