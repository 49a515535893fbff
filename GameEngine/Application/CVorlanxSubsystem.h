#pragma once
// Base of the two application modes (menu and game): each has its own scene
// manager, and activates the one shared vehicle camera and a viewport.
namespace Ogre
{
class Root;
class RenderWindow;
class SceneManager;
class Viewport;
} // namespace Ogre

class CVorlanxSubsystem
{
public:
    CVorlanxSubsystem() = default;

    virtual void createCamera();
    virtual void createViewport(int zOrder);
    virtual void shutdown();
    virtual void init(Ogre::Root* root, Ogre::RenderWindow* window);
    virtual bool load();
    virtual bool isLoaded();

    Ogre::SceneManager* getSceneManager() const { return m_sceneManager; }
    Ogre::Viewport* getViewport() const { return m_viewport; }

protected:
    // Each mode is deleted through its own type.
    ~CVorlanxSubsystem();
    void releaseCamera();

    Ogre::Root* m_root = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
    bool m_loaded = false;
};
