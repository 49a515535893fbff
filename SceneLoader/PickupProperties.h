#pragma once
// The properties of one placed pickup or world particle, read from a
// "properties" element by the scene loader and by the mission reader.
#include <string>

class TiXmlElement;

struct PickupProperties
{
    int quantity = 10;
    int respawn = 5;
    bool explosion = false;
    int mass = 10;
    std::string particleName;
};

// Fills `properties` from the "properties" child of `element`; without one
// the record is left as it is, and so is every field whose child is absent.
void ReadEntityProperties(const TiXmlElement* element, PickupProperties& properties);
