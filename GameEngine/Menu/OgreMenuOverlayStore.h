#pragma once
// The menus' overlay store over the engine's overlay manager and the
// application's render window.
#include "GameEngine/Menu/MenuOverlayStore.h"

#include <functional>
#include <map>
#include <memory>

namespace Ogre
{
class Overlay;
class OverlayElement;
class RenderWindow;
} // namespace Ogre

namespace VX
{
namespace Menu
{
class OgreMenuOverlayStore final : public IMenuOverlayStore
{
public:
    // The window is asked for at each use: the store may exist before it.
    explicit OgreMenuOverlayStore(std::function<Ogre::RenderWindow*()> window);
    ~OgreMenuOverlayStore() override;

    IMenuElement& GetElement(const std::string& name) override;
    IMenuOverlay& GetOverlay(const std::string& name) override;
    IMenuOverlay* FindOverlay(const std::string& name) override;
    int GetWindowWidth() const override;
    int GetWindowHeight() const override;

    IMenuElement& Wrap(Ogre::OverlayElement* element);
    // Once, at the first menu frame (see the .cpp).
    void PrepareFonts();

private:
    std::function<Ogre::RenderWindow*()> m_window;
    bool m_fontsPrepared = false;
    std::map<Ogre::OverlayElement*, std::unique_ptr<IMenuElement>> m_elements;
    std::map<Ogre::Overlay*, std::unique_ptr<IMenuOverlay>> m_overlays;
};
} // namespace Menu
} // namespace VX
