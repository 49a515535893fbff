// Costs on the render thread: a sound played by name (with copies of a busy
// one), the distant-moan walk over a crowd, the sound layer's frame update
// with every sound object alive, and an engine-state change on the stream.
#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioSystem.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Audio/SoundLibrary.h"
#include "Platform/Sound/SoundManager.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
// Sets up OGRE without a render window, the audio system and the sound scripts, once for all
// benchmarks here.
struct Env
{
    Env()
    {
        // Picks OpenAL Soft's null output, so no sound device is needed. The last argument 0 keeps
        // a value already set in the environment. It has to come before the audio system starts,
        // since the driver list is read when OpenAL initialises.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Made before Root, which otherwise creates a log manager of its own. The last createLog
        // argument suppresses the log file.
        auto* lm = new Ogre::LogManager;
        lm->createLog("bench-audio.log", true, false, true);
        new Ogre::Root("", "", "");
        // Keeps hardware buffers in ordinary memory, as no render system is set up to provide
        // them.
        new Ogre::DefaultHardwareBufferManager;
        audio.reset(new CAudioSystem);
        audio->Init();
        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "Bench", true);
        rgm.addResourceLocation(std::string(VX_MEDIA_DIR) + "/Scripts/Audio", "FileSystem", "Bench");
        rgm.initialiseResourceGroup("Bench");
        audio->CreateSounds();
        scene = Ogre::Root::getSingleton().createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME);
        // A local copy lets the lambda capture the pointer by value instead of capturing this.
        Ogre::SceneManager* sm = scene;
        VX::Audio::GetAudioHooks().currentSceneManager = [sm] { return sm; };
        audio->AttachCameraAndListener(scene, nullptr);
    }
    std::unique_ptr<CAudioSystem> audio;
    Ogre::SceneManager* scene = nullptr;
};

// Built on the first call and then shared. Benchmarks call it before their timing loop, so the
// setup isn't measured.
Env& GetEnv()
{
    static Env env;
    return env;
}

void BM_PlaySoundWithCopies(benchmark::State& state)
{
    Env& env = GetEnv();
    for (auto _ : state)
    {
        // One iteration is five plays, so divide the reported time by five for the cost of one.
        for (int i = 0; i < 5; ++i)  // the fifth finds four busy copies
            PlaySound("Car/crash", 0, false, 100);
        state.PauseTiming();
        VX::Sound::SoundManager::Get().StopAllSounds();
        env.audio->Update(0.0f, false);  // releases the copies
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaySoundWithCopies);

void BM_DistantMoanWalk(benchmark::State& state)
{
    GetEnv();
    std::vector<VX::Audio::NearbyEntity> crowd(size_t(state.range(0)), VX::Audio::NearbyEntity{11, nullptr});
    auto& h = VX::Audio::GetAudioHooks();
    h.playerCarForwardSpeed = [](float& s) {
        s = 0;
        return true;
    };
    // Captures the local crowd by reference, so the hook must be cleared before this function
    // returns. The lambda returns by value, so the measured time includes a copy of the crowd.
    h.entitiesNearPlayerCar = [&](float) { return crowd; };
    for (auto _ : state)
        PlayDistantZombieMoan();
    h.entitiesNearPlayerCar = nullptr;
}
BENCHMARK(BM_DistantMoanWalk)->Arg(100)->Arg(2000);

void BM_SoundLayerFrameUpdate(benchmark::State& state)
{
    Env& env = GetEnv();
    PlaySound("Music/menu", 2, true, 200);
    for (auto _ : state)
        env.audio->Update(1.0f / 60, false);
    StopSound("Music/menu");
}
BENCHMARK(BM_SoundLayerFrameUpdate);

void BM_EngineStreamSwitch(benchmark::State& state)
{
    Env& env = GetEnv();
    const char* states[] = {"engine_taxi_gear1", "engine_taxi_gear2"};
    int i = 0;
    // i++ & 1 gives 0, 1, 0, 1, so within a run each call asks for a different state from the one
    // before.
    for (auto _ : state)
        env.audio->GetLibrary()->PlayGaplessStream("carengine_gapless", states[i++ & 1], "earsNode", true);
}
BENCHMARK(BM_EngineStreamSwitch);
} // namespace
