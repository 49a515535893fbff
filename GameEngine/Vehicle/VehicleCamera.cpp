#include "GameEngine/Vehicle/VehicleCamera.h"

#include "GameEngine/GameClock.h"

#include <OIS/OISMouse.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
constexpr size_t kSpeedHistoryLength = 70;
constexpr float kBehind = 300;
constexpr float kAbove = 600;

float ParseFloat(const std::string& text, float fallback)
{
    // Accepts "0.5f" as the settings file writes it; "nan" would pass the
    // clamp and spin the camera.
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(v) ? fallback : v;
}

int ParseInt(const std::string& text, int fallback)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? fallback : static_cast<int>(std::clamp(v, -1000000L, 1000000L));
}

Ogre::Vector3 Flat(const Ogre::Vector3& v)
{
    return Ogre::Vector3(v.x, 0, v.z);
}

// The camera's ground position for a heading d: behind the car, with the
// view's fixed side offset.
Ogre::Vector2 EyeFor(const Ogre::Vector3& p, const Ogre::Vector3& d)
{
    return Ogre::Vector2(p.x - (kBehind * d.x - 25), p.z - (kBehind * d.z + 25));
}

Ogre::Vector3 Ahead(const Ogre::Vector3& p, const Ogre::Vector3& axis, float amount)
{
    return Ogre::Vector3(p.x + axis.x * amount, p.y, p.z + axis.z * amount);
}

void PushToHistory(std::deque<Ogre::Vector3>& history, size_t limit, const Ogre::Vector3& v)
{
    // A full history loses its oldest entry and takes nothing that step: the
    // averages then lag a little, which is what smooths the view.
    if (history.size() < limit)
        history.push_back(v);
    else if (!history.empty())
        history.pop_front();
}

void PushMouse(std::deque<int>& list, int r)
{
    if (list.size() >= 2)
        list.pop_front();
    else
        list.push_back(r);
}

int IntegerMean(const std::deque<int>& list)
{
    if (list.empty())
        return 0;
    long sum = 0;
    for (int v : list)
        sum += v;
    return static_cast<int>(sum / static_cast<long>(list.size()));
}
} // namespace

CameraSettingsAccess& GetCameraSettingsAccess()
{
    static CameraSettingsAccess access;
    return access;
}

CameraSources& GetCameraSources()
{
    static CameraSources sources;
    return sources;
}

CVehicleCamera& GetVehicleCamera()
{
    static CVehicleCamera camera(GetCameraSettingsAccess());
    return camera;
}

CVehicleCamera::CVehicleCamera(const CameraSettingsAccess& settings) : m_settings(settings)
{
    std::string type = m_settings.get ? m_settings.get(kTypeKey, "0") : "0";
    std::string sens = m_settings.get ? m_settings.get(kSensitivityKey, "0.5f") : "0.5f";
    SetCameraType(ParseInt(type, 0));
    SetSensitivity(ParseFloat(sens, 0.5f));
}

CVehicleCamera::~CVehicleCamera() = default;

void CVehicleCamera::WriteSetting(const std::string& key, const std::string& value)
{
    if (m_settings.set)
        m_settings.set(key, value);
    if (m_settings.save)
        m_settings.save();
}

void CVehicleCamera::SetCameraType(int mode)
{
    m_mode = std::clamp(mode, 0, 2);
    WriteSetting(kTypeKey, std::to_string(m_mode));
}

void CVehicleCamera::SetSensitivity(float sensitivity)
{
    m_sensitivity = std::clamp(sensitivity, 0.1f, 1.0f);
    std::ostringstream text;
    text << m_sensitivity;
    WriteSetting(kSensitivityKey, text.str());
}

void CVehicleCamera::DestroyCamera()
{
    if (!m_camera || !m_sceneManager)
        return;
    if (m_camera->getParentSceneNode())
        m_camera->getParentSceneNode()->detachObject(m_camera);
    m_sceneManager->destroyCamera(m_camera);
    if (m_node)
        m_sceneManager->destroySceneNode(m_node);
    m_camera = nullptr;
    m_node = nullptr;
    m_sceneManager = nullptr;
}

void CVehicleCamera::ForgetCamera()
{
    if (m_sceneManager && m_node && m_sceneManager->hasSceneNode(m_node->getName()))
        m_sceneManager->destroySceneNode(m_node);
    m_camera = nullptr;
    m_node = nullptr;
    m_sceneManager = nullptr;
}

void CVehicleCamera::CreateCamera(Ogre::SceneManager* sceneManager)
{
    // A scene manager that is gone (the game mode was reloaded) took the old
    // camera with it; only destroy through the one that made it.
    if (m_sceneManager == sceneManager)
        DestroyCamera();
    m_camera = nullptr;
    m_node = nullptr;
    m_sceneManager = sceneManager;

    m_camera = sceneManager->createCamera("VehicleCamera");
    m_node = sceneManager->getRootSceneNode()->createChildSceneNode("VehicleCamera");
    m_node->attachObject(m_camera);
    m_camera->setNearClipDistance(10);
    m_camera->setFarClipDistance(3000);
    m_camera->setAutoAspectRatio(true);
    const Ogre::ViewPoint vp = sceneManager->getSuggestedViewpoint();
    m_node->setPosition(vp.position);
    m_node->setOrientation(vp.orientation);
    // The camera never tracks a node on its own: every step places it.
    m_camera->setAutoTracking(false);
}

void CVehicleCamera::Update(float dt, const OIS::MouseState& mouse)
{
    CameraSources& sources = GetCameraSources();
    CarView car;
    if (!sources.car || !sources.car(car))
        return;
    TurnInput input;
    input.mouseX = mouse.X.rel;
    if (sources.pad)
        sources.pad(input);
    Step(dt, car, input);
}

void CVehicleCamera::Step(float dt, const CarView& car, const TurnInput& input)
{
    PushToHistory(m_speedHistory, kSpeedHistoryLength, Flat(car.velocity));
    UpdateZooms(dt, car);
    switch (m_mode)
    {
    case kStatic: UpdateStatic(car); break;
    case kMouse: UpdateMouse(dt, car, input); break;
    default: UpdateSmart(dt, car); break;
    }
}

void CVehicleCamera::UpdateZooms(float dt, const CarView& car)
{
    const float speed = Flat(car.velocity).length();
    const float oldest = m_speedHistory.empty() ? 0.0f : m_speedHistory.front().length();
    float& a = m_aheadZoom;
    if (speed > oldest && !car.handbrake)
    {
        a = a < 110 ? (1 + dt) * a : a + (221 - a) * dt;
        m_aheadHoldTime = VX::NowSeconds() + 1.0;
    }
    else if (VX::NowSeconds() >= m_aheadHoldTime)
    {
        a = a > 110 ? a - (221 - a) * dt : a - a * dt;
    }
    a = std::clamp(a, 1.0f, 220.0f);

    float& h = m_heightZoom;
    if (car.thrusters)
        h = h < 75 ? (1 + dt) * h : h + (151 - h) * dt;
    else
        h = h > 75 ? h - (151 - h) * dt : h - h * dt;
    h = std::clamp(h, 1.0f, 150.0f);
}

void CVehicleCamera::ClearHeld()
{
    m_heldHeading = Ogre::Vector3::ZERO;
}

void CVehicleCamera::Place(const Ogre::Vector3& carPos, const Ogre::Vector2& eyeXZ, const Ogre::Vector3& target)
{
    m_eye = Ogre::Vector3(eyeXZ.x, carPos.y + kAbove + m_heightZoom, eyeXZ.y);
    m_target = target;
    // The audio system may hang the camera under its own listener node:
    // move whichever node carries it.
    Ogre::SceneNode* node = m_camera ? m_camera->getParentSceneNode() : m_node;
    if (!node)
        return;
    node->_setDerivedPosition(m_eye);
    // Turned with the world's up as its yaw axis: a node's own lookAt takes
    // the shortest arc from its last direction, which rolls the view a
    // little more at every turn until the car no longer points up the
    // screen (or points down it).
    const Ogre::Vector3 back = (m_eye - m_target).normalisedCopy();
    const Ogre::Vector3 right = Ogre::Vector3::UNIT_Y.crossProduct(back);
    if (right.squaredLength() < 1e-8f)
        return;
    const Ogre::Vector3 x = right.normalisedCopy();
    node->_setDerivedOrientation(Ogre::Quaternion(x, back.crossProduct(x), back));
}

void CVehicleCamera::UpdateStatic(const CarView& car)
{
    const Ogre::Vector3 x = Flat(car.forwardAxis);
    ClearHeld();
    Place(car.position, EyeFor(car.position, x), Ahead(car.position, x, m_aheadZoom * 0.75f));
}

void CVehicleCamera::UpdateSmart(float dt, const CarView& car)
{
    const Ogre::Vector3 x = Flat(car.forwardAxis);
    const Ogre::Vector3& p = car.position;
    PushToHistory(m_headingHistory, static_cast<size_t>(m_headingHistorySize), x);
    Ogre::Vector3 m = Ogre::Vector3::ZERO;
    for (const Ogre::Vector3& h : m_headingHistory)
        m += h;
    if (!m_headingHistory.empty())
        m /= static_cast<float>(m_headingHistory.size());

    if (car.handbrake && m_heldHeading == Ogre::Vector3::ZERO)
    {
        m_heldHeading = m;
        m_heldAxis = x;
        m_headingRate[0] = m_headingRate[1] = 1;
        m_axisRate[0] = m_axisRate[1] = 1;
    }

    if (car.handbrake)
    {
        Place(p, EyeFor(p, m_heldHeading), Ahead(p, m_heldAxis, m_aheadZoom * 0.75f));
        return;
    }
    if (m_headingRate[0] == 0 || m_headingRate[1] == 0)
    {
        ClearHeld();
        Place(p, EyeFor(p, m), Ahead(p, x, m_aheadZoom * 0.75f));
        return;
    }

    // Swinging back after a handbrake turn, over many steps.
    const double k = std::clamp(5000.0 * dt, 1.0, 10000.0);
    m_headingRate[0] = (m.x - m_heldHeading.x) / k;
    m_headingRate[1] = (m.z - m_heldHeading.z) / k;
    m_axisRate[0] = (x.x - m_heldAxis.x) / k;
    m_axisRate[1] = (x.z - m_heldAxis.z) / k;
    m_heldHeading.x += static_cast<float>(m_headingRate[0]);
    m_heldHeading.z += static_cast<float>(m_headingRate[1]);
    m_heldAxis.x += static_cast<float>(m_axisRate[0]);
    m_heldAxis.z += static_cast<float>(m_axisRate[1]);

    const Ogre::Vector2 ideal = EyeFor(p, m);
    Ogre::Vector2 held = EyeFor(p, m_heldHeading);
    const float gap = (ideal - held).length();
    const Ogre::Vector2 car2(p.x, p.z);
    const Ogre::Vector2 away = held - car2;
    const float distance = away.length();
    if (0.7f * gap > distance && distance > 0)
        held += away / distance * (0.7f * gap - distance);
    Place(p, held, Ahead(p, m_heldAxis, m_aheadZoom * 0.75f));

    if (gap < 1)
    {
        m_headingRate[0] = m_headingRate[1] = 0;
        m_axisRate[0] = m_axisRate[1] = 0;
        m_heldHeading = Ogre::Vector3::ZERO;
        m_heldAxis = Ogre::Vector3::ZERO;
    }
}

void CVehicleCamera::UpdateMouse(float dt, const CarView& car, const TurnInput& input)
{
    const Ogre::Vector3 x = Flat(car.forwardAxis);
    ClearHeld();
    const Ogre::Vector3 target = Ahead(car.position, x, m_aheadZoom * 0.7f);

    if (input.mouseX > 0)
    {
        PushMouse(m_positiveMouse, input.mouseX);
        m_yaw += IntegerMean(m_positiveMouse) * m_sensitivity * dt * 0.05f;
    }
    else if (input.mouseX < 0)
    {
        PushMouse(m_negativeMouse, input.mouseX);
        m_yaw += IntegerMean(m_negativeMouse) * m_sensitivity * dt * 0.05f;
    }
    if (input.padLeft)
        m_yaw += m_sensitivity * input.padLeftValue * dt * 1.5f;
    else if (input.padRight)
        m_yaw -= m_sensitivity * input.padRightValue * dt * 1.5f;

    // Turned on the ground plane (x, z) like every 2-D heading: a positive
    // yaw swings the view from +x towards +z, so the mouse moved right turns
    // it right. (An engine yaw about +y would turn it the other way.)
    const Ogre::Vector3 d(std::cos(m_yaw), 0.0f, std::sin(m_yaw));
    Place(car.position, EyeFor(car.position, d), target);
}
