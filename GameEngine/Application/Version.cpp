/*
 * Joins three fixed numbers into the version text, with the caller's separator between them.
 */
#include "GameEngine/Application/Version.h"

namespace
{
const int kVersion[3] = {1, 0, 6};
}

std::string makeVersionString(const std::string& separator)
{
    return std::to_string(kVersion[0]) + separator + std::to_string(kVersion[1]) + separator +
           std::to_string(kVersion[2]);
}
