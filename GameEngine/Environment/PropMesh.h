#pragma once
// A mission prop: a mesh placed in the world, no body, not in the cell space.
#include "GameEngine/Entities/WorldEntity.h"

#include <string>

class CPropMesh : public CWorldEntity
{
public:
    CPropMesh(const std::string& meshFile, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
              const Ogre::Vector3& scale);
};
