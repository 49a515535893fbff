/*
 * Maps a car index to its file, script and material names through constant tables that share one
 * order. The file lookups answer a bad index with an empty string, while the audio and material
 * lookups go through CheckedCarIndex and fall back to entry 0.
 */
#include "GameEngine/Vehicle/CarTables.h"

#include <OgreLogManager.h>

namespace
{
// A new car needs an entry at the same position in all three tables; a missing one would leave a
// null pointer.
const char* const kCarDefinitionFiles[kCarCount] = {
    "taxi.xml", "sports.xml", "limo.xml", "bus_old.xml", "ambulance.xml", "police.xml", "supercar.xml",
};
const char* const kCarAudioScripts[kCarCount] = {
    "Scripts/Audio/car_taxi.xml",      "Scripts/Audio/car_sports.xml", "Scripts/Audio/car_limo.xml",
    "Scripts/Audio/car_bus.xml",       "Scripts/Audio/car_ambulance.xml", "Scripts/Audio/car_police.xml",
    "Scripts/Audio/car_supercar.xml",
};
const char* const kCarMaterials[kCarCount] = {
    "Manmade/car_vw_taxi_yellow", "Manmade/car_sports",  "Manmade/car_limo",     "Manmade/car_bus_ogorek",
    "Manmade/car_ambulance",      "Manmade/car_police",  "Manmade/car_supercar",
};
// Indexed by the number of a CarDamageStage, so the order must follow that enum.
const char* const kStageSuffixes[5] = {"", "_dest_75", "_dest_50", "_dest_25", "_dest_0"};
} // namespace

bool IsValidCarIndex(int car)
{
    return car >= 0 && car < kCarCount;
}

int CheckedCarIndex(int car, const char* where)
{
    if (IsValidCarIndex(car))
        return car;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(std::string(where) + ": car index " + std::to_string(car) +
                        " is not a car, using the taxi");
    return 0;
}

std::string CarDefinitionFile(int car)
{
    return IsValidCarIndex(car) ? kCarDefinitionFiles[car] : std::string();
}

std::string GetCarDefinitionPath(int car)
{
    return IsValidCarIndex(car) ? "Scripts/Cars/" + std::string(kCarDefinitionFiles[car]) : std::string();
}

std::string CarAudioScript(int car)
{
    return kCarAudioScripts[CheckedCarIndex(car, "CarAudioScript")];
}

std::string CarMaterial(int car, CarDamageStage stage)
{
    // A stage outside 0..4 counts as intact. Car 5 with Dest50 gives "Manmade/car_police_dest_50".
    int s = static_cast<int>(stage);
    if (s < 0 || s > 4)
        s = 0;
    return std::string(kCarMaterials[CheckedCarIndex(car, "CarMaterial")]) + kStageSuffixes[s];
}

std::string CarFileBaseName(const std::string& path)
{
    std::string base = path;
    // The folder goes first, so dots in it do not count: "../Cars/taxi.xml" gives "taxi".
    std::string::size_type slash = base.find_last_of('/');
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    std::string::size_type dot = base.find('.');
    if (dot != std::string::npos)
        base = base.substr(0, dot);
    return base;
}
