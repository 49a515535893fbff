#pragma once
// Joins the game world and the zombies to the running game's services:
// sounds, the player's progress and the vehicle camera. Subsystems that
// come later (effects, debris, combos, missions, HUD) fill their own hooks.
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
