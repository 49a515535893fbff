#pragma once
// A static box of the given size and collision group, centred on a point,
// as the scene's geometry: walls and obstacles for the physics tests.
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include <OgreMatrix4.h>

namespace VX
{
namespace Test
{
inline VX::Physics::SceneGeometry* StaticBox(VX::Physics::Scene& scene, const Ogre::Vector3& centre,
                                             const Ogre::Vector3& size, int group)
{
    auto* box = new VX::Physics::Box(size);
    box->SetGroup(group);
    VX::Physics::RigidBodyDescription d;
    d.actorGroup = group;
    Ogre::Matrix4 pose;
    pose.makeTransform(centre, Ogre::Vector3::UNIT_SCALE, Ogre::Quaternion::IDENTITY);
    return scene.CreateSceneGeometry(box, pose, d);
}
} // namespace Test
} // namespace VX
