#pragma once
// The one game camera: it follows the player's car from above and behind.
// Modes: 0 smart (follows the car's average heading and holds its view
// through handbrake turns), 1 static (behind the current heading), 2 mouse
// (turned with the mouse and the joypad). Two eased zooms pull the view
// ahead while the car accelerates and lift it while the turbo runs.
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <deque>
#include <functional>
#include <string>

namespace Ogre
{
class Camera;
class SceneManager;
class SceneNode;
} // namespace Ogre
namespace OIS
{
class MouseState;
}

// Where the settings live: the settings store, reached through these so the
// camera can be built and tested without the application.
struct CameraSettingsAccess
{
    std::function<std::string(const std::string& key, const std::string& fallback)> get;
    std::function<void(const std::string& key, const std::string& value)> set;
    std::function<void()> save;
};
// Installed by the application before the camera is first used.
CameraSettingsAccess& GetCameraSettingsAccess();

class CVehicleCamera
{
public:
    enum Mode
    {
        kSmart = 0,
        kStatic = 1,
        kMouse = 2,
    };

    // What the camera reads of the car each step.
    struct CarView
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;    // the car node's world position
        Ogre::Vector3 velocity = Ogre::Vector3::ZERO;    // linear velocity
        Ogre::Vector3 forwardAxis = Ogre::Vector3::UNIT_X; // x axis of the car's orientation
        bool handbrake = false;
        bool thrusters = false;
    };

    // The player's turning input for the mouse mode.
    struct TurnInput
    {
        int mouseX = 0; // horizontal mouse movement of this step
        bool padLeft = false, padRight = false;
        float padLeftValue = 0, padRightValue = 0;
    };

    explicit CVehicleCamera(const CameraSettingsAccess& settings);
    ~CVehicleCamera();

    void SetCameraType(int mode);
    void SetSensitivity(float sensitivity);
    int GetCameraType() const { return m_mode; }
    float GetSensitivity() const { return m_sensitivity; }

    void CreateCamera(Ogre::SceneManager* sceneManager);
    void DestroyCamera();
    // The mode destroyed the engine camera itself: drop our node and forget it.
    void ForgetCamera();
    Ogre::Camera* GetCamera() const { return m_camera; }
    Ogre::SceneNode* GetCameraNode() const { return m_node; }

    // Called twice per fixed physics step; reads the player's car and input.
    void Update(float dt, const OIS::MouseState& mouse);
    // One step from given car and input; places the camera when it exists.
    void Step(float dt, const CarView& car, const TurnInput& input);

    float GetAheadZoom() const { return m_aheadZoom; }
    float GetHeightZoom() const { return m_heightZoom; }
    const Ogre::Vector3& GetEyePosition() const { return m_eye; }
    const Ogre::Vector3& GetLookTarget() const { return m_target; }
    const Ogre::Vector3& GetHeldHeading() const { return m_heldHeading; }
    float GetYaw() const { return m_yaw; }
    size_t GetSpeedHistorySize() const { return m_speedHistory.size(); }
    size_t GetHeadingHistorySize() const { return m_headingHistory.size(); }

    static constexpr const char* kTypeKey = "Camera type";
    static constexpr const char* kSensitivityKey = "Camera sensitivity";

private:
    void UpdateZooms(float dt, const CarView& car);
    void UpdateStatic(const CarView& car);
    void UpdateSmart(float dt, const CarView& car);
    void UpdateMouse(float dt, const CarView& car, const TurnInput& input);
    void Place(const Ogre::Vector3& carPos, const Ogre::Vector2& eyeXZ, const Ogre::Vector3& target);
    void ClearHeld();
    void WriteSetting(const std::string& key, const std::string& value);

    CameraSettingsAccess m_settings;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    float m_aheadZoom = 1;
    float m_heightZoom = 1;
    std::deque<Ogre::Vector3> m_speedHistory;
    std::deque<Ogre::Vector3> m_headingHistory;
    double m_aheadHoldTime = 0;
    Ogre::Vector3 m_heldHeading = Ogre::Vector3::ZERO;
    double m_headingRate[2] = {0, 0};
    double m_axisRate[2] = {0, 0};
    Ogre::Vector3 m_heldAxis = Ogre::Vector3::ZERO;
    int m_mode = 0;
    float m_headingHistorySize = 120;
    float m_sensitivity = 0.5f;
    float m_yaw = 0;
    std::deque<int> m_positiveMouse;
    std::deque<int> m_negativeMouse;
    Ogre::Vector3 m_eye = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_target = Ogre::Vector3::ZERO;
};

CVehicleCamera& GetVehicleCamera();

// Where the camera gets the car and the turning input in the game; filled in
// by the car and the controls once they exist. Returns false with no car.
struct CameraSources
{
    std::function<bool(CVehicleCamera::CarView&)> car;
    std::function<void(CVehicleCamera::TurnInput&)> pad;
};
CameraSources& GetCameraSources();
