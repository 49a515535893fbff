#pragma once
// The shop between missions: choose one of the unlocked cars, buy car and
// weapon upgrades, then drive. Its rows and bars are created at each entry
// and destroyed when it is left.
#include "GameEngine/Menu/MenuScreen.h"
#include "GameEngine/Menu/ShopItems.h"

#include <array>
#include <functional>
#include <memory>

class CMenuItem_ShopCarSelect : public CMenuItem
{
public:
    explicit CMenuItem_ShopCarSelect(const std::string& name);
    void Highlight(float x, float y) override;
    void Unhighlight() override;
    void GetBounds(float& left, float& top, float& width, float& height) const override;
    bool Contains(float x, float y) const override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;

    void SelectPreview(int preview);
    void PreviousCar();
    void NextCar();
    int GetSelectedPreview() const { return m_selected; }

private:
    void Step(int direction);

    std::array<VX::Menu::IMenuElement*, 7> m_previews{};
    VX::Menu::IMenuElement* m_active = nullptr;
    VX::Menu::IMenuElement* m_panel = nullptr;
    VX::Menu::IMenuElement* m_label = nullptr;
    int m_selected = 7;
};

class CMenuScreen_Shop : public CMenuScreen, public CFittedAspect<CMenuScreen_Shop>
{
public:
    explicit CMenuScreen_Shop(CMenuStateMachine* machine);
    ~CMenuScreen_Shop() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void CreateItems() override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    void OnAccept() override;
    void OnBack() override;

    CNonSelectableItem_DiscreteBar& GetBar(int kind) { return *m_bars[kind]; }

private:
    void RefreshCarRows();
    void RefreshWeaponRows();
    void RefreshCash();
    void RefreshPassengers();

    std::array<std::unique_ptr<CNonSelectableItem_DiscreteBar>, 3> m_bars;
};

// The shop's data-file look-ups (seats of a car, civilians of a mission);
// the game's own by default, tests set their own.
struct ShopLookups
{
    std::function<int(int car)> carSeats;
    std::function<int(int mission)> missionCivilians;
};
ShopLookups& GetShopLookups();

// The car index of the player's progress, the shop item and the name word
// of each car preview 0..6.
struct ShopCarPreview
{
    int car;
    int item;
    const char* element;
    const char* word;
};
extern const ShopCarPreview kShopCarPreviews[7];
