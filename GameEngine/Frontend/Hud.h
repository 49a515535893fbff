#pragma once
// The in-game head-up display. It drives the overlays of the HUD scripts by
// name and owns only the objective icons it creates. Built on first use,
// shown in the game mode and hidden in the menus.
#include "GameEngine/Frontend/BaseMarker.h"

#include <OgreVector.h>

#include <list>
#include <memory>
#include <string>

namespace VX
{
namespace Hud
{
class IHudElement;
class IHudObjective;
class IHudOverlayStore;
} // namespace Hud
} // namespace VX

// The info panel's pictures, by message id.
extern const char* const HudInfoMessages[16];

class CHud
{
public:
    enum Variant
    {
        kNoPanel = -1,
        kSmallPanel = 0,
        kBigPanel = 1,
    };

    CHud();
    ~CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    void Show();
    void Hide();
    bool IsVisible() const { return m_visible; }
    void Update(float dt);

    // False when the request was ignored (a blocking message showing, or
    // skip-if-same with that message showing).
    bool ShowInfoScreen(int messageId, int variant, float seconds, bool skipIfSame);
    bool ShowCustomInfoScreen();
    void SetCustomInfoScreen(const std::string& material, int seconds);
    int GetCustomInfoSeconds() const { return m_customSeconds; }
    // No current message: the next mission's requests are not blocked by
    // the end message of the last one, and that message is not left on
    // screen for the rest of its time.
    void ResetInfoScreenId()
    {
        m_messageId = -1;
        m_infoEnd = 0.0;
    }
    void ShowZombieCounter(int zombiesLeft);
    void HideZombieCounter();
    void ResetHealthBar();

    void ShowComboMeter();
    void ShowCashGradient();
    void HideComboMeter();
    void FlashWhiteScreen();
    void SetWhiteScreenAlpha(float alpha);

    void AddRescueIcon(VX::Hud::IHudObjective* trigger);
    void AddSafeHouseIcon(VX::Hud::IHudObjective* safeHouse);
    void AddZombieAreaIcon(VX::Hud::IHudObjective* trigger);
    void AddGameFinishIcon(VX::Hud::IHudObjective* trigger);
    void RemoveRescueIcon(VX::Hud::IHudObjective* trigger);
    void RemoveSafeHouseIcon(VX::Hud::IHudObjective* safeHouse);
    void RemoveZombieAreaIcon(VX::Hud::IHudObjective* trigger);
    void RemoveGameFinishIcon(VX::Hud::IHudObjective* trigger);
    void SetRescueIconsBlinking(bool blinking);
    void SetSafeHouseIconsBlinking(bool blinking);

    // Screen position of a world point for an icon; true when off screen.
    bool ProjectToScreen(const Ogre::Vector3& position, float& x, float& y) const;
    void PlaceObjectiveIcon(CBaseMarker& marker, const Ogre::Vector3& position, double blinkClock, bool blink,
                            bool visible);
    void SeparateObjectiveIcons();
    // An icon pinned to the screen border where the HUD's own panels stand
    // (cash, clock, health and passengers, the countdown) slides off them.
    void KeepIconsOffHudPanels();

    // Drawn only while set (the mission states decide).
    unsigned char safeHouseIconsVisible = 0;

    int GetCurrentMessage() const { return m_messageId; }
    int GetCurrentVariant() const { return m_variant; }
    double GetInfoEndTime() const { return m_infoEnd; }
    int GetIconCounter() const { return m_iconCounter; }
    const std::list<std::unique_ptr<CBaseMarker>>& GetRescueMarkers() const { return m_rescue; }
    const std::list<std::unique_ptr<CBaseMarker>>& GetSafeHouseMarkers() const { return m_safeHouse; }
    const std::list<std::unique_ptr<CBaseMarker>>& GetZombieAreaMarkers() const { return m_zombieArea; }
    const std::list<std::unique_ptr<CBaseMarker>>& GetGameFinishMarkers() const { return m_gameFinish; }
    float GetShownPoints() const { return m_shownPoints; }

    // Formatting shared with the statistics screens.
    static std::string FormatMinutesSeconds(int seconds);
    static std::string FormatRounds(int rounds);
    static std::string FormatHeight(float height);

private:
    using MarkerList = std::list<std::unique_ptr<CBaseMarker>>;

    VX::Hud::IHudOverlayStore& Store() const;
    VX::Hud::IHudElement* Element(const std::string& name) const;
    void RequireOverlay(const std::string& name) const;
    void ShowOverlay(const std::string& name, bool required);
    void HideOverlay(const std::string& name, bool required);
    void SetRightAligned(const std::string& name, const std::string& caption, float offset,
                         float charWidth = 11.0f);
    void SetIconOverlaysVisible(bool visible);

    void UpdatePoints(float dt);
    void UpdateSecondaryCounters();
    void UpdateWeapon();
    void UpdatePassengers();
    void UpdateHealthBar(float dt);
    void UpdateRescueIcons(float dt);
    void UpdateSimpleIcons(MarkerList& list, float dt);
    void UpdateSafeHouseIcons(float dt);
    void UpdateInfoScreen();
    void UpdateBigPanel();
    void UpdateSmallPanel();
    void UpdateCombo();
    void UpdateExplosionTimer();

    MarkerElements CreateObjectiveIcon(const std::string& material);
    void CreateIconHealthBar(MarkerElements& elements);
    void CreateIconText(MarkerElements& elements);
    void AddIcon(MarkerList& list, VX::Hud::IHudObjective* objective, const std::string& material, int kind);
    void RemoveIcon(MarkerList& list, VX::Hud::IHudObjective* objective);
    void DestroyMarkerElements(CBaseMarker& marker);

    bool m_visible = false;
    int m_iconCounter = 0;
    MarkerList m_rescue, m_safeHouse, m_zombieArea, m_gameFinish;
    double m_infoEnd = 0.0;
    int m_messageId = -1;
    int m_variant = kNoPanel;
    double m_frameTime = 0.0;
    double m_rescueBlinkClock = 0.0;
    double m_safeHouseBlinkClock = 0.0;
    float m_lastHealth = 0.0f;
    double m_blackDelayEnd = 0.0;
    float m_gap = 0.0f;
    float m_redHeight = 0.0f;
    float m_shownPoints = 0.0f;
    std::string m_customMaterial;
    int m_customSeconds = 10;
};

CHud& GetHud();
