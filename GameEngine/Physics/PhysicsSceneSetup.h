#pragma once
// The game's one physics scene: world, "ogre" resource protocol, gravity,
// timing, collision groups and contact hooks.
#include "GameEngine/Physics/ContactCallbacks.h"
#include "Platform/Physics/World.h"

namespace VX
{
// Collision groups of the game's shapes.
enum CollisionGroup
{
    CG_Static = 0,        // static entity bodies, the city's collision mesh, solid boxes
    CG_Destroyable = 1,   // dynamic bodies of destroyable entities
    CG_Debris = 2,        // parts of broken objects
    CG_Zombie = 3,
    CG_Unused = 4,
    CG_Trigger = 5,
    CG_Car = 6,           // the player car's hull
    CG_CarFollower = 7,   // kinematic copy of the car that pushes debris
    CG_Ground = 8,        // the ground plane
};

// Ray mask of the car's suspension: the ground plane alone.
constexpr unsigned kGroundRayMask = 1u << CG_Ground;

// Switches the game's group pairs off (and the car/static-hull ones on).
void SetGameCollisionGroups(Physics::Scene& scene);

// Creates the world (stored in *world), registers the "ogre" protocol and
// opens its archive, and creates "VxMainPhysicsScene" with gravity
// (0, -392, 0), fixed 1/30 s steps (one per Simulate), the game's groups,
// the (car, static) contact report pair and the car's contact modification
// against destroyable bodies, with the game mode's contact report and
// contact modification as the scene's hooks. Hooks may be null (not owned). Throws the
// engine's invalid-state exception when a world exists already.
Physics::Scene* CreatePhysicsScene(Physics::World** world, Physics::ContactReport* report,
                                   Physics::ContactModify* modify);

// Destroys the world with its scenes and forgets the loaded collision meshes.
void DestroyPhysicsWorld();

// The game mode's main scene: CreateMainPhysicsScene runs CreatePhysicsScene
// and keeps the result until DestroyPhysicsWorld.
Physics::Scene* CreateMainPhysicsScene(Physics::ContactReport* report, Physics::ContactModify* modify);
Physics::Scene* GetMainPhysicsScene();
// One fixed step of the main scene: simulate, flush, fetch (nothing without
// a scene). The frame loop runs the contact modification's EndStep after it.
void StepMainPhysicsScene(float step);
} // namespace VX
