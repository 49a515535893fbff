/*
 * Opens an XML file on the spot to answer the shop's questions about a car's seats and a mission's
 * civilians. LoadDocument turns a loader exception into a log line and a false return, so the
 * lookups give 0 instead of throwing it on. The mission lookups narrow down in steps: the player's
 * progress, the mission number, the path, then the sum over that file. No result is kept, so a
 * repeated question parses the file again.
 */
#include "GameEngine/Mission/ShopLookups.h"

#include "GameEngine/Mission/DataFileValues.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarTables.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>

#include <algorithm>

namespace
{
constexpr int kLastMission = 17;

// Only Ogre exceptions are caught, other types still reach the caller; "what" names the lookup in
// the log line.
bool LoadDocument(const std::string& fileName, TiXmlDocument& document, const char* what)
{
    try
    {
        OgreMaxUtilities::LoadXmlDocument(fileName, document);
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        VX::DataFile::LogError(std::string(what) + ": " + e.getDescription());
        return false;
    }
}
} // namespace

int GetCarPassengerSeats(int car)
{
    const std::string path = GetCarDefinitionPath(car);
    if (path.empty())
    {
        VX::DataFile::LogError("GetCarPassengerSeats: no car " + std::to_string(car));
        return 0;
    }
    TiXmlDocument document;
    if (!LoadDocument(path, document, "GetCarPassengerSeats"))
        return 0;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* params = root ? root->FirstChildElement("params") : nullptr;
    const TiXmlElement* seats = params ? params->FirstChildElement("passengers_seets") : nullptr;
    return seats ? VX::DataFile::ReadInt(path, seats, "value", 3, 0, 100) : 0;
}

std::string MissionFilePath(int missionNumber)
{
    return "Scripts/Missions/mission_" + std::to_string(missionNumber) + ".mis";
}

int CountObjectiveCivilians(const std::string& fileName)
{
    TiXmlDocument document;
    if (!LoadDocument(fileName, document, "CountMissionCivilians"))
        return 0;
    // Single entries may be negative, so the clamp waits until after the sum: 5 and -8 add up to
    // -3 and return 0.
    long long count = 0;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* list = root ? root->FirstChildElement("objectives") : nullptr; list;
         list = list->NextSiblingElement("objectives"))
        for (const TiXmlElement* o = list->FirstChildElement("objective"); o; o = o->NextSiblingElement("objective"))
        {
            const TiXmlElement* trigger = o->FirstChildElement("triggerStopToRescue");
            const TiXmlElement* civilians = trigger ? trigger->FirstChildElement("civilians") : nullptr;
            count += VX::DataFile::ReadInt(fileName, civilians, "civiliansToRescue", 0, -1000, 1000);
        }
    return static_cast<int>(std::max(0LL, count));
}

int CountMissionCivilians(int missionNumber, int playerMissionNumber)
{
    // The player's progress is tested apart from the requested mission: a player at 17 gets 0 even
    // when asking about mission 3.
    if (playerMissionNumber == kLastMission || missionNumber <= 0 || missionNumber > kLastMission)
        return 0;
    return CountObjectiveCivilians(MissionFilePath(missionNumber));
}

int CountMissionCivilians(int missionNumber)
{
    return CountMissionCivilians(missionNumber, GetPlayerInfo().missionNumber);
}
