/*
 * Fits an orthographic shadow camera for a directional light to what the viewer sees between two
 * horizontal planes. The view frustum is cut with each plane and each cut is boxed in a rectangle;
 * the upper one is slid along the light onto the lower plane, and the lower one is grown to take
 * it in. An early return leaves the shadow camera's pose and window as they were, though its
 * custom matrices are already cleared. The second class keeps Ogre's default setup and replaces
 * the far clip distance.
 */
#include "GameEngine/Scene/PlaneShadowCameraSetup.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>

#include <vector>

namespace VX
{
namespace
{
Ogre::Plane Horizontal(float height)
{
    // The engine's plane from a normal and a constant: the points at that height.
    return Ogre::Plane(Ogre::Vector3::UNIT_Y, height);
}
} // namespace

PlaneShadowCameraSetup::PlaneShadowCameraSetup() : lowerPlane(Horizontal(0)), upperPlane(Horizontal(500)) {}

void PlaneShadowCameraSetup::SetPlanes(float lowerHeight, float upperHeight)
{
    lowerPlane = Horizontal(lowerHeight);
    upperPlane = Horizontal(upperHeight);
}

bool PlaneShadowCameraSetup::FrustumQuad(const Ogre::Camera* cam, const Ogre::Plane& plane,
                                         const Ogre::Vector3& towardsLight, Quad& quad)
{
    std::vector<Ogre::Vector4> points;
    cam->forwardIntersect(plane, &points);
    if (points.size() != 4)
        return false;
    const Ogre::Vector3& n = plane.normal;
    Ogre::Vector3 p0 = points[0].xyz();
    // Both axes lie in the plane: c runs across the light and f the way the light travels over the
    // ground. For a light towards (0.6, 0.8, 0), c is (0, 0, 1) and f is (-1, 0, 0).
    Ogre::Vector3 c = towardsLight.crossProduct(n).normalisedCopy();
    Ogre::Vector3 f = c.crossProduct(n).normalisedCopy();
    float eMin = 0, eMax = 0, mMin = 0, mMax = 0;
    for (int i = 1; i < 4; ++i)
    {
        Ogre::Vector3 d = points[i].xyz() - p0;
        float e = c.dotProduct(d), m = f.dotProduct(d);
        eMin = std::min(eMin, e);
        eMax = std::max(eMax, e);
        mMin = std::min(mMin, m);
        mMax = std::max(mMax, m);
    }
    // getShadowCamera relies on this corner order: 0 to 1 runs along c, 0 to 2 along f, and 3 is
    // opposite 0.
    quad[0] = p0 + c * eMax + f * mMin;
    quad[1] = p0 + c * eMin + f * mMin;
    quad[2] = p0 + c * eMax + f * mMax;
    quad[3] = p0 + c * eMin + f * mMax;
    return true;
}

void PlaneShadowCameraSetup::getShadowCamera(const Ogre::SceneManager*, const Ogre::Camera* cam,
                                             const Ogre::Viewport*, const Ogre::Light* light, Ogre::Camera* texCam,
                                             size_t) const
{
    texCam->setCustomViewMatrix(false);
    texCam->setCustomProjectionMatrix(false);
    if (light->getType() != Ogre::Light::LT_DIRECTIONAL)
        return;

    Ogre::Vector3 L = -light->getDerivedDirection().normalisedCopy();
    const Ogre::Vector3& n = lowerPlane.normal;
    Ogre::Vector3 right = L.crossProduct(n);
    // A light straight overhead has no direction across the street; keep
    // the camera as it was rather than build a degenerate frame.
    if (right.squaredLength() < 1e-8f)
        return;
    right.normalise();
    Ogre::Vector3 up = L.crossProduct(right).normalisedCopy();

    Quad a, b;
    if (!FrustumQuad(cam, lowerPlane, L, a) || !FrustumQuad(cam, upperPlane, L, b))
        return;
    for (auto& corner : b)
    {
        // A point on the upper plane casts its shadow where this ray lands. With L = (0.6, 0.8, 0)
        // and planes at 0 and 500, a corner at x = 0 travels 625 and lands at x = -375. A light
        // from below never hits, and the fit is given up.
        Ogre::Ray ray(corner, -L);
        std::pair<bool, Ogre::Real> hit = ray.intersects(lowerPlane);
        if (!hit.first)
            return;
        corner = ray.getPoint(hit.second);
    }

    Ogre::Vector3 ea = (a[2] - a[0]).normalisedCopy();
    Ogre::Vector3 eb = (a[1] - a[0]).normalisedCopy();
    Ogre::Vector3 a0 = a[0], a3 = a[3];
    // Both rectangles share axes and corner order, so b's corners 0 and 3 hold its extremes. A d
    // of -30 means b reaches 30 past the edge through corners 0 and 1, and that whole edge moves
    // out by 30.
    float d = ea.dotProduct(b[0] - a0);
    if (d < 0)
    {
        a[0] += ea * d;
        a[1] += ea * d;
    }
    d = eb.dotProduct(b[0] - a0);
    if (d < 0)
    {
        a[0] += eb * d;
        a[2] += eb * d;
    }
    d = eb.dotProduct(b[3] - a3);
    if (d > 0)
    {
        a[3] += eb * d;
        a[1] += eb * d;
    }
    d = ea.dotProduct(b[3] - a3);
    if (d > 0)
    {
        a[3] += ea * d;
        a[2] += ea * d;
    }

    Ogre::Vector3 centre = (a[0] + a[1] + a[2] + a[3]) * 0.25f;
    // Corner 3 can stay, as the size below uses only 0 to 2. The push is diagonal: on a 600 by 800
    // rectangle, a distance of 50 gives 660 by 880.
    for (int i = 0; i < 3; ++i)
        a[i] += (a[i] - centre).normalisedCopy() * extensionDistance;

    float width = (a[0] - a[1]).length();
    // The camera sees the ground at a slant, so the side is projected onto its up axis: 880 under
    // a light with L.y = 0.8 needs only 704.
    float height = std::abs((a[2] - a[0]).dotProduct(up));
    texCam->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    texCam->setOrthoWindow(width, height);
    texCam->setFarClipDistance(2000);
    texCam->setNearClipDistance(10);
    Ogre::Vector3 position = centre + L * lookAtDistance;
    // An Ogre camera looks down its local -Z, so L as the Z axis makes it look along the light.
    Ogre::Quaternion orientation(right, up, L);
    if (Ogre::SceneNode* node = texCam->getParentSceneNode())
    {
        // The node carries the whole pose, so the camera's own offset is cleared or it would be
        // added on top.
        texCam->setPosition(Ogre::Vector3::ZERO);
        texCam->setOrientation(Ogre::Quaternion::IDENTITY);
        node->setPosition(position);
        node->setOrientation(orientation);
    }
    else
    {
        texCam->setPosition(position);
        texCam->setOrientation(orientation);
    }
}

void DefaultShadowCameraSetup::getShadowCamera(const Ogre::SceneManager* sm, const Ogre::Camera* cam,
                                               const Ogre::Viewport* vp, const Ogre::Light* light,
                                               Ogre::Camera* texCam, size_t iteration) const
{
    Ogre::DefaultShadowCameraSetup::getShadowCamera(sm, cam, vp, light, texCam, iteration);
    // Has to follow the base call, so that a far distance set there does not win.
    texCam->setFarClipDistance(light->getShadowFarDistance());
}
} // namespace VX
