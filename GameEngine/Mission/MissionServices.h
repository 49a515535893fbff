#pragma once
// Everything else a mission calls while it runs: the player's car, the HUD,
// UI sounds, the rewards, the save file and the application's end-of-mission
// handlers. GameMissionServices binds them to the game; tests record them.
#include <string>

// The player's car as the mission sees it (CVehicle).
class IMissionCar
{
public:
    virtual float GetHealth() const = 0;
    virtual bool IsHeld() const = 0;
    virtual void SetHeld(bool held) = 0;
    virtual int GetPassengersAboard() const = 0;
    virtual int GetSeats() const = 0;

protected:
    ~IMissionCar() = default;
};

// The HUD calls of the mission (CHud).
class IMissionHud
{
public:
    virtual ~IMissionHud() = default;
    // variant 0 small, 1 big. False when the HUD skipped the request.
    virtual bool ShowInfoScreen(int messageId, int variant, float seconds, bool skipIfSame) = 0;
    // The dialogue picture the rescue point stored; its seconds on success.
    virtual bool ShowCustomInfoScreen(float& seconds) = 0;
    virtual void SetRescueIconsBlinking(bool blinking) = 0;
    virtual void SetSafeHouseIconsBlinking(bool blinking) = 0;
    virtual void SetSafeHouseIconsVisible(bool visible) = 0;
    virtual void FlashWhiteScreen() = 0;
    virtual void SetWhiteScreenAlpha(float alpha) = 0;
    virtual void ResetInfoScreenId() = 0;
};

class MissionServices
{
public:
    virtual ~MissionServices() = default;
    // The player's car, or null while there is none.
    virtual IMissionCar* GetCar() = 0;
    virtual IMissionHud& GetHud() = 0;
    virtual void PlayUISound(const std::string& name) = 0;
    // ApplyMissionRewards with the player's unlocked items.
    virtual void ApplyMissionRewards() = 0;
    // CGameDataSerializer::Save.
    virtual void SaveGame() = 0;
    virtual void MissionCompleted() = 0;
    virtual void MissionFailed() = 0;
};
