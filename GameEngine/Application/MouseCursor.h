#pragma once
// The menu pointer: a panel in its own overlay above every menu overlay.
#include <OgreMaterial.h>
#include <OgreTexture.h>

#include <string>

namespace Ogre
{
class Overlay;
class OverlayContainer;
} // namespace Ogre

class MouseCursor
{
public:
    MouseCursor();
    ~MouseCursor();

    void SetImage(const std::string& textureName);
    void SetWindowDimensions(unsigned int width, unsigned int height);
    void SetPosition(float x, float y);
    void SetVisible(bool visible);
    bool IsVisible() const;

private:
    void UpdateSize();

    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_panel = nullptr;
    Ogre::TexturePtr m_texture;
    Ogre::MaterialPtr m_material;
    float m_windowWidth = 1.0f;
    float m_windowHeight = 1.0f;
};
