#pragma once
#include <OgreDataStream.h>
#include <OgreMeshSerializer.h>

namespace VX
{
// Looks a mesh's skeleton up beside the mesh: the skeleton name gets the
// folder part of the mesh's own resource name.
class MeshSkeletalPathFixer : public Ogre::MeshSerializerListener
{
public:
    void processMaterialName(Ogre::Mesh* mesh, Ogre::String* name) override;
    void processSkeletonName(Ogre::Mesh* mesh, Ogre::String* name) override;
    void processMeshCompleted(Ogre::Mesh* mesh) override;

    static std::string FixedSkeletonName(const std::string& meshName, const std::string& skeletonName);
};
} // namespace VX
