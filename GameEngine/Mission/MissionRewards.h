#pragma once
// What a completed mission gives, read afresh from
// "Scripts/Missions/mission_rewards.mis" at every completed mission: items
// unlocked, a car chosen, money paid. The root holds one "mission<N>"
// element per mission; its "reward" children always apply, those of its
// "subObjective" child only when the secondary objective was completed.
#include "GameEngine/Save/PlayerInfo.h"

#include <array>
#include <cstdint>
#include <string>

class TiXmlElement;

using UnlockedItems = std::array<std::uint8_t, kItemCount>;

constexpr const char* kMissionRewardsFile = "Scripts/Missions/mission_rewards.mis";

// The rewards of the current mission (IMissionScoring) to the player: the
// items into the given flags, car and cash into GetPlayerInfo(). A missing
// or broken rewards file, or no current mission, is logged and gives
// nothing: the completed mission is still saved.
void ApplyMissionRewards(UnlockedItems& unlockedItems);

// The same for a given mission, file and player; false when nothing could
// be read (the reason is logged).
bool ApplyMissionRewards(int missionNumber, bool subObjectiveCompleted, UnlockedItems& unlockedItems,
                         PlayerInfo& player, const std::string& fileName = kMissionRewardsFile);

// One "reward" element: "upgrade" and "discount" unlock the item named by
// "value", "car" unlocks it and makes it the player's car, "money" adds
// "value" to the cash (kept within 0..9999999); other types do nothing.
void ApplyReward(const TiXmlElement* reward, UnlockedItems& unlockedItems, PlayerInfo& player,
                 const std::string& fileName = kMissionRewardsFile);
// Every "reward" of a "subObjective" element when it exists and the
// secondary objective was completed.
void ApplySubObjectiveRewards(const TiXmlElement* subObjective, bool subObjectiveCompleted,
                              UnlockedItems& unlockedItems, PlayerInfo& player,
                              const std::string& fileName = kMissionRewardsFile);

// The money the current mission's rewards pay (with the secondary
// objective's when it was completed); 0 when it cannot be read.
int SumMissionMoneyRewards();
int SumMissionMoneyRewards(int missionNumber, bool subObjectiveCompleted,
                           const std::string& fileName = kMissionRewardsFile);
