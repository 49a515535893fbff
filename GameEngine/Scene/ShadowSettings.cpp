#include "GameEngine/Scene/ShadowSettings.h"

#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>

namespace VX
{
ShadowSettings::ShadowSettings(float extension, float lookAt, Ogre::SceneManager* manager)
    : extensionDistance(extension), lookAtDistance(lookAt), sceneManager(manager)
{
}

PlaneShadowCameraSetup* ShadowSettings::GetCurrentSetup() const
{
    std::shared_ptr<Ogre::ShadowCameraSetup> setup = currentSetup.lock();
    if (!setup || sceneManager->getShadowCameraSetup() != setup)
        return nullptr;
    return static_cast<PlaneShadowCameraSetup*>(setup.get());
}

void ShadowSettings::SetExtensionDistance(float d)
{
    extensionDistance = d;
    if (PlaneShadowCameraSetup* setup = GetCurrentSetup())
        setup->SetExtensionDistance(d);
}

void ShadowSettings::SetLookAtDistance(float d)
{
    lookAtDistance = d;
    if (PlaneShadowCameraSetup* setup = GetCurrentSetup())
        setup->SetLookAtDistance(d);
}

void ShadowSettings::EnableShadows(ShadowSettings& s, bool on)
{
    Ogre::SceneManager* sm = s.sceneManager;
    if (!on)
    {
        sm->setShadowTextureSelfShadow(false);
        sm->setShadowTextureSettings(1024, 0, Ogre::PF_X8R8G8B8);
        sm->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        s.currentSetup.reset();
        return;
    }
    sm->setShadowTextureSettings(1024, 3, Ogre::PF_X8R8G8B8);
    sm->setShadowColour(Ogre::ColourValue(0, 0, 0, 1));
    sm->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    sm->setShadowTexturePixelFormat(Ogre::PF_FLOAT16_R);
    auto setup = std::make_shared<PlaneShadowCameraSetup>();
    setup->SetExtensionDistance(s.extensionDistance);
    setup->SetLookAtDistance(s.lookAtDistance);
    s.currentSetup = setup;
    sm->setShadowCameraSetup(setup);
    sm->setShadowCasterRenderBackFaces(false);
    if (Ogre::MaterialPtr caster = Ogre::MaterialManager::getSingleton().getByName("Talvor/ShadowMap/Caster"))
        sm->setShadowTextureCasterMaterial(caster);
    sm->setShadowTextureSelfShadow(true);
}

void ShadowSettings::SetPlaneDistances(ShadowSettings& s, float lowerHeight, float upperHeight)
{
    if (PlaneShadowCameraSetup* setup = s.GetCurrentSetup())
        setup->SetPlanes(lowerHeight, upperHeight);
}
} // namespace VX
