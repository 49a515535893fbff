/*
 * Builds and runs the shop screen, where the player picks a car, buys upgrades and drives on or
 * goes back. PlayerInfo is the shared state: the car selector writes the current car to it, rows
 * read and raise levels in it, and the Refresh methods copy it to the overlay. A change of car
 * therefore has to be followed by RefreshCarRows and RefreshPassengers, and a purchase by
 * RefreshCash. Exit destroys the elements created for the visit, so the items are built anew next
 * time.
 */
#include "GameEngine/Menu/ShopScreen.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Mission/ShopLookups.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"

#include <algorithm>

using VX::Menu::GetOverlayStore;
using VX::Menu::IMenuElement;
using VX::Menu::PlayMenuSound;

// Indexed by preview. The car column must stay the inverse of ShopPreviewOfCar, and each unlock
// item is the car index plus 24.
const ShopCarPreview kShopCarPreviews[7] = {
    {4, 28, "Menu/Shop_CarPreviewAmbulance", "Ambulance"},
    {2, 26, "Menu/Shop_CarPreviewArmouredlimo", "Limo"},
    {3, 27, "Menu/Shop_CarPreviewBus", "Bus"},
    {5, 29, "Menu/Shop_CarPreviewPolicecar", "Police"},
    {1, 25, "Menu/Shop_CarPreviewSportscar", "Sports"},
    {6, 30, "Menu/Shop_CarPreviewSuperKALDURcar", "Supercar"},
    {0, 24, "Menu/Shop_CarPreviewTaxi", "Taxi"},
};

namespace
{
const char* const kShop = "Menu/Shop";
// The index is both the upgrade kind and the stat passed to CarStatFill, so rows, bar names and
// bar tops must keep the same order.
const char* const kCarRows[3] = {"Menu/Shop_ItemArmour", "Menu/Shop_ItemRamming", "Menu/Shop_ItemSpeed"};
const char* const kWeaponRows[5] = {"Menu/Shop_ItemMachinegun", "Menu/Shop_ItemNitro", "Menu/Shop_ItemFlamethrower",
                                    "Menu/Shop_ItemRockets", "Menu/Shop_ItemRailgun"};
const char* const kBarNames[3] = {"ArmourBar", "RammingBar", "SpeedBar"};
const float kBarTops[3] = {0.385f, 0.5491667f, 0.7158333f};

bool CarUnlocked(int preview)
{
    PlayerInfo& player = GetPlayerInfo();
    const int item = kShopCarPreviews[preview].item;
    return player.unlockedItems && (*player.unlockedItems)[item] != 0;
}

void SetText(const char* name, const std::string& caption, int z)
{
    IMenuElement& e = GetOverlayStore().GetElement(name);
    e.SetCaption(caption);
    e.SetZOrder(z);
}
} // namespace

ShopLookups& GetShopLookups()
{
    // Made on the first call and returned by reference, so all callers share one set of lookups.
    static ShopLookups lookups{[](int car) { return GetCarPassengerSeats(car); },
                               [](int mission) { return CountMissionCivilians(mission); }};
    return lookups;
}

// ---------------------------------------------------------------- car selector

CMenuItem_ShopCarSelect::CMenuItem_ShopCarSelect(const std::string& name) : CMenuItem(name)
{
    for (int p = 0; p < 7; ++p)
    {
        m_previews[p] = &GetOverlayStore().GetElement(std::string(kShopCarPreviews[p].element) + "Panel");
        m_previews[p]->Hide();
    }
    m_active = &GetOverlayStore().GetElement(name + "Active");
    m_active->Hide();
    m_panel = &GetOverlayStore().GetElement(name);
    m_label = &GetOverlayStore().GetElement(name + "Label");
    // Comes last because it uses the label and both panels. It also writes the current car back to
    // PlayerInfo.
    SelectPreview(ShopPreviewOfCar(GetPlayerInfo().currentCar));
}

void CMenuItem_ShopCarSelect::SelectPreview(int preview)
{
    preview = std::clamp(preview, 0, 6);
    if (m_selected >= 0 && m_selected < 7)
        m_previews[m_selected]->Hide();
    m_previews[preview]->Show();
    m_selected = preview;
    const std::string word = std::string("Menu/Shop_Loc_") + kShopCarPreviews[preview].word;
    // The localised car names sit beside the label in its container.
    std::string caption = kShopCarPreviews[preview].word;
    // Searching the children lets a car without a localised element fall back to its plain word,
    // such as Limo.
    for (IMenuElement* container : {&GetOverlayStore().GetElement("Menu/Shop_Container")})
        for (IMenuElement* child : container->GetChildren())
            if (child->GetName() == word)
                caption = child->GetCaption();
    m_label->SetCaption(caption);
    // One above the higher of the two panels, so the label stays in front whichever of them is
    // shown.
    m_label->SetZOrder(std::max(m_active->GetZOrder(), m_panel->GetZOrder()) + 1);
    GetPlayerInfo().SetCurrentCar(kShopCarPreviews[preview].car);
}

void CMenuItem_ShopCarSelect::Step(int direction)
{
    // Skips locked cars and wraps round; the added 7 keeps the remainder from going negative, so a
    // step of -1 from 0 gives 6. The loop ends back at the start at the latest, and then the same
    // car is selected again without a sound.
    const int start = m_selected >= 0 && m_selected < 7 ? m_selected : 6;
    int p = start;
    do
        p = (p + direction + 7) % 7;
    while (p != start && !CarUnlocked(p));
    if (p != start)
        PlayMenuSound("Ui/menu_accept");
    SelectPreview(p);
}

void CMenuItem_ShopCarSelect::PreviousCar() { Step(-1); }
void CMenuItem_ShopCarSelect::NextCar() { Step(1); }

void CMenuItem_ShopCarSelect::Highlight(float, float)
{
    m_panel->Hide();
    m_active->Show();
}

void CMenuItem_ShopCarSelect::Unhighlight()
{
    m_active->Hide();
    m_panel->Show();
}

void CMenuItem_ShopCarSelect::GetBounds(float& left, float& top, float& width, float& height) const
{
    left = m_panel->GetLeft(), top = m_panel->GetTop(), width = m_panel->GetWidth(), height = m_panel->GetHeight();
}

bool CMenuItem_ShopCarSelect::Contains(float x, float y) const
{
    return x > m_panel->GetLeft() && x < m_panel->GetLeft() + m_panel->GetWidth() && y > m_panel->GetTop() &&
           y < m_panel->GetTop() + m_panel->GetHeight();
}

bool CMenuItem_ShopCarSelect::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID)
{
    float x = 0, y = 0;
    GetMousePosition(e, x, y);
    // The two arrows beside the car's name.
    if (y > 0.13416667f && y < 0.18333333f)
    {
        if (x > 0.418125f && x < 0.463125f)
            PreviousCar();
        else if (x > 0.54f && x < 0.58375f)
            NextCar();
    }
    // True is returned for a release outside the arrows as well.
    return true;
}

// ---------------------------------------------------------------- shop

CMenuScreen_Shop::CMenuScreen_Shop(CMenuStateMachine* machine) : CMenuScreen(machine, EMenuScreen_Shop, EMenuScreen_BriefingScreen)
{
}

CMenuScreen_Shop::~CMenuScreen_Shop() = default;

void CMenuScreen_Shop::Enter(Vorlanx* owner)
{
    // Rows are made against the 4:3 layout so the fit moves them with the rest.
    if (FittedAspect() != kAuthoredAspect)
    {
        // The stored aspect has to describe the layout in place, so the two are reset together.
        RestoreOverlayLayout(GetOverlayStore().GetOverlay(kShop));
        FittedAspect() = kAuthoredAspect;
    }
    CMenuScreen::Enter(owner);
    FitAndShow(kShop, FittedAspect());
}

void CMenuScreen_Shop::CreateItems()
{
    // Segment sizes shrink as the window widens, and below 4:3 they keep their 4:3 values. There 8
    // segments of 0.006875 and 7 gaps of 0.005625 add up to the bar's width of 0.094375.
    const float m = std::max(GetWindowAspect(), 4.0f / 3.0f);
    for (int k = 0; k < 3; ++k)
    {
        // The bars are made before the car rows, which keep plain pointers to them.
        m_bars[k] = std::make_unique<CNonSelectableItem_DiscreteBar>(kBarNames[k]);
        m_bars[k]->SetSegmentSize(0.009166667f / m, 0.0075f / m);
        m_bars[k]->Build(0.2f, kBarTops[k], 0.094375f, 0.0225f);
    }
    PlayerInfo& player = GetPlayerInfo();
    AddItem(std::make_shared<CMenuItem_ShopCarSelect>("Menu/Shop_SelectCar"));
    for (int k = 0; k < 3; ++k)
    {
        const int owned = player.upgradeLevels ? player.upgradeLevels->GetCarLevel(player.GetCurrentCar(), k) : 0;
        AddItem(std::make_shared<CMenuItem_ShopItem_CarUpgrade>(kCarRows[k], owned, k, m_bars[k].get()));
    }
    for (const char* row : kWeaponRows)
    {
        const int kind = CMenuItem_ShopItem_WeaponUpgrade::KindFromName(row);
        const int owned = player.upgradeLevels ? player.upgradeLevels->GetWeaponLevel(kind, false) : 0;
        AddItem(std::make_shared<CMenuItem_ShopItem_WeaponUpgrade>(row, owned));
    }
    for (const char* text : {"Menu/Shop_Drive", "Menu/Shop_Undo", "Menu/Shop_Back"})
        AddItem(std::make_shared<CMenuItem_TextArea>(text, true));
    // Needs rows and bars in place: it finds the rows by name and draws their levels into the
    // bars.
    RefreshCarRows();
    RefreshCash();
    RefreshPassengers();
    SelectFirstItem();
}

void CMenuScreen_Shop::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay(kShop);
    // Dropping a bar doesn't remove its panels, and Ogre refuses a second element of the same
    // name, so panels left here would make the next CreateItems fail.
    for (auto& bar : m_bars)
        if (bar)
            bar->DestroyElements();
    m_items.clear(); // a row's destruction takes its created elements along
    // Would otherwise point at a destroyed item.
    m_current = nullptr;
    m_itemsCreated = false;
}

void CMenuScreen_Shop::RefreshCarRows()
{
    const int preview = ShopPreviewOfCar(GetPlayerInfo().GetCurrentCar());
    for (int k = 0; k < 3; ++k)
        if (auto* row = dynamic_cast<CMenuItem_ShopItem*>(FindItem(kCarRows[k])))
        {
            // Maximum and owned level are read before the marks, which depend on both. The preview
            // is then cleared, as it may have been worked out for another car.
            row->UpdateMaxLevel();
            row->ReadLevel();
            row->UpdateLevelMarks();
            m_bars[k]->SetOwned(CarStatFill(preview, k, row->GetOwnedLevel()));
            m_bars[k]->SetPreview(0);
            m_bars[k]->Redraw();
        }
}

// Weapon levels aren't looked up by car, so a change of car doesn't need this; loading a save
// does.
void CMenuScreen_Shop::RefreshWeaponRows()
{
    for (const char* name : kWeaponRows)
        if (auto* row = dynamic_cast<CMenuItem_ShopItem*>(FindItem(name)))
        {
            row->UpdateMaxLevel();
            row->ReadLevel();
            row->UpdateLevelMarks();
        }
}

void CMenuScreen_Shop::RefreshCash() { SetText("Menu/Shop_Cash", std::to_string(GetPlayerInfo().GetCash()), 11100); }

void CMenuScreen_Shop::RefreshPassengers()
{
    PlayerInfo& player = GetPlayerInfo();
    SetText("Menu/Shop_CarPassangers", std::to_string(GetShopLookups().carSeats(player.GetCurrentCar())), 11500);
    SetText("Menu/Shop_MissionPassangers", std::to_string(GetShopLookups().missionCivilians(player.missionNumber)), 11500);
}

bool CMenuScreen_Shop::KeyPressed(const OIS::KeyEvent& e)
{
    if ((e.key == OIS::KC_LEFT || e.key == OIS::KC_RIGHT) && IsCurrent("Menu/Shop_SelectCar"))
    {
        // IsCurrent has matched the selector's name, which makes the static cast valid. The key is
        // used up here and doesn't reach the base class.
        auto* selector = static_cast<CMenuItem_ShopCarSelect*>(m_current);
        e.key == OIS::KC_LEFT ? selector->PreviousCar() : selector->NextCar();
        RefreshCarRows();
        RefreshPassengers();
        return false;
    }
    return CMenuScreen::KeyPressed(e);
}

bool CMenuScreen_Shop::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    // The release may have hit one of the selector's arrows and changed the car, so what depends
    // on the car is refreshed after it.
    const bool handled = CMenuScreen::MouseReleased(e, button);
    if (handled)
    {
        RefreshCarRows();
        RefreshPassengers();
    }
    return handled;
}

void CMenuScreen_Shop::OnBack() { Goto(EMenuScreen_BriefingScreen); }

void CMenuScreen_Shop::OnAccept()
{
    if (IsCurrent("Menu/Shop_Drive"))
    {
        PlayMenuSound("Ui/menu_accept");
        Goto(EMenuScreen_Loading);
    }
    else if (IsCurrent("Menu/Shop_Undo"))
    {
        auto& services = VX::Menu::GetMenuServices();
        // A check installed in the services takes precedence over SaveFileExists. With no save the
        // branch ends before anything changes.
        if (!(services.saveFileExists ? services.saveFileExists() : SaveFileExists()))
            return;
        PlayMenuSound("Ui/menu_accept");
        CGameDataSerializer().Load(); // back to the purchases and car of the last save
        // The selector goes first, as it sets the current car for which the rows and seats are
        // then read.
        if (auto* selector = dynamic_cast<CMenuItem_ShopCarSelect*>(FindItem("Menu/Shop_SelectCar")))
            selector->SelectPreview(ShopPreviewOfCar(GetPlayerInfo().currentCar));
        RefreshCarRows();
        RefreshPassengers();
        RefreshCash();
        RefreshWeaponRows();
    }
    else if (IsCurrent("Menu/Shop_Back"))
    {
        PlayMenuSound("Ui/menu_accept");
        Goto(EMenuScreen_BriefingScreen);
    }
    else if (IsCurrent("Menu/Shop_SelectCar"))
    {
        PlayMenuSound("Ui/menu_accept");
        SelectNextItem();
    }
    else if (auto* row = dynamic_cast<CMenuItem_ShopItem*>(m_current))
    {
        row->Buy();
        RefreshCash();
        PlayMenuSound("Ui/shop_buy");
        // A row with nothing left to buy passes the selection on. Otherwise Highlight moves the
        // mark: with a maximum of 3, buying level 1 selects level 2.
        if (row->GetOwnedLevel() == row->GetMaxLevel())
            SelectNextItem();
        else
            row->Highlight(0, 0);
    }
}
