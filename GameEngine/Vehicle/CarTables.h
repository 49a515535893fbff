#pragma once
// The seven cars by car index (0 taxi, 1 sports, 2 limo, 3 bus, 4 ambulance,
// 5 police, 6 supercar) and the resources each one uses. Every lookup takes
// an unchecked index from a save file or a menu, so each one says what it
// does with an index outside 0..6.
#include <string>

constexpr int kCarCount = 7;

// Damage looks of a car's body, in the order of the material table.
enum class CarDamageStage
{
    Intact = 0,
    Dest75 = 1,
    Dest50 = 2,
    Dest25 = 3,
    Dest0 = 4,
};

bool IsValidCarIndex(int car);

// The index itself when valid, else the taxi (0) and a log line naming the
// caller, so a bad save file or menu value shows up in the log.
int CheckedCarIndex(int car, const char* where);

// "taxi.xml" and so on; empty for an index outside 0..6.
std::string CarDefinitionFile(int car);

// "Scripts/Cars/" + the car's definition file; empty for an index outside 0..6.
std::string GetCarDefinitionPath(int car);

// "Scripts/Audio/car_taxi.xml" and so on; the taxi's for a bad index.
std::string CarAudioScript(int car);

// "Manmade/car_police" plus "", "_dest_75", "_dest_50", "_dest_25", "_dest_0";
// the taxi's material for a bad index.
std::string CarMaterial(int car, CarDamageStage stage);

// Base name of a car file path: the text after its last "/" cut at its first
// "." ("Scripts/Cars/bus_old.xml" gives "bus_old").
std::string CarFileBaseName(const std::string& path);
