/*
 * Runs the shop's upgrade rows and segmented stat bars. A row creates marks and prices for three
 * levels, reads its owned level from PlayerInfo, and shows each level as locked, available,
 * selected or bought. Highlighting selects the level after the owned one; buying checks the unlock
 * and the cash, pays, raises the stored level and redraws. Car rows also push fills from
 * CarStatFill into a bar they don't own. Kinds 0 to 2 are car upgrades and 3 to 7 weapons; the
 * kind picks the unlock items and the price.
 */
#include "GameEngine/Menu/ShopItems.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuScreen.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/ShopElementFactory.h"
#include "GameEngine/Mission/ShopItems.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Save/PlayerInfo.h"

#include <algorithm>
#include <cmath>

using VX::Menu::GetOverlayStore;
using VX::Menu::IMenuElement;

namespace
{
const char* const kShopOverlay = "Menu/Shop";
const char* const kShopContainer = "Menu/Shop_Container";

// Armour, ramming and speed at level 0, by car preview.
const float kCarStats[7][3] = {
    {0.25f, 0.5f, 0.375f},  {0.5f, 0.375f, 0.25f}, {0.625f, 0.625f, 0.125f}, {0.5f, 0.375f, 0.5f},
    {0.125f, 0.125f, 0.625f}, {0.625f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f},
};

// Unlock items of levels 1..3 by upgrade kind 0..7.
const int kLevelItems[8][3] = {
    {21, 22, 23}, {15, 16, 17}, {18, 19, 20}, {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14},
};

struct StateLook
{
    Ogre::ColourValue top, bottom;
};
// Indexed by MarkState, so the entries must stay in the order locked, available, selected, bought.
const StateLook kLooks[4] = {
    {Ogre::ColourValue(0.43f, 0.43f, 0.43f, 1), Ogre::ColourValue(0.43f, 0.43f, 0.43f, 1)},
    {Ogre::ColourValue(0.99f, 0.95f, 0.02f, 1), Ogre::ColourValue(0.99f, 0.44f, 0.02f, 1)},
    {Ogre::ColourValue(0.99f, 0.99f, 0.99f, 1), Ogre::ColourValue(0.99f, 0.99f, 0.99f, 1)},
    {Ogre::ColourValue(0.1f, 0.65f, 0.1f, 1), Ogre::ColourValue(0.0f, 0.99f, 0.0f, 1)},
};

bool Unlocked(int item)
{
    PlayerInfo& player = GetPlayerInfo();
    return player.unlockedItems && item >= 0 && item < kItemCount && (*player.unlockedItems)[item] != 0;
}

bool Inside(const IMenuElement* e, float x, float y)
{
    return e && x > e->GetLeft() && x < e->GetLeft() + e->GetWidth() && y > e->GetTop() &&
           y < e->GetTop() + e->GetHeight();
}
} // namespace

// Inverse of the car column in kShopCarPreviews: car 4 gives preview 0, whose entry names car 4,
// so the two tables must change together. An index outside 0..6 falls back to preview 6, the entry
// of car 0.
int ShopPreviewOfCar(int car)
{
    static const int previewOfCar[7] = {6, 4, 1, 2, 0, 3, 5};
    return car >= 0 && car < 7 ? previewOfCar[car] : 6;
}

// Each level adds an eighth, exactly one segment of an eight-segment bar. The largest base, 0.625,
// plus three levels gives 1.0, so a fill can't run past the end.
float CarStatFill(int preview, int stat, int level)
{
    preview = std::clamp(preview, 0, 6);
    stat = std::clamp(stat, 0, 2);
    return kCarStats[preview][stat] + 0.125f * std::clamp(level, 0, 3);
}

// ---------------------------------------------------------------- stat bar

void CNonSelectableItem_DiscreteBar::Build(float left, float top, float width, float height)
{
    // The coordinates come in for 4:3 and are fitted here. A wider window squeezes x towards the
    // centre: at 16:9 a left of 0.2 becomes 0.2 * 0.75 + 0.125 = 0.275. A narrower one squeezes y:
    // at 5:4 a top of 0.4 becomes 0.375 + 0.03125 = 0.40625.
    const float e = GetWindowAspect();
    const float c = 4.0f / 3.0f;
    if (e > c)
    {
        left = left * c / e + (e - c) / (2 * e);
        width = width * c / e;
    }
    else if (e < c)
    {
        top = top * 0.75f * e + 0.5f - 0.375f * e;
        height = height * 0.75f * e;
    }
    m_left = left, m_top = top, m_width = width, m_height = height;
    IShopElementFactory& factory = GetShopElementFactory();
    // Panels are pushed in the order A, O, U for each segment; Redraw finds them again by (k - 1)
    // * 3 + part.
    for (int i = 0; i < m_count; ++i)
        for (const auto& part : {std::make_pair("A", "Menu/Shop_UpgradeBarGray"),
                                 std::make_pair("O", "Menu/Shop_UpgradeBarOwned"),
                                 std::make_pair("U", "Menu/Shop_UpgradeBarActive")})
        {
            IMenuElement& p = factory.CreatePanel(m_name + std::to_string(i) + part.first, part.second);
            // Segment width and gap are used as given, so SetSegmentSize must come before Build,
            // with values already fitted to the aspect.
            p.SetLeft(left + static_cast<float>(i) * (m_segmentWidth + m_segmentGap));
            p.SetTop(top);
            p.SetWidth(m_segmentWidth);
            p.SetHeight(height);
            factory.AddToOverlay(p, kShopOverlay);
            p.SetZOrder(3);
            p.Hide();
            m_segments.push_back(&p);
        }
    m_built = true;
}

// Has to be called before the bar goes away, as the destructor leaves the panels alone. A second
// call does nothing.
void CNonSelectableItem_DiscreteBar::DestroyElements()
{
    if (!m_built)
        return;
    for (IMenuElement* segment : m_segments)
        GetShopElementFactory().Destroy(*segment);
    m_segments.clear();
    m_built = false;
}

void CNonSelectableItem_DiscreteBar::GetRect(float& left, float& top, float& width, float& height) const
{
    left = m_left, top = m_top, width = m_width, height = m_height;
}

void CNonSelectableItem_DiscreteBar::SetOwned(float fill)
{
    // Rounds to the nearest segment: 0.375 * 8 + 0.5 = 3.5 gives 3. The panels don't change until
    // Redraw.
    m_owned = static_cast<int>(std::floor(fill * static_cast<float>(m_count) + 0.5f));
}

void CNonSelectableItem_DiscreteBar::SetPreview(float fill)
{
    m_preview = static_cast<int>(std::floor(fill * static_cast<float>(m_count) + 0.5f));
}

void CNonSelectableItem_DiscreteBar::Redraw()
{
    if (!m_built || m_segments.size() < static_cast<size_t>(m_count) * 3)
        return;
    for (int k = 1; k <= m_count; ++k)
    {
        // Owned wins over preview. With 3 owned and 5 previewed, segments 1..3 show O, 4 and 5
        // show U, and 6..8 show A.
        const int shown = k <= m_owned ? 1 : (k <= m_preview ? 2 : 0);
        for (int part = 0; part < 3; ++part)
        {
            IMenuElement* p = m_segments[static_cast<size_t>((k - 1) * 3 + part)];
            part == shown ? p->Show() : p->Hide();
        }
    }
}

// ---------------------------------------------------------------- rows

CMenuItem_ShopItem::CMenuItem_ShopItem(const std::string& name, int ownedLevel)
    : CMenuItem(name), m_owned(ownedLevel)
{
}

// Destroys just the elements this row created; m_panel and m_active come from the overlay store
// and stay. Without a store nothing is touched.
CMenuItem_ShopItem::~CMenuItem_ShopItem()
{
    if (!VX::Menu::HasOverlayStore())
        return;
    for (LevelElements& level : m_levels)
        for (IMenuElement* e : {level.locked, level.available, level.bought, level.selected, level.price})
            if (e)
                GetShopElementFactory().Destroy(*e);
}

// Must run from a subclass constructor's body: it calls GetUpgradeKind and ReadLevel, which are
// pure virtual in this class, and it needs the kind to be set already.
void CMenuItem_ShopItem::CreateElements()
{
    m_active = &GetOverlayStore().GetElement(m_name + "Active");
    m_active->Hide();
    m_panel = &GetOverlayStore().GetElement(m_name);
    const float x = m_panel->GetLeft();
    const float dy = GetUpgradeKind() >= 3 ? 0.014166667f : 0.0f;
    const float y = m_panel->GetTop() + dy;
    const int z = m_panel->GetZOrder();
    // Level 1 has the largest offset, so it sits lowest in the row and level 3 highest.
    const float starY[3] = {0.0625f, 0.033333335f, 0.004166667f};
    const float barY[3] = {0.061666667f, 0.0325f, 0.0033333334f};
    const float priceY[3] = {0.065f, 0.035833333f, 0.006666667f};
    IShopElementFactory& factory = GetShopElementFactory();
    auto panel = [&](const std::string& name, const char* material, float ox, float oy, float w, float h, int dz) {
        IMenuElement& p = factory.CreatePanel(name, material);
        p.SetLeft(x + ox);
        p.SetTop(y + oy);
        p.SetWidth(w);
        p.SetHeight(h);
        factory.AddToContainer(p, kShopContainer);
        // Ogre assigns a z-order when a child joins its container, so the row's own value is set
        // afterwards.
        p.SetZOrder(z + dz);
        p.Hide();
        return &p;
    };
    for (int n = 1; n <= 3; ++n)
    {
        LevelElements& l = m_levels[n - 1];
        const std::string s = std::to_string(n);
        l.available = panel(m_name + "_lvl_" + s, "Menu/Shop_ItemStarGrey", 0.068125f, starY[n - 1], 0.020625f,
                            0.025833333f, 10);
        // At +30 the locked plate covers the price text at +20; the other marks lie under the text
        // at +10.
        l.locked = panel(m_name + "_lvlDisabled_" + s, "Menu/Shop_ItemLocked", -0.005625f, barY[n - 1], 0.094375f,
                         0.0275f, 30);
        l.bought = panel(m_name + "_lvlActive_" + s, "Menu/Shop_ItemStarGreen", 0.068125f, starY[n - 1], 0.020625f,
                         0.025833333f, 10);
        l.selected = panel(m_name + "_lvlSelected_" + s, "Menu/Shop_ItemBuy", -0.001875f, barY[n - 1], 0.090625f,
                           0.0275f, 10);
        IMenuElement& price = factory.CreateText(m_name + s + "Price", "zombie_hud", 0.016666668f);
        price.SetLeft(x + 0.060625f);
        price.SetTop(y + priceY[n - 1]);
        factory.AddToContainer(price, kShopContainer);
        price.SetZOrder(z + 20);
        price.Hide();
        l.price = &price;
    }
    // ReadLevel replaces the level given to the constructor. Both calls have to precede
    // UpdateLevelMarks, which derives the marks from their results.
    UpdateMaxLevel();
    ReadLevel();
    UpdateLevelMarks();
    m_active->Hide();
    m_panel->Show();
}

// The highest unlocked level wins even when a lower one is locked: for kind 1, item 17 alone gives
// a maximum of 3. With none unlocked it stays 0 and nothing can be bought.
void CMenuItem_ShopItem::UpdateMaxLevel()
{
    const int kind = std::clamp(GetUpgradeKind(), 0, 7);
    m_maxLevel = 0;
    for (int n = 3; n >= 1; --n)
        if (Unlocked(kLevelItems[kind][n - 1]))
        {
            m_maxLevel = n;
            break;
        }
}

int CMenuItem_ShopItem::GetPrice(int level) const
{
    const UpgradePriceTable* table = GetUpgradePriceTable();
    PlayerInfo& player = GetPlayerInfo();
    if (!table || !player.unlockedItems)
        return kNotForSale;
    return GetUpgradePrice(*table, level, GetUpgradeKind(), *player.unlockedItems);
}

void CMenuItem_ShopItem::SetMarkState(int level, int state)
{
    LevelElements& l = m_levels[level - 1];
    m_states[level - 1] = state;
    // Same order as MarkState, because the state is the index.
    IMenuElement* marks[4] = {l.locked, l.available, l.selected, l.bought};
    for (int s = 0; s < 4; ++s)
        if (marks[s])
            s == state ? marks[s]->Show() : marks[s]->Hide();
    if (!l.price)
        return;
    if (state == kBought)
    {
        IMenuElement& bought = GetOverlayStore().GetElement("Menu/Shop_Loc_Bought");
        l.price->SetCaption(bought.GetCaption());
    }
    else
        l.price->SetCaption(std::to_string(GetPrice(level)));
    l.price->SetColourTop(kLooks[state].top);
    l.price->SetColourBottom(kLooks[state].bottom);
    l.price->Show();
}

void CMenuItem_ShopItem::UpdateLevelMarks()
{
    // With 1 owned and a maximum of 2, level 1 is bought, 2 available and 3 locked. Owned is
    // tested first, so a bought level shows as bought even if its item isn't unlocked.
    for (int n = 1; n <= 3; ++n)
        SetMarkState(n, n <= m_owned ? kBought : (m_maxLevel >= n ? kAvailable : kLocked));
}

bool CMenuItem_ShopItem::IsSelectable() const { return IsDisabled() || m_owned < m_maxLevel; }

void CMenuItem_ShopItem::Highlight(float, float)
{
    // Skips the redraw when the next level is already marked. Buy and Unhighlight zero m_marked,
    // which makes the following Highlight mark afresh. With level 3 owned there is no next level
    // to mark.
    if (m_marked != m_owned + 1)
    {
        UpdateLevelMarks();
        if (m_owned + 1 <= 3)
        {
            SetMarkState(m_owned + 1, kSelected);
            m_marked = m_owned + 1;
        }
    }
    if (m_active)
        m_active->Show();
    if (m_panel)
        m_panel->Hide();
    ShowHeader(true);
}

void CMenuItem_ShopItem::Unhighlight()
{
    if (m_marked >= 1 && m_marked <= 3)
        SetMarkState(m_marked, kAvailable);
    m_marked = 0;
    if (m_active)
        m_active->Hide();
    if (m_panel)
        m_panel->Show();
    ShowHeader(false);
}

void CMenuItem_ShopItem::GetBounds(float& left, float& top, float& width, float& height) const
{
    if (!m_panel)
        return;
    left = m_panel->GetLeft(), top = m_panel->GetTop(), width = m_panel->GetWidth(), height = m_panel->GetHeight();
}

bool CMenuItem_ShopItem::Contains(float x, float y) const { return Inside(m_panel, x, y); }

void CMenuItem_ShopItem::Buy()
{
    // Nothing changes until both checks pass. A level above the unlocked maximum is refused
    // silently, a missing price or too little cash with a sound.
    if (m_maxLevel < m_owned + 1)
        return;
    PlayerInfo& player = GetPlayerInfo();
    const int price = GetPrice(m_owned + 1);
    if (price == kNotForSale || player.GetCash() < price)
    {
        VX::Menu::PlayMenuSound("Ui/menu_not_enough_money");
        return;
    }
    player.SetCash(static_cast<long long>(player.GetCash()) - price); // kept within 0..9999999
    RaiseOwnedLevel();
    ++m_owned;
    m_marked = 0;
    UpdateLevelMarks();
}

// ---------------------------------------------------------------- car rows

CMenuItem_ShopItem_CarUpgrade::CMenuItem_ShopItem_CarUpgrade(const std::string& name, int ownedLevel, int kind,
                                                             CNonSelectableItem_DiscreteBar* bar)
    : CMenuItem_ShopItem(name, ownedLevel), m_kind(kind), m_bar(bar)
{
    CreateElements();
}

// The level belongs to the current car, so it has to be read again whenever the car changes.
void CMenuItem_ShopItem_CarUpgrade::ReadLevel()
{
    PlayerInfo& player = GetPlayerInfo();
    m_owned = player.upgradeLevels ? player.upgradeLevels->GetCarLevel(player.GetCurrentCar(), m_kind) : 0;
}

void CMenuItem_ShopItem_CarUpgrade::RaiseOwnedLevel()
{
    PlayerInfo& player = GetPlayerInfo();
    if (player.upgradeLevels)
        RaiseUpgradeLevel(player.upgradeLevels->CarLevels()[player.GetCurrentCar()], m_kind);
}

void CMenuItem_ShopItem_CarUpgrade::Highlight(float x, float y)
{
    // The base call comes first because it sets m_marked, which the preview uses. For car 0, kind
    // 0, 1 level owned and level 2 unlocked, the fills are 0.375 and 0.5: three owned segments and
    // a fourth as preview.
    CMenuItem_ShopItem::Highlight(x, y);
    if (!m_bar)
        return;
    const int preview = ShopPreviewOfCar(GetPlayerInfo().GetCurrentCar());
    m_bar->SetOwned(CarStatFill(preview, m_kind, m_owned));
    m_bar->SetPreview(CarStatFill(preview, m_kind, std::min(m_maxLevel, m_marked)));
    m_bar->Redraw();
}

void CMenuItem_ShopItem_CarUpgrade::Unhighlight()
{
    CMenuItem_ShopItem::Unhighlight();
    if (!m_bar)
        return;
    m_bar->SetPreview(0);
    m_bar->Redraw();
}

void CMenuItem_ShopItem_CarUpgrade::Buy()
{
    CMenuItem_ShopItem::Buy();
    if (!m_bar)
        return;
    // Worked out after the base call, so it shows the new level, or the old one if the purchase
    // was refused. Equal fills leave no preview segments.
    const float fill = CarStatFill(ShopPreviewOfCar(GetPlayerInfo().GetCurrentCar()), m_kind, m_owned);
    m_bar->SetOwned(fill);
    m_bar->SetPreview(fill);
    m_bar->Redraw();
}

// All car rows share this heading. When the highlight moves between two of them, the old row's
// Unhighlight has to come before the new row's Highlight, or the heading ends up inactive.
void CMenuItem_ShopItem_CarUpgrade::ShowHeader(bool active)
{
    IMenuElement& on = GetOverlayStore().GetElement("Menu/Shop_CarUpgradeHeaderActive");
    IMenuElement& off = GetOverlayStore().GetElement("Menu/Shop_CarUpgradeHeader");
    active ? (on.Show(), off.Hide()) : (on.Hide(), off.Show());
}

// ---------------------------------------------------------------- weapon rows

int CMenuItem_ShopItem_WeaponUpgrade::KindFromName(const std::string& name)
{
    if (name == "Menu/Shop_ItemRockets")
        return 4;
    if (name == "Menu/Shop_ItemRailgun")
        return 5;
    if (name == "Menu/Shop_ItemFlamethrower")
        return 6;
    if (name == "Menu/Shop_ItemNitro")
        return 7;
    // The machine gun row, and also any unknown name.
    return 3;
}

CMenuItem_ShopItem_WeaponUpgrade::CMenuItem_ShopItem_WeaponUpgrade(const std::string& name, int ownedLevel)
    : CMenuItem_ShopItem(name, ownedLevel), m_kind(KindFromName(name))
{
    CreateElements();
}

void CMenuItem_ShopItem_WeaponUpgrade::ReadLevel()
{
    PlayerInfo& player = GetPlayerInfo();
    m_owned = player.upgradeLevels ? player.upgradeLevels->GetWeaponLevel(m_kind, false) : 0;
}

void CMenuItem_ShopItem_WeaponUpgrade::RaiseOwnedLevel() { GetPlayerInfo().UpgradeWeapon(m_kind); }

void CMenuItem_ShopItem_WeaponUpgrade::ShowHeader(bool active)
{
    IMenuElement& on = GetOverlayStore().GetElement("Menu/Shop_WeaponUpgradeHeaderActive");
    IMenuElement& off = GetOverlayStore().GetElement("Menu/Shop_WeaponUpgradeHeader");
    active ? (on.Show(), off.Hide()) : (on.Hide(), off.Show());
}
