/*
 * Passes each typed ready event on to OnMovableObjectReady, so one override can take in objects of
 * different kinds. A subclass that overrides a typed event cuts this link for that type unless it
 * calls the base version. For a plane only the entity is passed on, not the plane equation.
 */
#include "SceneLoader/OgreMaxSceneCallback.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>

namespace OgreMax
{
void OgreMaxSceneCallback::OnLightReady(OgreMaxScene* scene, Ogre::Light* light)
{
    OnMovableObjectReady(scene, light);
}

void OgreMaxSceneCallback::OnCameraReady(OgreMaxScene* scene, Ogre::Camera* camera)
{
    OnMovableObjectReady(scene, camera);
}

void OgreMaxSceneCallback::OnEntityReady(OgreMaxScene* scene, Ogre::Entity* entity)
{
    OnMovableObjectReady(scene, entity);
}

void OgreMaxSceneCallback::OnParticleSystemReady(OgreMaxScene* scene, Ogre::ParticleSystem* particleSystem)
{
    OnMovableObjectReady(scene, particleSystem);
}

void OgreMaxSceneCallback::OnBillboardSetReady(OgreMaxScene* scene, Ogre::BillboardSet* billboardSet)
{
    OnMovableObjectReady(scene, billboardSet);
}

void OgreMaxSceneCallback::OnPlaneReady(OgreMaxScene* scene, const Ogre::Plane& plane, Ogre::Entity* entity)
{
    OnMovableObjectReady(scene, entity);
}
} // namespace OgreMax
