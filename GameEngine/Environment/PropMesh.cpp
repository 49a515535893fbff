/*
 * Builds a prop entirely in its constructor, with the entity's ID in the node name to keep it
 * unique.
 */
#include "GameEngine/Environment/PropMesh.h"

#include "GameEngine/World/WorldObjects.h"

#include <Ogre.h>

CPropMesh::CPropMesh(const std::string& meshFile, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                     const Ogre::Vector3& scale)
{
    CreateMeshNode(GetWorldObjects().sceneManager, "CPropMesh_" + std::to_string(GetID()), meshFile, position,
                   orientation, scale);
}
