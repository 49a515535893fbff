/*
 * Prefixes skeleton names with the mesh's folder while OGRE reads a mesh, and leaves material
 * names alone.
 */
#include "GameEngine/Application/MeshSkeletalPathFixer.h"

#include <OgreMesh.h>
#include <OgreStringConverter.h>

namespace VX
{
void MeshSkeletalPathFixer::processMaterialName(Ogre::Mesh*, Ogre::String*) {}

void MeshSkeletalPathFixer::processSkeletonName(Ogre::Mesh* mesh, Ogre::String* name)
{
    *name = FixedSkeletonName(mesh->getName(), *name);
}

void MeshSkeletalPathFixer::processMeshCompleted(Ogre::Mesh*) {}

std::string MeshSkeletalPathFixer::FixedSkeletonName(const std::string& meshName, const std::string& skeletonName)
{
    Ogre::String base, path;
    Ogre::StringUtil::splitFilename(meshName, base, path);
    // The path keeps its trailing slash: "cars/a.mesh" with "a.skeleton" gives "cars/a.skeleton".
    return path + skeletonName;
}
} // namespace VX
