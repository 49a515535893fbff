/*
 * Registers HUD overlays and elements by name in the store's two maps, and builds a fixed camera
 * by hand. FindOverlay and FindElement return null for a name that was not added, so code that
 * expects the scripted HUD needs AddHudScripts to run first. Elements made later through
 * CreateElement go into the same map as the scripted ones, so they are found and destroyed in the
 * same way.
 */
#include "mock_hud_store.h"

#include <OgreMatrix4.h>
#include <OgreMath.h>

void FakeHudStore::AddHudScripts()
{
    for (const char* o : {"Hud/ComboSystem", "Hud/WhiteScreen", "Hud/ExplosionTimer", "Hud/ComboMeter", "Hud/PointsCounter",
                          "Hud/PlayerInfo", "Hud/InfoScreen"})
        AddOverlay(o);
    for (const char* e :
         {"Hud/BigInfoScreenBg", "Hud/SmallInfoScreenBg", "Hud/ZombieCounter", "Hud/HealthStatusRed",
          "Hud/HealthStatusBlack", "Hud/Points", "Hud/Timer", "Hud/TimerBG", "Hud/KillCounter", "Hud/KillCounterBG",
          "Hud/Passengers", "Hud/WeaponIcon", "Hud/Ammo", "Hud/CashText", "Hud/CashGradient", "Hud/Multiplayer",
          "Hud/MultiplayerText", "Hud/Combo", "Hud/ComboText", "Hud/ExplosionTimerCounter",
          "Hud/PointsCounterBG", "Hud/PlayerInfoBG", "Hud/ExplosionTimerBG"})
        AddElement(e);
    for (const char* kind : {"Hud/ComboRockets", "Hud/ComboRailgun", "Hud/ComboFlameThrower", "Hud/ComboMachinegun",
                             "Hud/ComboSide", "Hud/ComboFront", "Hud/ComboBack"})
    {
        // Each combo kind is a pair: "Hud/ComboSide" also gives "Hud/ComboSideText".
        AddElement(kind);
        AddElement(std::string(kind) + "Text");
    }
}

FakeHudElement& FakeHudStore::AddElement(const std::string& name)
{
    // A new name gets an empty slot here. An existing name has its element replaced and destroyed,
    // so earlier references to it dangle and the new one starts from the defaults.
    auto& slot = elements[name];
    slot = std::make_unique<FakeHudElement>(name);
    return *slot;
}

FakeHudOverlay& FakeHudStore::AddOverlay(const std::string& name)
{
    auto& slot = overlays[name];
    slot = std::make_unique<FakeHudOverlay>(name);
    return *slot;
}

VX::Hud::IHudOverlay* FakeHudStore::FindOverlay(const std::string& name)
{
    auto it = overlays.find(name);
    return it == overlays.end() ? nullptr : it->second.get();
}

VX::Hud::IHudElement* FakeHudStore::FindElement(const std::string& name)
{
    auto it = elements.find(name);
    return it == elements.end() ? nullptr : it->second.get();
}

VX::Hud::IHudElement& FakeHudStore::CreateElement(const std::string& type, const std::string& name)
{
    types[name] = type;
    return AddElement(name);
}

void FakeHudSource::LookDownNegativeZ()
{
    camera.exists = true;
    // Makes the plane normals unit length, so distances come out in world units: (0, 0, -100) is
    // about 70.7 inside each side plane.
    const float s = std::sqrt(0.5f);
    // Inward-facing side planes of a 90 degree frustum at the origin.
    camera.sides[0] = Ogre::Plane(Ogre::Vector3(s, 0, -s), 0);  // left
    camera.sides[1] = Ogre::Plane(Ogre::Vector3(-s, 0, -s), 0); // right
    camera.sides[2] = Ogre::Plane(Ogre::Vector3(0, -s, -s), 0); // top
    camera.sides[3] = Ogre::Plane(Ogre::Vector3(0, s, -s), 0);  // bottom
    camera.view = Ogre::Matrix4::IDENTITY;
    Ogre::Matrix4 p = Ogre::Matrix4::ZERO;
    const float n = 1, f = 10000;
    p[0][0] = 1;
    p[1][1] = 1;
    // Depth after the divide runs from -1 at z = -1 to 1 at z = -10000.
    p[2][2] = -(f + n) / (f - n);
    p[2][3] = -2 * f * n / (f - n);
    // This makes w equal to -z, so a point behind the camera gets a negative w: z = 1000 gives
    // -1000.
    p[3][2] = -1;
    camera.projection = p;
}
