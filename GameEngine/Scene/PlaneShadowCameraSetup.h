#pragma once
// Shadow camera set-ups. The plane set-up fits an orthographic shadow camera
// over the part of the city the view can see between two horizontal planes
// (the street and the roof tops), so one directional light's shadow texture
// covers exactly what is on screen.
#include <OgrePrerequisites.h>
#include <OgreSharedPtr.h>
#include <OgrePlane.h>
#include <OgreShadowCameraSetup.h>
#include <OgreVector.h>

#include <array>

namespace VX
{
class PlaneShadowCameraSetup : public Ogre::ShadowCameraSetup
{
public:
    PlaneShadowCameraSetup();

    void getShadowCamera(const Ogre::SceneManager* sm, const Ogre::Camera* cam, const Ogre::Viewport* vp,
                         const Ogre::Light* light, Ogre::Camera* texCam, size_t iteration) const override;

    float GetExtensionDistance() const { return extensionDistance; }
    void SetExtensionDistance(float d) { extensionDistance = d; }
    float GetLookAtDistance() const { return lookAtDistance; }
    void SetLookAtDistance(float d) { lookAtDistance = d; }
    const Ogre::Plane& GetLowerPlane() const { return lowerPlane; }
    const Ogre::Plane& GetUpperPlane() const { return upperPlane; }
    void SetPlanes(float lowerHeight, float upperHeight);

    using Quad = std::array<Ogre::Vector3, 4>;
    // The view's footprint on a plane as a rectangle whose edges follow the
    // light's direction; false when the frustum does not cut the plane in
    // four points.
    static bool FrustumQuad(const Ogre::Camera* cam, const Ogre::Plane& plane, const Ogre::Vector3& towardsLight,
                            Quad& quad);

private:
    float extensionDistance = 0;
    float lookAtDistance = 1000;
    Ogre::Plane lowerPlane;
    Ogre::Plane upperPlane;
};

// The engine's default set-up, clipped at the light's shadow far distance
// (the car's spot lights).
class DefaultShadowCameraSetup : public Ogre::DefaultShadowCameraSetup
{
public:
    void getShadowCamera(const Ogre::SceneManager* sm, const Ogre::Camera* cam, const Ogre::Viewport* vp,
                         const Ogre::Light* light, Ogre::Camera* texCam, size_t iteration) const override;
};
} // namespace VX
