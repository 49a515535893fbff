#pragma once
// Joins the game world and the zombies to the running game's services:
// sounds, the player's progress, the combo system and the current mission's
// kill counters. Effects and debris fill their own hooks.
namespace Ogre
{
class SceneManager;
}
namespace VX
{
namespace Physics
{
class Scene;
}
} // namespace VX

// Installs the services and creates the one game world.
void CreateGameWorld(VX::Physics::Scene* physicsScene, Ogre::SceneManager* sceneManager);
// Tears the game world down and deletes it (nothing when there is none).
void DestroyGameWorld();
