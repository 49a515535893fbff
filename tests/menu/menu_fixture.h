/*
 * Gives a test a headless menu that it can drive by hand. SetUp loads the overlay script,
 * publishes the store and a set of lambdas as the menu's services, and only then builds the
 * controls and the machine; TearDown starts with the machine. Tests send keys and mouse events to
 * the current screen and step time with Frame or Open. What the screens ask for or change passes
 * through the lambdas into the fixture's fields, which a test sets beforehand and reads
 * afterwards.
 */
#pragma once
#include "mock_overlay_store.h"

#include "GameEngine/ControlsState.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"
#include "GameEngine/VXJoyPad.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

// A menu state machine over the real overlay scripts, with the rest of the
// game replaced by recorders.
class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.LoadScript(std::string(VX_MEDIA_DIR) + "/Menu/Menu.overlay");
        VX::Menu::SetOverlayStore(&store);
        auto& s = VX::Menu::GetMenuServices();
        // Besides recording the name, this checks each sound played in any test: music must come
        // with mode 2 and priority 200, everything else with mode 0 and priority 100.
        s.playSound = [this](const std::string& name, int mode, bool music, int priority) {
            sounds.push_back(name);
            if (music)
                EXPECT_TRUE(mode == 2 && priority == 200) << name;
            else
                EXPECT_TRUE(mode == 0 && priority == 100) << name;
        };
        s.stopSound = [this](const std::string& name) { stopped.push_back(name); };
        // The "*" entry tells a stop of all sounds from the stop of a named one.
        s.stopAllSounds = [this] { stopped.push_back("*"); };
        s.saveFileExists = [this] { return saveFile; };
        // Returns whether there was a save file, but counts the call either way, so a test can see
        // a deletion that found nothing to delete.
        s.deleteSaveFile = [this] {
            const bool had = saveFile;
            saveFile = false;
            ++deletes;
            return had;
        };
        s.missionNumber = [this] { return mission; };
        s.loadNextMission = [this] { ++missionLoads; };
        s.resumeGame = [this] { ++resumes; };
        s.quit = [this] { ++quits; };
        s.reloadMission = [this] {
            ++reloads;
            return mission;
        };
        s.getMasterVolume = [this] { return masterVolume; };
        s.setMasterVolume = [this](float v) { masterVolume = v; };
        s.getMusicVolume = [this] { return musicVolume; };
        s.setMusicVolume = [this](float v) { musicVolume = v; };
        s.getCameraType = [this] { return cameraType; };
        s.setCameraType = [this](int m) { cameraType = m; };
        s.getCameraSensitivity = [this] { return sensitivity; };
        // Sensitivity is clamped to 0.1 to 1, so setting 0 reads back as 0.1; the two volumes are
        // kept exactly as given.
        s.setCameraSensitivity = [this](float v) { sensitivity = std::clamp(v, 0.1f, 1.0f); };
        s.setTextureScroll = [this](const std::string& material, float, float v) {
            scrolledMaterial = material;
            scroll = v;
        };
        s.setBlackScreenAlpha = [this](float a) { blackAlpha = a; };
        // Video time stands still unless a test moves videoTime itself; the clip always lasts 5
        // seconds. An empty videoClip means that nothing is playing.
        s.startVideo = [this](const std::string& clip, const std::string&) {
            videoClip = clip;
            videoTime = 0;
        };
        s.stopVideo = [this](const std::string&) { videoClip.clear(); };
        s.videoTimePosition = [this] { return videoTime; };
        s.videoDuration = [] { return 5.0; };
        s.log = [this](const std::string& line) { logs.push_back(line); };

        // One folder per process: ctest runs these cases side by side, and
        // two saves of one controller.cfg would race for its temporary file.
        folder = std::string(::testing::TempDir()) + "/menu_joypad_" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        VX::JoyPad::SetConfigFolder(folder);
        // The joypad is shared and outlives the fixture, so bindings or a capture left by an
        // earlier test in the same process are cleared here.
        GetJoyPad().SetDefaultBindings();
        GetJoyPad().SetCapturing(false);
        controls = std::make_unique<ControlsState>();
        machine = std::make_unique<CMenuStateMachine>(nullptr);
    }

    void TearDown() override
    {
        // The machine goes first, while the store, the services and the controls that its screens
        // may use still exist.
        machine.reset();
        controls.reset();
        VX::Menu::SetOverlayStore(nullptr);
        // The lambdas hold this fixture's address and must be gone before it is destroyed.
        VX::Menu::ResetMenuServices();
        // With an error code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;

    // Requests a screen and runs the frame that enters it.
    CMenuScreen* Open(int id)
    {
        machine->SetNextState(id);
        machine->Update(0.016f);
        return machine->GetCurrentScreen();
    }
    CMenuScreen* Current() const { return machine->GetCurrentScreen(); }
    int CurrentId() const { return Current() ? Current()->GetId() : -1; }
    // Here -1 means that no change of screen is waiting for the next frame.
    int PendingId() const { return machine->GetPendingScreen() ? machine->GetPendingScreen()->GetId() : -1; }
    std::string CurrentItem() const
    {
        return Current() && Current()->GetCurrentItem() ? Current()->GetCurrentItem()->GetName() : "";
    }
    // Needs a current screen. Return alone carries a character code, 13; other keys send 0.
    void Key(OIS::KeyCode key) { Current()->KeyPressed(OIS::KeyEvent(nullptr, key, key == OIS::KC_RETURN ? 13 : 0)); }
    void Frame(float dt = 0.016f) { machine->Update(dt); }

    // Takes positions as fractions of the window and rounds to the nearest pixel: 0.5 of 1024
    // gives 512.
    OIS::MouseEvent MouseAt(float x, float y)
    {
        mouse.X.abs = static_cast<int>(x * store.windowWidth + 0.5f);
        mouse.Y.abs = static_cast<int>(y * store.windowHeight + 0.5f);
        return OIS::MouseEvent(nullptr, mouse);
    }
    // The centre of an element.
    OIS::MouseEvent MouseOn(const std::string& element)
    {
        MockElement& e = store.Element(element);
        return MouseAt(e.left + e.width / 2, e.top + e.height / 2);
    }
    void Click(const std::string& element)
    {
        Current()->MouseMoved(MouseOn(element));
        Current()->MousePressed(MouseOn(element), OIS::MB_Left);
        Current()->MouseReleased(MouseOn(element), OIS::MB_Left);
    }
    int Count(const std::vector<std::string>& v, const std::string& s) const
    {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }

    MockOverlayStore store;
    std::unique_ptr<ControlsState> controls;
    std::unique_ptr<CMenuStateMachine> machine;
    // OIS::MouseEvent keeps a reference to its state, so the state has to outlive the event. A
    // later MouseAt also moves the events made before it.
    OIS::MouseState mouse;
    std::vector<std::string> sounds, stopped, logs;
    bool saveFile = false;
    int deletes = 0, mission = 1, missionLoads = 0, resumes = 0, quits = 0, reloads = 0;
    // A blackAlpha of -1 lies outside the range of an alpha and so shows that it was never set.
    float masterVolume = 1.0f, musicVolume = 0.5f, sensitivity = 0.5f, blackAlpha = -1.0f, scroll = 0.0f;
    int cameraType = 0;
    std::string scrolledMaterial, videoClip;
    double videoTime = 0;
};
