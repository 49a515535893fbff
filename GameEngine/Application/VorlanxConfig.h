#pragma once
#include "GameEngine/Application/TalvorOgreConfig.h"

// The game's settings file, "Vorlanx.cfg".
class VorlanxConfig : public TalvorOgreConfig
{
public:
    explicit VorlanxConfig(const std::string& fileName = "Vorlanx.cfg") : TalvorOgreConfig(fileName) {}
};
