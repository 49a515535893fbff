// Soft shadows on the city's lit material: a long wall the sun only grazes,
// seen from high over a wide stretch of the city (a shadow-map texel then
// covers several units), is lit evenly, without the stripes of a surface
// shadowing itself through the soft shadow's neighbouring taps.
#include "render_env.h"

#include "GameEngine/Scene/ShadowSettings.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMeshManager.h>
#include <OgrePixelFormat.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

TEST(ShadowAcne, AWallTheSunGrazesIsLitEvenlyWithSoftShadows)
{
    // The lighting programs compile with the defines of this setting (each
    // test runs in a process of its own).
    setenv("VX_SHADOW_TYPE", "Soft", 0);
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("Acne");
    sm->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
    auto settings = std::make_shared<VX::ShadowSettings>(0.0f, 1500.0f, sm);
    VX::ShadowSettings::EnableShadows(*settings, true);

    const Ogre::Vector3 sunDirection = Ogre::Vector3(0.45f, -0.75f, 0.35f).normalisedCopy();
    Ogre::Light* sun = sm->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    Ogre::SceneNode* sunNode = sm->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(sunDirection, Ogre::Node::TS_WORLD);

    Ogre::MeshManager::getSingleton().createPlane("AcneGround", "General", Ogre::Plane(Ogre::Vector3::UNIT_Y, 0),
                                                  20000, 20000, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
    Ogre::Entity* ground = sm->createEntity("AcneGround");
    ground->setMaterialName("City/Base");
    ground->setCastShadows(false);
    sm->getRootSceneNode()->attachObject(ground);
    // A wall 3000 long and 400 high turned so that the sun strikes its face
    // at about 6 degrees (the face's normal is the node's -x).
    const Ogre::Vector3 towardsSun = -sunDirection;
    const Ogre::Vector3 along = Ogre::Vector3(towardsSun.x, 0, towardsSun.z).normalisedCopy();
    Ogre::Vector3 normal = Ogre::Vector3(-along.z, 0, along.x);
    if (normal.dotProduct(towardsSun) < 0)
        normal = -normal;
    normal = (normal * 0.99f + along * 0.14f).normalisedCopy();
    Ogre::Entity* wall = sm->createEntity("AcneWall", Ogre::SceneManager::PT_CUBE);
    wall->setMaterialName("City/Base");
    Ogre::SceneNode* wallNode = sm->getRootSceneNode()->createChildSceneNode();
    wallNode->setOrientation(Ogre::Vector3::UNIT_X.getRotationTo(-normal));
    wallNode->setScale(1, 4, 30);
    wallNode->setPosition(Ogre::Vector3(0, 200, 0) - normal * 50);
    wallNode->attachObject(wall);

    // High over the wall, as far as the car's camera draws.
    Ogre::Camera* camera = env.Camera();
    camera->setFarClipDistance(3000);
    Ogre::SceneNode* camNode = camera->getParentSceneNode();
    camNode->setPosition(normal * 1100 + Ogre::Vector3(0, 1300, 0));
    camNode->lookAt(Ogre::Vector3(0, 150, 0), Ogre::Node::TS_WORLD);
    env.RenderFrames(3);
    env.Screenshot("shadow_acne_wall.png");

    Ogre::RenderWindow* window = env.Window();
    std::vector<Ogre::uint8> pixels(window->getWidth() * window->getHeight() * 4);
    Ogre::PixelBox box(window->getWidth(), window->getHeight(), 1, Ogre::PF_BYTE_RGBA, pixels.data());
    window->copyContentsToMemory(box, box);
    // Points on the wall's face into window pixels.
    const Ogre::Vector3 side = normal.crossProduct(Ogre::Vector3::UNIT_Y);
    std::vector<float> light;
    for (float s = -1000; s <= 1000; s += 5)
        for (float y = 60; y <= 340; y += 20)
        {
            const Ogre::Vector3 world = side * s + Ogre::Vector3(0, y, 0) + normal;
            const Ogre::Vector3 at = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
            const int px = int((at.x * 0.5f + 0.5f) * window->getWidth());
            const int py = int((0.5f - at.y * 0.5f) * window->getHeight());
            if (px < 0 || py < 0 || px >= int(window->getWidth()) || py >= int(window->getHeight()))
                continue;
            const Ogre::uint8* p = &pixels[(size_t(py) * window->getWidth() + size_t(px)) * 4];
            light.push_back(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
        }
    ASSERT_GT(light.size(), 1000u);
    std::vector<float> sorted = light;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[sorted.size() / 2];
    const long dark = std::count_if(light.begin(), light.end(), [&](float v) { return v < median * 0.9f; });
    EXPECT_LT(dark * 100, long(light.size())) << dark << " of " << light.size() << " points of the wall in shade";
    env.DestroySceneManager(sm);
}
