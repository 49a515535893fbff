/*
 * Switches a scene manager between texture shadows and none, and keeps the two distances that feed
 * the plane set-up. The distances are stored here as well as pushed to the live set-up, so they
 * survive switching off and on. Plane heights go straight to the live set-up and are not stored.
 * Switching off also rewrites the shadow units of the loaded materials.
 */
#include "GameEngine/Scene/ShadowSettings.h"

#include "SceneLoader/ShadowVolumePrograms.h"

#include <OgreGpuProgramManager.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreImage.h>
#include <OgreScriptCompiler.h>
#include <OgreResourceGroupManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreSceneManager.h>

namespace VX
{
namespace
{
// With shadows off the engine stops binding shadow maps, and lighting
// programs compiled with shadows would keep sampling the last one: give
// them a white map instead (nothing blocks the sun).
void BindNoShadowMap()
{
    static const std::string name = "VX/NoShadowMap";
    auto& tm = Ogre::TextureManager::getSingleton();
    // The texture is made on the first call and found by name on later ones.
    Ogre::TexturePtr white = tm.getByName(name, Ogre::RGN_INTERNAL);
    if (!white)
    {
        Ogre::Image image(Ogre::PF_FLOAT32_R, 1, 1);
        image.setColourAt(Ogre::ColourValue::White, 0, 0, 0);
        white = tm.loadImage(name, Ogre::RGN_INTERNAL, image);
    }
    // Reaches the materials that exist at the time of the call, and in them only the units marked
    // as shadow content; other textures are left alone.
    for (auto it = Ogre::MaterialManager::getSingleton().getResourceIterator(); it.hasMoreElements();)
    {
        auto material = Ogre::static_pointer_cast<Ogre::Material>(it.getNext());
        for (Ogre::Technique* t : material->getTechniques())
            for (Ogre::Pass* p : t->getPasses())
                for (Ogre::TextureUnitState* u : p->getTextureUnitStates())
                    if (u->getContentType() == Ogre::TextureUnitState::CONTENT_SHADOW)
                        u->_setTexturePtr(white);
    }
}
} // namespace

ShadowSettings::ShadowSettings(float extension, float lookAt, Ogre::SceneManager* manager)
    : extensionDistance(extension), lookAtDistance(lookAt), sceneManager(manager)
{
}

PlaneShadowCameraSetup* ShadowSettings::GetCurrentSetup() const
{
    std::shared_ptr<Ogre::ShadowCameraSetup> setup = currentSetup.lock();
    // A set-up can still be alive after the scene manager has moved to another one, so a
    // successful lock is not enough. The cast below holds because EnableShadows alone fills the
    // link, with a PlaneShadowCameraSetup.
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
        // The scene manager is not given another set-up here, so the old one may live on. Clearing
        // the link makes GetCurrentSetup return null while shadows are off.
        s.currentSetup.reset();
        // Making the white texture needs a texture manager and an active render system; without
        // them the materials stay as they are.
        if (Ogre::TextureManager::getSingletonPtr() && Ogre::Root::getSingletonPtr() &&
            Ogre::Root::getSingleton().getRenderSystem())
            BindNoShadowMap();
        return;
    }
    OgreMax::EnsureShadowVolumePrograms();
    sm->setShadowTextureSettings(1024, 3, Ogre::PF_X8R8G8B8);
    // The lit materials sample the sun's shadow map alone: a car's spot
    // lights would each render the scene into a map nothing reads (two
    // thirds of the shadow pass).
    sm->setShadowTextureCountPerLightType(Ogre::Light::LT_SPOTLIGHT, 0);
    sm->setShadowTextureCountPerLightType(Ogre::Light::LT_POINT, 0);
    sm->setShadowColour(Ogre::ColourValue(0, 0, 0, 1));
    sm->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    // Replaces the format given with the texture count above: the maps hold one 16-bit float
    // channel. The count has to be set first, as this changes the textures already configured.
    sm->setShadowTexturePixelFormat(Ogre::PF_FLOAT16_R);
    // Each switch-on builds a fresh set-up from the stored distances. The local pointer keeps it
    // alive until the scene manager takes its share; the weak link alone would not.
    auto setup = std::make_shared<PlaneShadowCameraSetup>();
    setup->SetExtensionDistance(s.extensionDistance);
    setup->SetLookAtDistance(s.lookAtDistance);
    s.currentSetup = setup;
    sm->setShadowCameraSetup(setup);
    sm->setShadowCasterRenderBackFaces(false);
    // When the material is not loaded, the caster material already in use stays.
    if (Ogre::MaterialPtr caster = Ogre::MaterialManager::getSingleton().getByName("Talvor/ShadowMap/Caster"))
        sm->setShadowTextureCasterMaterial(caster);
    sm->setShadowTextureSelfShadow(true);
}

void ShadowSettings::SetPlaneDistances(ShadowSettings& s, float lowerHeight, float upperHeight)
{
    // Does nothing while no plane set-up is current.
    if (PlaneShadowCameraSetup* setup = s.GetCurrentSetup())
        setup->SetPlanes(lowerHeight, upperHeight);
}
} // namespace VX
