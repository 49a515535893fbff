#pragma once
// The shop's upgrade rows and segmented stat bars. A row creates its own
// marks and price texts inside the shop's container and buys the next level;
// a bar is a strip of created Panels that no key can select.
#include "GameEngine/Menu/MenuItem.h"

#include <array>
#include <string>
#include <vector>

namespace VX
{
namespace Menu
{
class IMenuElement;
}
} // namespace VX

class INonSelectableItem
{
public:
    virtual ~INonSelectableItem() = default;
    virtual void Build(float left, float top, float width, float height) = 0;
    virtual void DestroyElements() = 0;
    virtual void GetRect(float& left, float& top, float& width, float& height) const = 0;
};

class CNonSelectableItem_DiscreteBar : public INonSelectableItem
{
public:
    explicit CNonSelectableItem_DiscreteBar(const std::string& name) : m_name(name) {}
    ~CNonSelectableItem_DiscreteBar() override = default;
    void Build(float left, float top, float width, float height) override;
    void DestroyElements() override;
    void GetRect(float& left, float& top, float& width, float& height) const override;

    void SetOwned(float fill);
    void SetPreview(float fill);
    void Redraw();
    void SetSegmentSize(float width, float gap) { m_segmentWidth = width, m_segmentGap = gap; }

    int GetOwnedSegments() const { return m_owned; }
    int GetPreviewSegments() const { return m_preview; }
    int GetSegmentCount() const { return m_count; }

private:
    std::string m_name;
    int m_owned = 0;
    int m_preview = 0;
    int m_count = 8;
    float m_left = 0, m_top = 0, m_height = 0, m_width = 0;
    float m_segmentWidth = 0, m_segmentGap = 0;
    bool m_built = false;
    // Three Panels per segment: "A", "O", "U".
    std::vector<VX::Menu::IMenuElement*> m_segments;
};

// Bar fill 0..1 of a car preview (0..6) and stat (0 armour, 1 ramming,
// 2 speed) at an owned level 0..3.
float CarStatFill(int preview, int stat, int level);

class CMenuItem_ShopItem : public CMenuItem
{
public:
    enum MarkState
    {
        kLocked = 0,
        kAvailable = 1,
        kSelected = 2,
        kBought = 3,
    };

    CMenuItem_ShopItem(const std::string& name, int ownedLevel);
    ~CMenuItem_ShopItem() override;

    bool IsSelectable() const override;
    void Highlight(float x, float y) override;
    void Unhighlight() override;
    void GetBounds(float& left, float& top, float& width, float& height) const override;
    bool Contains(float x, float y) const override;

    virtual void Buy();
    virtual int GetUpgradeKind() const = 0;
    virtual void RaiseOwnedLevel() = 0;
    virtual void ReadLevel() = 0;
    virtual void UpdateMaxLevel();

    void UpdateLevelMarks();
    int GetPrice(int level) const;
    int GetOwnedLevel() const { return m_owned; }
    int GetMaxLevel() const { return m_maxLevel; }
    int GetMarkedLevel() const { return m_marked; }
    int GetMarkState(int level) const { return m_states[level - 1]; }

protected:
    // Construction's second half: the kind is known only in the subclass.
    void CreateElements();
    void SetMarkState(int level, int state);
    virtual void ShowHeader(bool active) = 0;

    int m_owned;
    int m_maxLevel = 0;
    int m_marked = 0;
    VX::Menu::IMenuElement* m_panel = nullptr;
    VX::Menu::IMenuElement* m_active = nullptr;
    struct LevelElements
    {
        VX::Menu::IMenuElement* locked = nullptr;
        VX::Menu::IMenuElement* available = nullptr;
        VX::Menu::IMenuElement* bought = nullptr;
        VX::Menu::IMenuElement* selected = nullptr;
        VX::Menu::IMenuElement* price = nullptr;
    };
    std::array<LevelElements, 3> m_levels;
    std::array<int, 3> m_states = {{0, 0, 0}};
};

class CMenuItem_ShopItem_CarUpgrade : public CMenuItem_ShopItem
{
public:
    CMenuItem_ShopItem_CarUpgrade(const std::string& name, int ownedLevel, int kind,
                                  CNonSelectableItem_DiscreteBar* bar);
    void Highlight(float x, float y) override;
    void Unhighlight() override;
    void Buy() override;
    int GetUpgradeKind() const override { return m_kind; }
    void RaiseOwnedLevel() override;
    void ReadLevel() override;

private:
    void ShowHeader(bool active) override;
    int m_kind;
    CNonSelectableItem_DiscreteBar* m_bar;
};

class CMenuItem_ShopItem_WeaponUpgrade : public CMenuItem_ShopItem
{
public:
    CMenuItem_ShopItem_WeaponUpgrade(const std::string& name, int ownedLevel);
    int GetUpgradeKind() const override { return m_kind; }
    void RaiseOwnedLevel() override;
    void ReadLevel() override;

    static int KindFromName(const std::string& name);

private:
    void ShowHeader(bool active) override;
    int m_kind;
};

// The car selector's preview index of a car index of the player's progress.
int ShopPreviewOfCar(int car);
