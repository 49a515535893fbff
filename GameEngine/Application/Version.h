#pragma once
#include <string>

// The game's version, 1.0.6, joined by the separator ("1.0.6", "1_0_6").
std::string makeVersionString(const std::string& separator);
