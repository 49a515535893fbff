/*
 * Keeps the one shared pointer through which the game's element factories are reached, and turns
 * pickup names into weapon ids.
 */
#include "SceneLoader/SceneGameElements.h"

namespace VX
{
namespace
{
SceneGameElements* gInstalled = nullptr;
}

// Passing null uninstalls; a later call replaces the earlier pointer.
void SceneGameElements::Install(SceneGameElements* elements)
{
    gInstalled = elements;
}

SceneGameElements* SceneGameElements::Installed()
{
    return gInstalled;
}

int WeaponIdOfPickupName(const std::string& type)
{
    if (type == "rocket")
        return 13;
    if (type == "machinegun")
        return 17;
    if (type == "railgun")
        return 12;
    if (type == "mortar")
        return 15;
    if (type == "flameThrower")
        return 14;
    return 0;
}
} // namespace VX
