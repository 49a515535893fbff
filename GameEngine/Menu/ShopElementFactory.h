#pragma once
// The shop makes overlay elements at run time (level marks, prices, bar
// segments) and destroys them when it is left. The menus' overlay store
// only finds authored elements, so creation goes through this factory; the
// game installs the engine-backed one, tests their own.
#include "GameEngine/Menu/MenuOverlayStore.h"

#include <string>

class IShopElementFactory
{
public:
    virtual ~IShopElementFactory() = default;
    // Relative metrics, hidden.
    virtual VX::Menu::IMenuElement& CreatePanel(const std::string& name, const std::string& material) = 0;
    virtual VX::Menu::IMenuElement& CreateText(const std::string& name, const std::string& font,
                                               float charHeight) = 0;
    virtual void AddToContainer(VX::Menu::IMenuElement& element, const std::string& container) = 0;
    virtual void AddToOverlay(VX::Menu::IMenuElement& element, const std::string& overlay) = 0;
    // Takes the element out of its container or overlay and destroys it.
    virtual void Destroy(VX::Menu::IMenuElement& element) = 0;
};

void SetShopElementFactory(IShopElementFactory* factory);
IShopElementFactory& GetShopElementFactory();
