#pragma once
// The HUD reaches the overlay engine only through this store: overlays and
// elements looked up and created by name, and the few material changes it
// makes. The game installs the engine-backed store (OgreHudOverlayStore);
// tests install one that records what the HUD did.
#include <string>

namespace VX
{
namespace Hud
{
class IHudElement
{
public:
    virtual ~IHudElement() = default;
    virtual const std::string& GetName() const = 0;
    virtual float GetLeft() const = 0;
    virtual float GetTop() const = 0;
    virtual void SetLeft(float v) = 0;
    virtual void SetTop(float v) = 0;
    virtual void SetPosition(float left, float top) = 0;
    virtual void SetDimensions(float width, float height) = 0;
    virtual float GetHeight() const = 0;
    // Where the element stands on the screen, in pixels, its alignment and
    // parents applied.
    virtual void GetScreenRect(float& left, float& top, float& width, float& height) const = 0;
    // Heights are written through the element's parameter interface, as the
    // overlay scripts write them (text with six significant digits).
    virtual void SetHeightParameter(const std::string& value) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string GetCaption() const = 0;
    virtual void SetMaterialName(const std::string& material) = 0;
    virtual std::string GetMaterialName() const = 0;
    virtual void SetZOrder(int z) = 0;
    virtual int GetZOrder() const = 0;
    // Element creation extras (text areas and panels created by the HUD).
    virtual void SetPixelMetrics() = 0;
    virtual void SetFont(const std::string& font, float charHeight) = 0;
    virtual void SetColour(float r, float g, float b, float a) = 0;
    // Attach a created element below this container.
    virtual void AddChild(IHudElement& child) = 0;
};

class IHudOverlay
{
public:
    virtual ~IHudOverlay() = default;
    virtual const std::string& GetName() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetZOrder(int z) = 0;
    virtual void Add2D(IHudElement& container) = 0;
};

class IHudOverlayStore
{
public:
    virtual ~IHudOverlayStore() = default;
    // Null when missing.
    virtual IHudOverlay* FindOverlay(const std::string& name) = 0;
    virtual IHudElement* FindElement(const std::string& name) = 0;
    virtual IHudOverlay& CreateOverlay(const std::string& name) = 0;
    // type is the engine's element type: "Panel" or "TextArea".
    virtual IHudElement& CreateElement(const std::string& type, const std::string& name) = 0;
    virtual void DestroyElement(IHudElement& element) = 0;
    virtual void DestroyOverlay(IHudOverlay& overlay) = 0;
    virtual int GetViewportWidth() const = 0;
    virtual int GetViewportHeight() const = 0;
    // Technique 0 / pass 0 alpha blended, unit 0 alpha = manual value.
    virtual void MakeMaterialAlphaBlended(const std::string& material, float alpha) = 0;
    virtual void SetMaterialManualAlpha(const std::string& material, float alpha) = 0;
    // Unit 0's texture transform: identity with the second diagonal element.
    virtual void SetMaterialTextureScaleV(const std::string& material, float v) = 0;
};

void SetHudOverlayStore(IHudOverlayStore* store);
// The installed store; without one, the engine-backed store is made.
IHudOverlayStore& GetHudOverlayStore();
} // namespace Hud
} // namespace VX
