// The weapons a car shows while they are current: "<car>_miniguns_<level>",
// "<car>_rockets_<level>", "<car>_railgun_<level>" and
// "<car>_flamethrower_<level>" for levels 1 to 3 of each of the seven cars.
// Each part is built around the weapon's mount points, read from the car's
// "weapon_attachments" block in media/Scripts/Cars/<car>.xml, so the shots
// leave the muzzles the player sees. Higher levels are bigger; level 3
// rockets and railgun carry the pair that level fires. Axes as the car's:
// x forward, y up, z to the right.
#include "ContentTool.h"
#include "WorldMeshKit.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

using namespace WorldMeshKit;
using Ogre::ColourValue;
using Ogre::Vector3;

namespace
{
const char* const kCars[] = {"taxi", "sports", "limo", "bus_old", "ambulance", "police", "supercar"};
const char* kMaterial = "WorldObjects/vertex_colour";

const ColourValue kGunMetal(0.22f, 0.23f, 0.25f);
const ColourValue kSteel(0.6f, 0.62f, 0.66f);
const ColourValue kBlack(0.05f, 0.05f, 0.06f);

// The mount positions of a car file by element name.
std::map<std::string, Vector3> ReadMounts(const ContentContext& ctx, const std::string& car)
{
    const std::string path = ctx.mediaDir + "/Scripts/Cars/" + car + ".xml";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t begin = s.find("<weapon_attachments>"), end = s.find("</weapon_attachments>");
    if (begin == std::string::npos || end == std::string::npos)
        throw std::runtime_error(path + " has no weapon_attachments block");
    const std::string block = s.substr(begin, end - begin);
    std::map<std::string, Vector3> mounts;
    const std::regex element("<(\\w+)\\s+x=\"(-?\\d+)\"\\s+y=\"(-?\\d+)\"\\s+z=\"(-?\\d+)\"\\s*/>");
    for (std::sregex_iterator it(block.begin(), block.end(), element), last; it != last; ++it)
        mounts[(*it)[1]] = Vector3(std::stof((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4]));
    for (const char* name : {"machinegun1", "machinegun2", "rocket_launcher1", "rocket_launcher2", "railgun1",
                             "railgun2", "flame_thrower"})
        if (!mounts.count(name))
            throw std::runtime_error(path + " has no " + name + " mount");
    return mounts;
}

// A minigun whose muzzle is at m: a housing down to the roof and one to
// three barrels.
void Minigun(Shape& s, const Vector3& m, int level)
{
    const float k = 1.0f + 0.15f * (level - 1);
    s.Box(m + Vector3(-10, -5, -2.5f) * k, m + Vector3(-2, 1.5f, 2.5f) * k, kGunMetal);
    for (int b = 0; b < level; ++b)
    {
        const float dz = (b - (level - 1) / 2.0f) * 1.6f;
        s.Box(m + Vector3(-2 * k, -0.6f, dz - 0.6f), m + Vector3(0, 0.6f, dz + 0.6f), kSteel);
    }
}

// A rocket pod whose tubes open at m, with the red noses showing.
void RocketPod(Shape& s, const Vector3& m, int level)
{
    const float k = 1.0f + 0.2f * (level - 1);
    s.Box(m + Vector3(-14, -3, -3.5f) * k, m + Vector3(0, 3, 3.5f) * k, ColourValue(0.3f, 0.36f, 0.22f));
    for (float dz : {-1.7f, 1.7f})
        for (float dy : {-1.5f, 1.5f})
            s.Box(m + Vector3(0, dy * k - 1, dz * k - 1), m + Vector3(0.6f, dy * k + 1, dz * k + 1),
                  ColourValue(0.85f, 0.12f, 0.08f));
}

// Twin rails ending at m with a glowing coil between them.
void Rail(Shape& s, const Vector3& m, int level)
{
    const float length = 22.0f + 4.0f * level;
    for (float dz : {-2.0f, 2.0f})
        s.Box(m + Vector3(-length, -1, dz - 0.7f), m + Vector3(0, 1, dz + 0.7f), kSteel);
    s.Box(m + Vector3(-length + 2, -1.8f, -1.2f), m + Vector3(-6, 0.2f, 1.2f),
          ColourValue(0.2f, 0.6f, 1.0f) * (0.7f + 0.1f * level));
    s.Box(m + Vector3(-length, -4, -3), m + Vector3(-length + 6, 0, 3), kGunMetal);
}

// A nozzle on the front bumper ending at m, fed by a tank behind it.
void Nozzle(Shape& s, const Vector3& m, int level)
{
    const float k = 1.0f + 0.2f * (level - 1);
    s.Box(m + Vector3(-8, -1.5f, -1.5f) * k, m + Vector3(0, 1.5f, 1.5f) * k, kSteel);
    s.Box(m + Vector3(-1, -2, -2) * k, m + Vector3(0.5f, 2, 2) * k, kBlack);
    s.Box(m + Vector3(-14, -3, -3) * k, m + Vector3(-8, 3, 3) * k, ColourValue(0.8f, 0.35f, 0.05f));
}

void WriteParts(ContentContext& ctx, const std::string& car)
{
    const std::map<std::string, Vector3> m = ReadMounts(ctx, car);
    const std::string base = "Meshes/Cars/" + car + "_";
    for (int level = 1; level <= 3; ++level)
    {
        const std::string suffix = "_" + std::to_string(level) + ".mesh";
        Shape miniguns, rockets, railgun, flamethrower;
        Minigun(miniguns, m.at("machinegun1"), level);
        Minigun(miniguns, m.at("machinegun2"), level);
        RocketPod(rockets, m.at("rocket_launcher1"), level);
        Rail(railgun, m.at("railgun1"), level);
        if (level == 3)
        {
            RocketPod(rockets, m.at("rocket_launcher2"), level);
            Rail(railgun, m.at("railgun2"), level);
        }
        Nozzle(flamethrower, m.at("flame_thrower"), level);
        WriteMesh(ctx, base + "miniguns" + suffix, miniguns, kMaterial);
        WriteMesh(ctx, base + "rockets" + suffix, rockets, kMaterial);
        WriteMesh(ctx, base + "railgun" + suffix, railgun, kMaterial);
        WriteMesh(ctx, base + "flamethrower" + suffix, flamethrower, kMaterial);
    }
}

ContentRegistrar reg("weapon parts", 44, [](ContentContext& ctx) {
    for (const char* car : kCars)
        WriteParts(ctx, car);
});
} // namespace
