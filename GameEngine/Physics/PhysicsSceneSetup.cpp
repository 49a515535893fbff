/*
 * Builds the physics world and its scene in a fixed order, steps the main scene once per call and
 * tears everything down again. Creation goes through the world, then the resource protocol and its
 * archive, then the scene with its groups, contact hooks and timing. One file-level pointer holds
 * the main scene; it is null until a main scene has been created and again after destruction, and
 * stepping then does nothing.
 */
#include "GameEngine/Physics/PhysicsSceneSetup.h"

#include "GameEngine/Physics/VXPhysicsResource.h"
#include "Platform/Physics/CookedMesh.h"

#include <OgreException.h>

namespace VX
{
namespace
{
// Two CollisionGroup numbers and whether they collide: {6, 2, false} stops the car's hull from
// touching debris. A pair left out of the table, such as 7 with 2, keeps the scene's own default.
struct GroupFlag
{
    int a, b;
    bool on;
};
// In the order they are set; a flag holds for both orders.
const GroupFlag kGroupFlags[] = {
    {6, 0, true},  {6, 1, true},  {6, 2, false}, {6, 7, false}, {1, 0, false}, {1, 2, true},
    {2, 0, true},  {2, 2, true},  {1, 1, false}, {0, 0, false}, {2, 1, true},  {7, 1, false},
    {7, 0, false}, {7, 4, false}, {7, 3, false}, {7, 5, false}, {7, 8, false}, {3, 0, false},
    {3, 2, false}, {3, 5, false}, {3, 4, false}, {3, 1, false}, {3, 6, false}, {3, 8, false},
};
} // namespace

void SetGameCollisionGroups(Physics::Scene& scene)
{
    for (const GroupFlag& f : kGroupFlags)
        scene.SetGroupCollisionFlag(f.a, f.b, f.on);
}

Physics::Scene* CreatePhysicsScene(Physics::World** worldOut, Physics::ContactReport* report,
                                   Physics::ContactModify* modify)
{
    // A null world ends the call before anything is registered or *worldOut is written.
    Physics::World* world = Physics::CreateWorld();
    if (!world)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "The physics world exists already", "CreatePhysicsScene");
    if (worldOut)
        *worldOut = world;

    Physics::ResourceSystem& resources = Physics::ResourceSystem::Get();
    // Registered before the archive is opened, because OpenArchive finds the protocol by its name
    // "ogre".
    resources.AddProtocol(new PhysicsResourceProtocol);
    resources.OpenArchive("ogre", "ogre:");

    Physics::SceneDescription description;
    description.name = "VxMainPhysicsScene";
    description.gravity = Ogre::Vector3(0.0f, -392.0f, 0.0f);
    description.flags |= 0x10;
    description.fixedTimeStep = 1.0f / 30.0f;
    description.maxSubSteps = 1;
    Physics::Scene* scene = world->CreateScene(description);

    SetGameCollisionGroups(*scene);
    scene->SetContactReport(report);
    scene->SetActorGroupPairFlags(CG_Car, CG_Static, Physics::CPF_OnTouch | Physics::CPF_Forces);
    // The car's pushes into destroyable bodies go through the contact rule.
    scene->SetActorGroupPairFlags(CG_Car, CG_Destroyable, Physics::CPF_ModifyContacts);
    scene->SetContactModify(modify);
    scene->SetTiming(1.0f / 30.0f, 1);
    return scene;
}

namespace
{
Physics::Scene* gMainScene = nullptr;
}

Physics::Scene* CreateMainPhysicsScene(Physics::ContactReport* report, Physics::ContactModify* modify)
{
    // If creation throws, the assignment never happens and the earlier main scene stays in place.
    gMainScene = CreatePhysicsScene(nullptr, report, modify);
    return gMainScene;
}

Physics::Scene* GetMainPhysicsScene() { return gMainScene; }

void StepMainPhysicsScene(float step)
{
    if (!gMainScene)
        return;
    gMainScene->Simulate(step);
    gMainScene->FlushStream();
    gMainScene->FetchResults(true);
}

void DestroyPhysicsWorld()
{
    // Cleared first so that nobody can fetch a scene that dies with the world. The meshes go last,
    // once the bodies that may use them are gone.
    gMainScene = nullptr;
    Physics::DestroyWorld();
    Physics::MeshManager::Get().DestroyAll();
}
} // namespace VX
