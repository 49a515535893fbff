#pragma once
// One GL engine root with a 1024 x 768 window for the whole test program.
// Without a display it starts its own Xvfb server first.
#include "tests/common/Xvfb.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <memory>
#include <string>

namespace Ogre
{
class OverlaySystem;
}

class RenderEnv
{
public:
    static RenderEnv& Get();
    Ogre::Root& Root() { return *root; }
    Ogre::RenderWindow* Window() { return window; }
    // A fresh game scene manager with a camera and a viewport on the window.
    Ogre::SceneManager* NewSceneManager(const std::string& name);
    void DestroySceneManager(Ogre::SceneManager* sm);
    Ogre::Camera* Camera() { return camera; }
    void RenderFrames(int n);
    void Screenshot(const std::string& fileName);
    ~RenderEnv();

private:
    RenderEnv();
    VX::Test::Xvfb xvfb; // first up, last down
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<Ogre::SceneManagerFactory> factory;
};
