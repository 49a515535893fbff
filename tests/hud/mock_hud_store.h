/*
 * Implements the HUD's interfaces with plain objects, so HUD code can run without drawing
 * anything. Setters record their arguments in public fields, which a test can read or set
 * directly. The store owns its elements and overlays through maps keyed by name, while parents
 * note their children by name only and own nothing. The game source and the objective answer with
 * whatever their fields hold at the moment of the call.
 */
#pragma once
// An overlay store that keeps elements and overlays in memory, and a game
// source whose values the tests set.
#include "GameEngine/Frontend/HudOverlayStore.h"
#include "GameEngine/Frontend/HudSources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeHudElement : public VX::Hud::IHudElement
{
public:
    explicit FakeHudElement(const std::string& n) : name(n) {}
    const std::string& GetName() const override { return name; }
    float GetLeft() const override { return left; }
    float GetTop() const override { return top; }
    void SetLeft(float v) override { left = v; }
    void SetTop(float v) override { top = v; }
    void SetPosition(float l, float t) override { left = l, top = t; }
    void SetDimensions(float w, float h) override { width = w, height = h; }
    float GetHeight() const override { return height; }
    // Where a test put it on the screen: alignment is the engine's, so an
    // element stands nowhere until a test says where.
    void GetScreenRect(float& l, float& t, float& w, float& h) const override
    {
        l = screen[0], t = screen[1], w = screen[2], h = screen[3];
    }
    // Keeps the text as given beside its parsed value, so "0.25" also sets height to 0.25.
    // std::stof throws when the text does not start with a number.
    void SetHeightParameter(const std::string& v) override { heightText = v, height = std::stof(v); }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    void SetCaption(const std::string& c) override { caption = c; }
    std::string GetCaption() const override { return caption; }
    void SetMaterialName(const std::string& m) override { material = m; }
    std::string GetMaterialName() const override { return material; }
    void SetZOrder(int z) override { zorder = z; }
    int GetZOrder() const override { return zorder; }
    void SetPixelMetrics() override { pixels = true; }
    void SetFont(const std::string& f, float h) override { font = f, charHeight = h; }
    // Only the red part is kept. The initial -1 lies outside the usual 0 to 1 range, so it tells
    // an element that was never coloured from one coloured black.
    void SetColour(float r, float, float, float) override { colour = r; }
    // Storing the name instead of a pointer keeps this list readable after the child has been
    // destroyed.
    void AddChild(VX::Hud::IHudElement& child) override { children.push_back(child.GetName()); }

    std::string name, caption, material, font, heightText;
    float left = 0, top = 0, width = 0, height = 0, charHeight = 0, colour = -1;
    float screen[4] = {0, 0, 0, 0};
    bool visible = true, pixels = false;
    int zorder = 0;
    std::vector<std::string> children;
};

class FakeHudOverlay : public VX::Hud::IHudOverlay
{
public:
    explicit FakeHudOverlay(const std::string& n) : name(n) {}
    const std::string& GetName() const override { return name; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    void SetZOrder(int z) override { zorder = z; }
    void Add2D(VX::Hud::IHudElement& c) override { containers.push_back(c.GetName()); }
    std::string name;
    // Overlays start hidden but elements start visible, so an element's own flag does not tell
    // whether its overlay is shown.
    bool visible = false;
    int zorder = 0;
    std::vector<std::string> containers;
};

// References handed out stay valid while other names come and go, because each object has its own
// allocation. They end when that name is destroyed or added again.
class FakeHudStore : public VX::Hud::IHudOverlayStore
{
public:
    // Every overlay and element the HUD scripts define.
    void AddHudScripts();
    FakeHudElement& AddElement(const std::string& name);
    FakeHudOverlay& AddOverlay(const std::string& name);
    // E and O throw std::out_of_range for an unknown name, which ends a test at the wrong name,
    // whereas the Find methods return null. Use Has or HasOverlay to ask without throwing.
    FakeHudElement& E(const std::string& name) { return *elements.at(name); }
    FakeHudOverlay& O(const std::string& name) { return *overlays.at(name); }
    bool Has(const std::string& name) const { return elements.count(name) != 0; }
    bool HasOverlay(const std::string& name) const { return overlays.count(name) != 0; }

    VX::Hud::IHudOverlay* FindOverlay(const std::string& name) override;
    VX::Hud::IHudElement* FindElement(const std::string& name) override;
    VX::Hud::IHudOverlay& CreateOverlay(const std::string& name) override { return AddOverlay(name); }
    VX::Hud::IHudElement& CreateElement(const std::string& type, const std::string& name) override;
    // Frees the element itself, so the caller's reference is dead afterwards. Its entry in types
    // stays, and a test can still see what type was asked for.
    void DestroyElement(VX::Hud::IHudElement& e) override { elements.erase(e.GetName()); }
    void DestroyOverlay(VX::Hud::IHudOverlay& o) override { overlays.erase(o.GetName()); }
    int GetViewportWidth() const override { return 1024; }
    int GetViewportHeight() const override { return 768; }
    // The three material setters keep the last value for each material name. A missing entry means
    // that the setter was not called for that material.
    void MakeMaterialAlphaBlended(const std::string& m, float a) override { blended[m] = a; }
    void SetMaterialManualAlpha(const std::string& m, float a) override { alpha[m] = a; }
    void SetMaterialTextureScaleV(const std::string& m, float v) override { scaleV[m] = v; }

    std::map<std::string, std::unique_ptr<FakeHudElement>> elements;
    std::map<std::string, std::unique_ptr<FakeHudOverlay>> overlays;
    std::map<std::string, std::string> types;
    std::map<std::string, float> blended, alpha, scaleV;
};

class FakeHudSource : public VX::Hud::IHudGameSource
{
public:
    // Views are returned by value, so a change to the fields shows up at the next call and not in
    // a view already taken.
    VX::Hud::HudMissionView GetMission() const override { return mission; }
    VX::Hud::HudCarView GetCar() const override { return car; }
    VX::Hud::HudWeaponView GetWeapon() const override { return weapon; }
    VX::Hud::HudComboView GetCombo() const override { return combo; }
    VX::Hud::HudCameraView GetCamera() const override { return camera; }
    // A camera at the origin looking down -z with a 90 degree view.
    void LookDownNegativeZ();

    VX::Hud::HudMissionView mission;
    VX::Hud::HudCarView car;
    VX::Hud::HudWeaponView weapon;
    VX::Hud::HudComboView combo;
    VX::Hud::HudCameraView camera;
};

// By default this is an objective with an undamaged hideout, 100 of 100, and five civilians to
// rescue. As the maximum is fixed at 100, health reads as a percentage: 25 is a quarter.
class FakeObjective : public VX::Hud::IHudObjective
{
public:
    Ogre::Vector3 GetObjectivePosition() const override { return position; }
    int GetCiviliansToRescue() const override { return toRescue; }
    int GetCiviliansLeft() const override { return left; }
    bool HasHideout() const override { return hideout; }
    float GetHideoutHealth() const override { return health; }
    float GetHideoutMaxHealth() const override { return 100.0f; }
    Ogre::Vector3 position = Ogre::Vector3(0, 0, 1000); // behind the camera
    int toRescue = 5, left = 0;
    bool hideout = true;
    float health = 100.0f;
};
