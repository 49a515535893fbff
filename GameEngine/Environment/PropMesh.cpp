#include "GameEngine/Environment/PropMesh.h"

#include "GameEngine/World/WorldObjects.h"

#include <Ogre.h>

CPropMesh::CPropMesh(const std::string& meshFile, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                     const Ogre::Vector3& scale)
{
    Ogre::SceneManager* sm = GetWorldObjects().sceneManager;
    const std::string name = "CPropMesh_" + std::to_string(GetID());
    Ogre::Entity* e = sm->createEntity(name, meshFile);
    Ogre::SceneNode* n = sm->getRootSceneNode()->createChildSceneNode(name);
    n->attachObject(e);
    n->setScale(scale);
    SetMeshEntity(e);
    SetSceneNode(n);
    n->setOrientation(orientation);
    n->setPosition(position);
}
