#pragma once
// The menus see the overlay engine only through this store: elements and
// overlays looked up by name, with the few operations the screens and items
// use. The game installs the engine-backed store; tests install their own.
#include <OgreColourValue.h>

#include <string>
#include <vector>

namespace VX
{
namespace Menu
{
class IMenuElement
{
public:
    virtual ~IMenuElement() = default;
    virtual const std::string& GetName() const = 0;
    virtual float GetLeft() const = 0;
    virtual float GetTop() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual void SetLeft(float v) = 0;
    virtual void SetTop(float v) = 0;
    virtual void SetWidth(float v) = 0;
    virtual void SetHeight(float v) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual int GetZOrder() const = 0;
    virtual void SetZOrder(int z) = 0;
    // The parent container's z-order (0 for a top-level container).
    virtual int GetParentZOrder() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string GetCaption() const = 0;
    // Text colours; elements that are not text ignore them.
    virtual void SetColourTop(const Ogre::ColourValue& c) = 0;
    virtual void SetColourBottom(const Ogre::ColourValue& c) = 0;
    virtual void SetMaterialName(const std::string& material) = 0;
    virtual std::string GetMaterialName() const = 0;
    // Direct children (containers only; empty otherwise).
    virtual std::vector<IMenuElement*> GetChildren() = 0;
};

class IMenuOverlay
{
public:
    virtual ~IMenuOverlay() = default;
    virtual const std::string& GetName() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetZOrder(int z) = 0;
    // Top-level 2-D containers.
    virtual std::vector<IMenuElement*> GetContainers() = 0;
};

class IMenuOverlayStore
{
public:
    virtual ~IMenuOverlayStore() = default;
    // Both throw the engine's item-not-found exception for a missing name.
    virtual IMenuElement& GetElement(const std::string& name) = 0;
    virtual IMenuOverlay& GetOverlay(const std::string& name) = 0;
    // Null when missing.
    virtual IMenuOverlay* FindOverlay(const std::string& name) = 0;
    virtual int GetWindowWidth() const = 0;
    virtual int GetWindowHeight() const = 0;
};

void SetOverlayStore(IMenuOverlayStore* store);
IMenuOverlayStore& GetOverlayStore();
bool HasOverlayStore();

// A child of a container found by name; throws item-not-found when the
// container has no such child.
IMenuElement& GetChildElement(const std::string& container, const std::string& child);

// Raises the engine's item-not-found exception.
[[noreturn]] void ThrowItemNotFound(const std::string& what, const std::string& source);
} // namespace Menu
} // namespace VX
