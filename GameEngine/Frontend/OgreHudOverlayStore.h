#pragma once
// The HUD's overlay store over OGRE's overlay manager. Wrappers are made on
// first look-up and dropped with the element they wrap.
#include "GameEngine/Frontend/HudOverlayStore.h"

#include <map>
#include <memory>

namespace Ogre
{
class Overlay;
class OverlayElement;
} // namespace Ogre

namespace VX
{
namespace Hud
{
class OgreHudOverlayStore : public IHudOverlayStore
{
public:
    OgreHudOverlayStore();
    ~OgreHudOverlayStore() override;
    IHudOverlay* FindOverlay(const std::string& name) override;
    IHudElement* FindElement(const std::string& name) override;
    IHudOverlay& CreateOverlay(const std::string& name) override;
    IHudElement& CreateElement(const std::string& type, const std::string& name) override;
    void DestroyElement(IHudElement& element) override;
    void DestroyOverlay(IHudOverlay& overlay) override;
    int GetViewportWidth() const override;
    int GetViewportHeight() const override;
    void MakeMaterialAlphaBlended(const std::string& material, float alpha) override;
    void SetMaterialManualAlpha(const std::string& material, float alpha) override;
    void SetMaterialTextureScaleV(const std::string& material, float v) override;

private:
    IHudElement& Wrap(Ogre::OverlayElement* element);
    IHudOverlay& Wrap(Ogre::Overlay* overlay);

    std::map<std::string, std::unique_ptr<IHudElement>> m_elements;
    std::map<std::string, std::unique_ptr<IHudOverlay>> m_overlays;
};
} // namespace Hud
} // namespace VX
