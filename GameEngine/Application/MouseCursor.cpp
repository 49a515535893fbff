/*
 * Draws the pointer as a textured overlay panel with its own material. Panel sizes are fractions
 * of the window, so the size is worked out again whenever the image or the window dimensions
 * change, and the two may be set in either order. Positions go straight to the panel and use the
 * same fractions.
 */
#include "GameEngine/Application/MouseCursor.h"

#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

MouseCursor::MouseCursor()
{
    m_material = Ogre::MaterialManager::getSingleton().create("MouseCursor/default", "General");
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    m_panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "MouseCursor"));
    m_panel->setMaterialName(m_material->getName());
    m_panel->setPosition(0.0f, 0.0f);
    m_overlay = overlays.create("MouseCursor");
    m_overlay->setZOrder(649);
    m_overlay->add2D(m_panel);
    m_overlay->show();
}

MouseCursor::~MouseCursor()
{
    // OGRE's managers may already be gone at exit, so each is tested before use.
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
    {
        overlays->destroy(m_overlay);
        overlays->destroyOverlayElement(m_panel);
    }
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->remove(m_material);
    m_material.reset();
    m_texture.reset();
}

void MouseCursor::SetImage(const std::string& textureName)
{
    m_texture = Ogre::TextureManager::getSingleton().load(textureName, "General", Ogre::TEX_TYPE_2D);
    Ogre::Pass* pass = m_material->getTechnique(0)->getPass(0);
    // Reusing the unit makes a new image replace the old one instead of being layered over it.
    Ogre::TextureUnitState* unit =
        pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : pass->createTextureUnitState();
    unit->setTexture(m_texture);
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setLightingEnabled(false);
    // Without the depth check, scene geometry cannot cover the pointer.
    pass->setDepthCheckEnabled(false);
    UpdateSize();
}

void MouseCursor::SetWindowDimensions(unsigned int width, unsigned int height)
{
    // A window reported with zero size would otherwise cause a division by zero in UpdateSize.
    m_windowWidth = width > 0 ? static_cast<float>(width) : 1.0f;
    m_windowHeight = height > 0 ? static_cast<float>(height) : 1.0f;
    UpdateSize();
}

void MouseCursor::UpdateSize()
{
    // With no image yet there is no size to compute; SetImage calls this again.
    if (!m_texture)
        return;
    // A 32-pixel image in an 800-pixel window becomes 0.04 wide, so it keeps its pixel size on
    // screen.
    m_panel->setDimensions(m_texture->getWidth() / m_windowWidth, m_texture->getHeight() / m_windowHeight);
}

void MouseCursor::SetPosition(float x, float y)
{
    m_panel->setPosition(x, y);
}

void MouseCursor::SetVisible(bool visible)
{
    if (visible)
        m_panel->show();
    else
        m_panel->hide();
}

bool MouseCursor::IsVisible() const
{
    return m_panel->isVisible();
}
