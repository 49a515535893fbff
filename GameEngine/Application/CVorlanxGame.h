#pragma once
#include "GameEngine/Application/CVorlanxSubsystem.h"
#include "GameEngine/Physics/ContactCallbacks.h"

#include <memory>

namespace Ogre
{
class MovableObjectFactory;
class SceneManagerFactory;
} // namespace Ogre

namespace VX
{
class MeshSkeletalPathFixer;
}

class TalvorOgreConfig;

// The game mode: the game's scene manager, the physics world, the game
// world and the city, loaded on first need and kept until exit.
class CVorlanxGame final : public CVorlanxSubsystem
{
public:
    explicit CVorlanxGame(TalvorOgreConfig* settings);
    ~CVorlanxGame();

    void init(Ogre::Root* root, Ogre::RenderWindow* window) override;
    void createCamera() override;
    void createViewport(int zOrder) override;
    void shutdown() override;
    bool load() override;

    // Camera, viewport and scene manager of this mode become current.
    void activate();

    // The type of the scene manager in use ("VXSceneManager" when the game's
    // own factory exists, else the octree or the generic one).
    const std::string& getSceneManagerType() const;

    // The car's contact modification; the frame loop runs its end-of-step
    // duty after every fixed step (null until the mode is loaded).
    std::shared_ptr<VX::Physics::ContactModify> getContactModify() const { return m_contactModify; }

private:
    // The main physics scene's hooks, registered when it is created.
    VX::Physics::ContactReport m_contactReport;
    std::shared_ptr<VX::Physics::ContactModify> m_contactModify;
    Ogre::MovableObjectFactory* m_skidmarkFactory = nullptr;
    Ogre::SceneManagerFactory* m_sceneManagerFactory = nullptr;
    std::shared_ptr<VX::MeshSkeletalPathFixer> m_meshListener;
    TalvorOgreConfig* m_settings = nullptr;
};
