/*
 * Plain records stand behind the menu's interfaces: the menu changes them through the virtual
 * setters, and a test reads or sets the same values as public fields. The store owns elements and
 * overlays in two maps keyed by name, while the tree of parents, children and containers is made
 * of non-owning pointers into the element map. Visibility and depth belong to a single object and
 * are not passed down the tree.
 */
#pragma once
// An overlay store read from the game's own overlay scripts, without the
// engine: the menus' element lookups, layout and visibility can be checked
// headless against what the scripts really define.
#include "GameEngine/Menu/MenuOverlayStore.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MockElement final : public VX::Menu::IMenuElement
{
public:
    std::string name, type, caption, material;
    float left = 0, top = 0, width = 0, height = 0;
    // Elements start visible and overlays hidden. The two flags are independent, so hiding an
    // overlay leaves its elements marked visible.
    bool visible = true;
    int z = 0;
    // Null for a container, that is, an element placed directly in an overlay.
    MockElement* parent = nullptr;
    std::vector<MockElement*> children;
    Ogre::ColourValue colourTop = Ogre::ColourValue::White, colourBottom = Ogre::ColourValue::White;

    const std::string& GetName() const override { return name; }
    float GetLeft() const override { return left; }
    float GetTop() const override { return top; }
    float GetWidth() const override { return width; }
    float GetHeight() const override { return height; }
    void SetLeft(float v) override { left = v; }
    void SetTop(float v) override { top = v; }
    void SetWidth(float v) override { width = v; }
    void SetHeight(float v) override { height = v; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    int GetZOrder() const override { return z; }
    // Children keep their own depth: if a parent at 500 moves to 600, a child at 501 stays there
    // until it is set too.
    void SetZOrder(int v) override { z = v; }
    int GetParentZOrder() const override { return parent ? parent->z : 0; }
    void SetCaption(const std::string& c) override { caption = c; }
    std::string GetCaption() const override { return caption; }
    void SetColourTop(const Ogre::ColourValue& c) override { colourTop = c; }
    void SetColourBottom(const Ogre::ColourValue& c) override { colourBottom = c; }
    void SetMaterialName(const std::string& m) override { material = m; }
    std::string GetMaterialName() const override { return material; }
    std::vector<VX::Menu::IMenuElement*> GetChildren() override
    {
        // The range constructor converts each pointer to the interface type. The caller gets a
        // copy of the list, so editing it does not change the tree.
        return std::vector<VX::Menu::IMenuElement*>(children.begin(), children.end());
    }
};

class MockOverlay final : public VX::Menu::IMenuOverlay
{
public:
    std::string name;
    bool visible = false;
    int z = 0;
    std::vector<MockElement*> containers;

    const std::string& GetName() const override { return name; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    // Changes only the overlay's number. Element depths were derived from it when the script was
    // loaded and are not worked out again.
    void SetZOrder(int v) override { z = v; }
    std::vector<VX::Menu::IMenuElement*> GetContainers() override
    {
        return std::vector<VX::Menu::IMenuElement*>(containers.begin(), containers.end());
    }
};

class MockOverlayStore final : public VX::Menu::IMenuOverlayStore
{
public:
    // Reads every "overlay" block of the script file.
    void LoadScript(const std::string& path);

    VX::Menu::IMenuElement& GetElement(const std::string& name) override;
    VX::Menu::IMenuOverlay& GetOverlay(const std::string& name) override;
    VX::Menu::IMenuOverlay* FindOverlay(const std::string& name) override;
    int GetWindowWidth() const override { return windowWidth; }
    int GetWindowHeight() const override { return windowHeight; }

    // The cast holds because the store creates nothing but MockElement objects. An unknown name
    // throws in GetElement before the cast.
    MockElement& Element(const std::string& name) { return static_cast<MockElement&>(GetElement(name)); }
    MockOverlay& Overlay(const std::string& name) { return static_cast<MockOverlay&>(GetOverlay(name)); }
    // Destroys the overlay, so pointers to it become invalid, but its elements stay in the element
    // map and can still be looked up.
    void RemoveOverlay(const std::string& name) { overlays.erase(name); }

    // Tests change these before opening a screen to try other window shapes; the default is 4:3.
    int windowWidth = 1024, windowHeight = 768;

private:
    std::map<std::string, std::unique_ptr<MockElement>> elements;
    std::map<std::string, std::unique_ptr<MockOverlay>> overlays;
};
