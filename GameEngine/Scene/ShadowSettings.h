#pragma once
// The game's shadow switch: texture shadows from the sun, fitted by the
// plane set-up, or none.
#include "GameEngine/Scene/PlaneShadowCameraSetup.h"

#include <memory>

namespace Ogre
{
class SceneManager;
}

namespace VX
{
class ShadowSettings
{
public:
    ShadowSettings(float extensionDistance, float lookAtDistance, Ogre::SceneManager* sceneManager);

    static void EnableShadows(ShadowSettings& settings, bool on);
    static void SetPlaneDistances(ShadowSettings& settings, float lowerHeight, float upperHeight);

    float GetExtensionDistance() const { return extensionDistance; }
    float GetLookAtDistance() const { return lookAtDistance; }
    // Also on the current plane set-up, when there is one.
    void SetExtensionDistance(float d);
    void SetLookAtDistance(float d);

    // The plane set-up the scene manager uses now, or null: shadows are off,
    // or something else (a scene file's "shadows" element) replaced it.
    PlaneShadowCameraSetup* GetCurrentSetup() const;
    Ogre::SceneManager* GetSceneManager() const { return sceneManager; }

private:
    float extensionDistance;
    float lookAtDistance;
    // The scene manager owns the set-up; a weak link never outlives it.
    std::weak_ptr<Ogre::ShadowCameraSetup> currentSetup;
    Ogre::SceneManager* sceneManager;
};
} // namespace VX
