/*
 * Works on one mission's element of the rewards XML in two ways: one path applies each reward to
 * the unlock flags and the player, the other only adds up the money and changes nothing. Both use
 * the same element lookup, type names and amount reader, so they agree on what counts as money. No
 * parsed data is kept between calls. The short overloads take the mission number and the secondary
 * objective's result from the current scoring mission.
 */
#include "GameEngine/Mission/MissionRewards.h"

#include "GameEngine/Mission/DataFileValues.h"
#include "GameEngine/Mission/MissionScoring.h"
#include "GameEngine/Mission/ShopItems.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>

#include <algorithm>

namespace
{
// The "mission<N>" element of the file, null for a mission without rewards.
// False (logged) when the file cannot be read.
bool FindMissionElement(TiXmlDocument& document, const std::string& fileName, int missionNumber,
                        const TiXmlElement*& mission)
{
    // Cleared first, so a caller sees null even when loading throws.
    mission = nullptr;
    try
    {
        OgreMaxUtilities::LoadXmlDocument(fileName, document);
    }
    catch (const Ogre::Exception& e)
    {
        VX::DataFile::LogError("Mission rewards not given: " + e.getDescription());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    const std::string name = "mission" + std::to_string(missionNumber);
    // The match is on the whole name, so mission 1 does not pick up "mission17". The element
    // belongs to the caller's document, which must stay alive while the pointer is used.
    mission = root ? root->FirstChildElement(name.c_str()) : nullptr;
    return true;
}

// The range admits negative amounts, so a reward can also take cash away.
int MoneyValue(const TiXmlElement* reward, const std::string& fileName)
{
    return VX::DataFile::ReadInt(fileName, reward, "value", 0, -kMaxCash, kMaxCash);
}

std::string RewardTypeName(const TiXmlElement* reward)
{
    return OgreMaxUtilities::ReadStringAttrOrDefault(reward, "type", "None");
}

// Looks at direct children only, so the rewards inside "subObjective" have to be added by the
// caller. The sum is wider than int because 215 rewards of 9999999 would already pass the int
// limit.
long long SumMoney(const TiXmlElement* parent, const std::string& fileName)
{
    long long sum = 0;
    for (const TiXmlElement* r = parent->FirstChildElement("reward"); r; r = r->NextSiblingElement("reward"))
        if (RewardTypeFromName(RewardTypeName(r)) == kRewardMoney)
            sum += MoneyValue(r, fileName);
    return sum;
}
} // namespace

void ApplyReward(const TiXmlElement* reward, UnlockedItems& unlockedItems, PlayerInfo& player,
                 const std::string& fileName)
{
    const int type = RewardTypeFromName(RewardTypeName(reward));
    if (type == kRewardMoney)
    {
        // Cash is bounded at every addition, so order matters: from 100, -500 then +300 ends at
        // 300, while +300 then -500 ends at 0.
        player.AddCash(MoneyValue(reward, fileName));
        return;
    }
    if (type == kRewardNone)
        return;
    // Read only after money and "None" have returned, since for money the same attribute holds an
    // amount. Without the attribute the item is the taxi.
    const std::string name = OgreMaxUtilities::ReadStringAttrOrDefault(reward, "value", "taxi");
    if (!IsItemName(name))
        VX::DataFile::LogFieldError(fileName, reward, "value", "\"" + name + "\" is no shop item; the taxi is given");
    const int item = ItemIndexFromName(name);
    unlockedItems[item] = 1;
    // Cars have their own index, so the item index is converted before it is stored.
    if (type == kRewardCar)
        player.currentCar = CarIndexFromItem(item);
}

void ApplySubObjectiveRewards(const TiXmlElement* subObjective, bool subObjectiveCompleted,
                              UnlockedItems& unlockedItems, PlayerInfo& player, const std::string& fileName)
{
    if (!subObjective || !subObjectiveCompleted)
        return;
    for (const TiXmlElement* r = subObjective->FirstChildElement("reward"); r; r = r->NextSiblingElement("reward"))
        ApplyReward(r, unlockedItems, player, fileName);
}

bool ApplyMissionRewards(int missionNumber, bool subObjectiveCompleted, UnlockedItems& unlockedItems,
                         PlayerInfo& player, const std::string& fileName)
{
    TiXmlDocument document;
    const TiXmlElement* mission = nullptr;
    if (!FindMissionElement(document, fileName, missionNumber, mission))
        return false;
    // Goes in file order, so with several "car" rewards the last one applied becomes the player's
    // car.
    for (const TiXmlElement* e = mission ? mission->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    {
        if (e->ValueStr() == "reward")
            ApplyReward(e, unlockedItems, player, fileName);
        else if (e->ValueStr() == "subObjective")
            ApplySubObjectiveRewards(e, subObjectiveCompleted, unlockedItems, player, fileName);
    }
    return true;
}

void ApplyMissionRewards(UnlockedItems& unlockedItems)
{
    const IMissionScoring* mission = GetCurrentMissionScoring();
    if (!mission)
    {
        VX::DataFile::LogError("Mission rewards not given: no current mission");
        return;
    }
    ApplyMissionRewards(mission->GetMissionNumber(), mission->IsSubObjectiveCompleted(), unlockedItems,
                        GetPlayerInfo());
}

int SumMissionMoneyRewards(int missionNumber, bool subObjectiveCompleted, const std::string& fileName)
{
    TiXmlDocument document;
    const TiXmlElement* mission = nullptr;
    if (!FindMissionElement(document, fileName, missionNumber, mission) || !mission)
        return 0;
    long long sum = SumMoney(mission, fileName);
    if (subObjectiveCompleted)
        for (const TiXmlElement* s = mission->FirstChildElement("subObjective"); s;
             s = s->NextSiblingElement("subObjective"))
            sum += SumMoney(s, fileName);
    // Bounded before narrowing, so the cast cannot overflow: three rewards of 5000000 give
    // kMaxCash, not 15000000.
    return static_cast<int>(std::clamp<long long>(sum, -kMaxCash, kMaxCash));
}

int SumMissionMoneyRewards()
{
    const IMissionScoring* mission = GetCurrentMissionScoring();
    return mission ? SumMissionMoneyRewards(mission->GetMissionNumber(), mission->IsSubObjectiveCompleted()) : 0;
}
