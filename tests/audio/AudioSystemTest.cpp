// The audio system: music, its volume setting, the skid loop, weapon loops,
// combo and pickup names, the distant moan and the camera's ear node.
#include "AudioTestEnv.h"

#include "GameEngine/Audio/GameSounds.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <map>

using AudioTest::GameAudio;
using AudioTest::LogCapture;

namespace
{
// Covers the life of a music name: a first play registers it, a repeat changes nothing, and a stop
// clears the registration so that the same call can start it again.
TEST(AudioSystem, MusicStartsOnceUntilStopped)
{
    GameAudio env;
    PlaySound("Music/menu", 2, true, 200);
    // This call repeats the one above exactly. If it were not ignored, extra sounds would be made
    // for the track and the copy count below would exceed two.
    PlaySound("Music/menu", 2, true, 200);
    EXPECT_TRUE(env.audio->IsMusicRegistered("Music/menu"));
    EXPECT_TRUE(env.AnyPlaying("Music/menu"));
    EXPECT_EQ(env.Lib().CountSoundCopies("Music/menu"), 2) << "two pieces, no copy";
    // The resource is the script's entry for the track, and its sounds map holds the sound names
    // as keys. With no settings hook installed its volume is 0.5, the value the next test also
    // expects for settings it cannot use.
    AudioResource* res = env.Lib().FindAudioResourceByName("Music/menu");
    EXPECT_FLOAT_EQ(res->volume, 0.5f);
    for (auto& kv : res->sounds)
        EXPECT_EQ(env.Object(kv.first)->GetPriority(), 200);
    StopSound("Music/menu");
    EXPECT_FALSE(env.audio->IsMusicRegistered("Music/menu"));
    EXPECT_FALSE(env.AnyPlaying("Music/menu"));
    PlaySound("Music/menu", 2, true, 200);
    EXPECT_TRUE(env.AnyPlaying("Music/menu"));
}

TEST(AudioSystem, MusicVolumeComesFromTheSettingsAndIsSaved)
{
    // The first systems here are built without GameAudio, so the engine root has to be made by
    // hand.
    AudioTest::EnsureRoot();
    std::map<std::string, std::string> settings{{"MusicVolume", "0.8"}};
    int saves = 0;
    // The hooks capture the map and the counter by reference, so every system built below reads
    // and writes the same settings. The hooks are global, hence a lambda that can put them back
    // whenever they have been replaced.
    auto install = [&] {
        auto& h = VX::Audio::GetAudioHooks();
        h.getSetting = [&](const std::string& k) { return settings.count(k) ? settings[k] : std::string(); };
        h.setSetting = [&](const std::string& k, const std::string& v) { settings[k] = v; };
        h.saveSettings = [&] { ++saves; };
    };
    {
        install();
        CAudioSystem sys;
        EXPECT_FLOAT_EQ(sys.GetMusicVolume(), 0.8f);
        sys.SetMusicVolume(0.3f);  // sounds not created yet: nothing
        EXPECT_EQ(saves, 0);
    }
    // Values out of range are not clamped: 7 does not become 1 and -1 does not become 0. Like a
    // word, they are dropped in favour of 0.5.
    for (const char* bad : {"", "loud", "7", "-1"})
    {
        settings["MusicVolume"] = bad;
        install();
        CAudioSystem sys;
        EXPECT_FLOAT_EQ(sys.GetMusicVolume(), 0.5f) << bad;
    }
    GameAudio env;
    // Must follow the GameAudio constructor, which replaces the hooks with empty ones. Installed
    // earlier, the save below would never reach the counter.
    install();
    PlaySound("Music/chapter1", 2, true, 200);
    env.audio->SetMusicVolume(0.25f);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(settings["MusicVolume"], "0.25");
    AudioResource* res = env.Lib().FindAudioResourceByName("Music/chapter1");
    // What a sound object receives is the setting scaled by the resource's own gain, so a quiet
    // track keeps its balance against the others at 0.25 as at any other setting.
    for (auto& kv : res->sounds)
        EXPECT_FLOAT_EQ(env.Object(kv.first)->GetVolume(), 0.25f * res->gain);
    env.audio->SetMusicVolume(0.25f);
    EXPECT_EQ(saves, 1) << "an unchanged volume is not saved again";
}

struct SkidCase
{
    float speed;
    int skidFrames;
    int frameOn;   // 1-based frame the sound starts, 0: never
    int frameOff;  // frames after the skid ends until it stops
};

class SkidHysteresis : public ::testing::TestWithParam<SkidCase>
{
};

// Feeds the skid flag for a number of frames, then ten more without it, and records the frames
// where the sound switches. With 20 skid frames at speed 60 the sound starts in frame 4 and stops
// in frame 24, which gives 24 - 20 = 4 for the second result.
TEST_P(SkidHysteresis, StartsAndStopsAfterFourFrames)
{
    GameAudio env;
    const SkidCase c = GetParam();
    // The speed comes through a hook, so no car is needed; returning true says that there is one.
    VX::Audio::GetAudioHooks().playerCarForwardSpeed = [&](float& s) {
        s = c.speed;
        return true;
    };
    // Both stay 0 when the sound never switches, which is how the rows without sound are written.
    int on = 0, off = 0;
    for (int f = 1; f <= c.skidFrames + 10; ++f)
    {
        // The flag has to be set before Update, which acts on it, and is cleared again afterwards
        // so that one frame's skid cannot count for the next.
        env.audio->SetSkidThisFrame(f <= c.skidFrames);
        bool was = env.audio->IsSkidSoundOn();
        env.audio->Update(1.0f / 60, true);
        env.audio->SetSkidThisFrame(false);
        if (!was && env.audio->IsSkidSoundOn())
        {
            on = f;
            EXPECT_TRUE(env.AnyPlaying("Car/tire_skid"));
        }
        if (was && !env.audio->IsSkidSoundOn())
        {
            off = f - c.skidFrames;
            EXPECT_FALSE(env.AnyPlaying("Car/tire_skid"));
        }
    }
    EXPECT_EQ(on, c.frameOn);
    EXPECT_EQ(off, c.frameOff);
}

// Speed 50 stays silent and 60 does not, so the limit lies at 50 or above. Three skid frames are
// one short of the four needed to start, even when the car is fast enough.
INSTANTIATE_TEST_SUITE_P(Speeds, SkidHysteresis,
                         ::testing::Values(SkidCase{40, 20, 0, 0}, SkidCase{60, 20, 4, 4}, SkidCase{60, 3, 0, 0},
                                           SkidCase{50, 20, 0, 0}));

// Each UpdateWeaponLoopSound call stands for one shot. Ids 17 and 14 are the machine gun and the
// flamethrower in the loop table of the next test.
TEST(GameSounds, WeaponLoopStartsOnPressAndStopsOnRelease)
{
    GameAudio env;
    int weapon = 17;
    bool pressed = true;
    auto& h = VX::Audio::GetAudioHooks();
    h.currentWeaponId = [&] { return weapon; };
    h.fireJustPressed = [&] { return pressed; };
    UpdateWeaponLoopSound();
    pressed = false;
    // The press is over but the shots go on, as with a held button. The loop must survive these
    // ten calls without being started again.
    for (int shot = 0; shot < 10; ++shot)
        UpdateWeaponLoopSound();
    EXPECT_TRUE(env.AnyPlaying("weapon_machinegun"));
    EXPECT_EQ(env.Lib().CountSoundCopies("weapon_machinegun"), 1) << "held fire starts it once";
    StopWeaponLoopSound();
    EXPECT_FALSE(env.AnyPlaying("weapon_machinegun"));
    // Switching weapon stops the old loop at the next shot.
    pressed = true;
    UpdateWeaponLoopSound();
    weapon = 14;
    // The button still reads as pressed, so this one call has to stop the old weapon's loop and
    // start the new one.
    UpdateWeaponLoopSound();
    EXPECT_FALSE(env.AnyPlaying("weapon_machinegun"));
    EXPECT_TRUE(env.AnyPlaying("weapon_flamethrower"));
    ResetWeaponLoopSound();
}

TEST(GameSounds, NamesByNumber)
{
    // Numbers above 10 share the sound of 10, and so does 0, so a long combo such as 12 still has
    // a sound to play.
    const std::pair<int, const char*> payments[] = {{1, "Ui/comboPayment1"}, {9, "Ui/comboPayment9"},
                                                    {10, "Ui/comboPayment10"}, {12, "Ui/comboPayment10"},
                                                    {0, "Ui/comboPayment10"}};
    for (auto& p : payments)
        EXPECT_EQ(ComboPaymentSoundName(p.first), p.second);
    // From 2 to 6 the number picks its own sound. Anything outside that range, 1 as well as 9,
    // gets the sound of 7.
    const std::pair<int, const char*> multipliers[] = {
        {1, "Ui/comboX7"}, {2, "Ui/comboX2"}, {6, "Ui/comboX6"}, {7, "Ui/comboX7"}, {9, "Ui/comboX7"}};
    for (auto& p : multipliers)
        EXPECT_EQ(ComboMultiplierSoundName(p.first), p.second);
    // Ids without a pickup sound of their own, such as 3 and 99, fall back to the default name.
    const std::pair<int, const char*> pickups[] = {
        {7, "Pickup/turbo"},    {8, "Pickup/money"},      {10, "Pickup/health"}, {12, "Pickup/railgun"},
        {13, "Pickup/rockets"}, {14, "Pickup/flamer"},    {15, "pickup_mortar"}, {17, "Pickup/machinegun"},
        {3, "pickup_default"},  {99, "pickup_default"}};
    for (auto& p : pickups)
        EXPECT_EQ(PickupSoundName(p.first), p.second);
    const std::pair<int, const char*> loops[] = {{7, "Car/nitro_loop"},     {12, "weapon_railgun"},
                                                 {13, "weapon_rocket_lancher"}, {14, "weapon_flamethrower"},
                                                 {15, "weapon_mortar"},     {17, "weapon_machinegun"},
                                                 {3, ""}};
    for (auto& p : loops)
        EXPECT_EQ(WeaponLoopSoundName(p.first), p.second);
}

TEST(GameSounds, ComboAndPickupSoundsPlay)
{
    GameAudio env;
    // The arguments include fallbacks from the tables above, so this also shows that the
    // substituted names exist in the scripts: 12 plays comboPayment10 and 1 plays comboX7.
    PlayComboPaymentSound(12);
    PlayComboMultiplierSound(1);
    PlayPickupSound(15);
    PlayPickupSound(8);
    EXPECT_TRUE(env.AnyPlaying("Ui/comboPayment10"));
    EXPECT_TRUE(env.AnyPlaying("Ui/comboX7"));
    EXPECT_TRUE(env.AnyPlaying("pickup_mortar"));
    EXPECT_TRUE(env.AnyPlaying("Pickup/money"));
    EXPECT_EQ(env.Object("Pickup/money")->GetPriority(), 100);
}

TEST(GameSounds, DistantMoanPicksAZombieAndTheWalkEnds)
{
    GameAudio env;
    LogCapture log;
    // The hook returns whatever this list holds at the time of the call, so the test changes the
    // surroundings by assigning to it.
    std::vector<VX::Audio::NearbyEntity> near;
    auto& h = VX::Audio::GetAudioHooks();
    h.playerCarForwardSpeed = [](float& s) {
        s = 0;
        return true;
    };
    h.entitiesNearPlayerCar = [&](float radius) {
        EXPECT_FLOAT_EQ(radius, 300.0f);
        return near;
    };
    // Nothing but civilians and zombies without nodes: the walk must end.
    for (int i = 0; i < 5000; ++i)
        near.push_back({i % 2 ? 11 : 4, nullptr});
    PlayDistantZombieMoan();
    EXPECT_FALSE(env.AnyPlaying("zombie_normal_male_distant_moan"));

    Ogre::SceneNode* z = env.scene->getRootSceneNode()->createChildSceneNode("Zombie_42");
    // Type 4 is the zombie and 11 the civilian. Just one entry has both the right type and a node
    // to attach a sound to.
    near = {{11, nullptr}, {4, z}, {11, nullptr}};
    // A single call need not start a moan, so up to 50 are made. Stopping at the first success is
    // what makes the exact count of one log line below valid.
    for (int i = 0; i < 50 && !env.AnyPlaying("zombie_normal_male_distant_moan"); ++i)
        PlayDistantZombieMoan();
    ASSERT_TRUE(env.AnyPlaying("zombie_normal_male_distant_moan"));
    EXPECT_EQ(log.CountContaining("ZombieMoan (Zombie_42): zombie_normal_male_distant_moan"), 1);
    AudioResource* res = env.Lib().FindAudioResourceByName("zombie_normal_male_distant_moan");
    // The resource can own several sounds, so the search goes by attached node: one of them, and
    // no more, may hang on the zombie.
    int onZombie = 0;
    for (auto& kv : res->sounds)
        if (env.Object(kv.first)->GetAttachedNode() == z)
        {
            ++onZombie;
            EXPECT_FLOAT_EQ(env.Object(kv.first)->GetMaxDistance(), 150.0f);
            EXPECT_FLOAT_EQ(env.Object(kv.first)->GetReferenceDistance(), 40.0f);
        }
    EXPECT_EQ(onZombie, 1);
    // No sound may keep pointing at the node after this call, or it would be left with a dangling
    // pointer once the zombie's node is destroyed.
    DetachZombieMoan(z);
    for (auto& kv : res->sounds)
        EXPECT_NE(env.Object(kv.first)->GetAttachedNode(), z);

    h.playerCarForwardSpeed = [](float&) { return false; };  // no car, no moan
    // Silences the moan from the first part; otherwise the last check would see that one instead
    // of the result of the new call.
    VX::Sound::SoundManager::Get().StopAllSounds();
    PlayDistantZombieMoan();
    EXPECT_FALSE(env.AnyPlaying("zombie_normal_male_distant_moan"));
}

TEST(AudioSystem, CameraAndListenerHangOnTheCameraNodes)
{
    GameAudio env;
    Ogre::Camera* cam = env.scene->createCamera("TestCam");
    // Ogre throws when an object that already has a parent is attached again, so starting from
    // another node proves that the call detaches the camera first.
    env.scene->getRootSceneNode()->createChildSceneNode("elsewhere")->attachObject(cam);
    env.audio->AttachCameraAndListener(env.scene, cam);
    // The expected tree is camRootNode, below it camNode, and below that both the camera and
    // earsNode, so the listener moves with the view.
    Ogre::SceneNode* camNode = env.scene->getSceneNode("camNode");
    EXPECT_EQ(camNode->getParentSceneNode(), env.scene->getSceneNode("camRootNode"));
    EXPECT_EQ(cam->getParentSceneNode(), camNode);
    Ogre::SceneNode* ears = env.scene->getSceneNode("earsNode");
    EXPECT_EQ(ears->getParentSceneNode(), camNode);
    EXPECT_EQ(VX::Sound::SoundManager::Get().GetListenerNode(), ears);
    env.audio->AttachCameraAndListener(env.scene, cam);  // again: the same nodes
    EXPECT_EQ(env.scene->getSceneNode("earsNode"), ears);
    // The scene manager is shared by later tests, so the camera is removed here and its name
    // becomes free again.
    env.scene->destroyCamera(cam);
}
} // namespace
