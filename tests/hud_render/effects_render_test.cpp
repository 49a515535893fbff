// The explosions' particles over a real GL window, seen from straight above:
// the shock wave draws as a ring on the ground, and the added flame
// picture leaves its corners unlit.
#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreParticle.h>
#include <OgreParticleSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

void RenderHudTestWindow(const std::function<void(Ogre::Root&, Ogre::RenderWindow&)>& body);

namespace
{
// The brightest pixel within a few pixels of (x, y).
float Brightness(const Ogre::Image& shot, int x, int y)
{
    float best = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
        {
            const Ogre::ColourValue c = shot.getColourAt(x + dx, y + dy, 0);
            best = std::max(best, (c.r + c.g + c.b) / 3);
        }
    return best;
}

TEST(EffectsRender, ExplosionWaveIsARingAndFlameCornersStayDark)
{
    RenderHudTestWindow([](Ogre::Root& root, Ogre::RenderWindow& window) {
        // Every added picture fades to black at its border.
        for (const char* name : {"Textures/Particles/car_fire.png", "Textures/Particles/explosion_wave.png"})
        {
            Ogre::Image img;
            img.load(name, "General");
            for (auto [x, y] : {std::make_pair(0, 0), std::make_pair(int(img.getWidth()) - 1, 0),
                                std::make_pair(0, int(img.getHeight()) - 1)})
            {
                const Ogre::ColourValue c = img.getColourAt(x, y, 0);
                EXPECT_LT(c.r + c.g + c.b, 0.02f) << name;
            }
        }

        Ogre::SceneManager* sm = root.getSceneManagerIterator().getNext();
        Ogre::Camera* camera = sm->getCamera("cam");
        camera->setNearClipDistance(1);
        Ogre::SceneNode* eye = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 600, 0));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);
        camera->setAspectRatio(1024.0f / 768.0f);

        Ogre::ParticleSystem* wave = sm->createParticleSystem("wave", "talvor/rocket_explosion_wave_lvl3");
        sm->getRootSceneNode()->createChildSceneNode()->attachObject(wave);
        wave->fastForward(0.12f, 0.02f);
        // The frames below would age the wave by the wall-clock time between
        // them; the picture is of the wave at exactly 0.12 s.
        wave->setSpeedFactor(0.0f);
        ASSERT_GT(wave->getNumParticles(), 0u);
        const float size = wave->getParticle(0)->getOwnWidth();
        root.renderOneFrame();
        root.renderOneFrame();
        Ogre::Image shot(Ogre::PF_BYTE_RGB, 1024, 768);
        window.copyContentsToMemory(shot.getPixelBox(), shot.getPixelBox());
        const char* dir = std::getenv("VX_SCREENSHOT_DIR");
        shot.save(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/effects_wave.png");

        // World point on the ground to pixel.
        auto pixel = [&](float x, float z) {
            const Ogre::Vector3 p = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector3(x, 1.5f, z));
            return std::make_pair(int((p.x + 1) * 0.5f * 1024), int((1 - p.y) * 0.5f * 768));
        };
        const float background = Brightness(shot, 10, 10);
        const float r = size * 0.5f * 0.74f;
        int ringLit = 0;
        for (auto [dx, dz] : {std::make_pair(r, 0.0f), std::make_pair(-r, 0.0f), std::make_pair(0.0f, r),
                              std::make_pair(0.0f, -r)})
        {
            auto [px, py] = pixel(dx, dz);
            ringLit += Brightness(shot, px, py) > background + 0.2f;
        }
        EXPECT_GE(ringLit, 3) << "the wave's ring does not show";
        const float corner = size * 0.47f;
        for (auto [dx, dz] : {std::make_pair(corner, corner), std::make_pair(-corner, corner),
                              std::make_pair(corner, -corner), std::make_pair(-corner, -corner)})
        {
            auto [px, py] = pixel(dx, dz);
            EXPECT_LT(Brightness(shot, px, py), background + 0.06f) << "the wave lights its square's corner";
        }
        sm->destroyParticleSystem(wave);
    });
}
} // namespace
