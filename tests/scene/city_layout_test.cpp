// The city as the layout tool wrote it (media/Meshes/City/City.scene, with
// the generated meshes' bounds): from anywhere on its roads, whatever the
// car's heading, the vehicle camera's line down to the car stays clear of
// the buildings; the city still has towers; its roads end at a barrier.
#include "scene_env.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Placed
{
    std::string mesh;
    Ogre::AxisAlignedBox box; // in the world
};

float Attr(const TiXmlElement* e, const char* name, float def = 0)
{
    double v = def;
    return e && e->QueryDoubleAttribute(name, &v) == TIXML_SUCCESS ? float(v) : def;
}

// Every node's entity of the scene file, boxed in the world.
std::vector<Placed> ReadCity()
{
    std::vector<Placed> placed;
    TiXmlDocument doc(std::string(VX_MEDIA_DIR) + "/Meshes/City/City.scene");
    EXPECT_TRUE(doc.LoadFile()) << doc.ErrorDesc();
    const TiXmlElement* nodes = doc.RootElement() ? doc.RootElement()->FirstChildElement("nodes") : nullptr;
    for (const TiXmlElement* n = nodes ? nodes->FirstChildElement("node") : nullptr; n;
         n = n->NextSiblingElement("node"))
    {
        const TiXmlElement* e = n->FirstChildElement("entity");
        if (!e || !e->Attribute("meshFile"))
            continue;
        const std::string mesh = e->Attribute("meshFile");
        const TiXmlElement* p = n->FirstChildElement("position");
        const TiXmlElement* r = n->FirstChildElement("rotation");
        const Ogre::Vector3 at(Attr(p, "x"), Attr(p, "y"), Attr(p, "z"));
        const Ogre::Quaternion q(Ogre::Radian(Attr(r, "angle")),
                                 Ogre::Vector3(Attr(r, "axisX"), Attr(r, "axisY", 1), Attr(r, "axisZ")));
        Ogre::MeshPtr m = Ogre::MeshManager::getSingleton().load(mesh, "General");
        Ogre::AxisAlignedBox box;
        for (const Ogre::Vector3& c : m->getBounds().getAllCorners())
            box.merge(at + q * c);
        placed.push_back({mesh, box});
    }
    return placed;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

bool IsBuilding(const std::string& mesh)
{
    return StartsWith(mesh, "Meshes/City/building_") || mesh == "Meshes/City/house_01.mesh" ||
           mesh == "Meshes/City/safehouse_01.mesh" || mesh == "Meshes/City/barrier.mesh";
}

// Whether the segment from a to b passes through the box.
bool Crosses(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::AxisAlignedBox& box)
{
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i)
    {
        const float d = b[i] - a[i], lo = box.getMinimum()[i], hi = box.getMaximum()[i];
        if (std::abs(d) < 1e-6f)
        {
            if (a[i] < lo || a[i] > hi)
                return false;
            continue;
        }
        float u0 = (lo - a[i]) / d, u1 = (hi - a[i]) / d;
        if (u0 > u1)
            std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1)
            return false;
    }
    return true;
}
} // namespace

TEST(CityLayout, TheCameraSeesTheCarFromTheRoadsAtAlmostEveryHeading)
{
    scene_test::FreshSceneManager();
    const std::vector<Placed> city = ReadCity();
    std::vector<Ogre::AxisAlignedBox> buildings, blocks;
    float edge = 1e9f; // the barrier's inner face: the city ends there
    float tallest = 0;
    for (const Placed& p : city)
    {
        if (IsBuilding(p.mesh))
            buildings.push_back(p.box);
        if (StartsWith(p.mesh, "Meshes/City/building_"))
            tallest = std::max(tallest, p.box.getMaximum().y);
        if (p.mesh == "Meshes/City/pavement.mesh" || p.mesh == "Meshes/City/park.mesh" ||
            p.mesh == "Meshes/City/verge.mesh")
            blocks.push_back(p.box);
        if (p.mesh == "Meshes/City/barrier.mesh")
        {
            const Ogre::Vector3 c = p.box.getCenter();
            const Ogre::Vector3 h = p.box.getHalfSize();
            edge = std::min(edge, std::abs(c.x) > std::abs(c.z) ? std::abs(c.x) - h.x : std::abs(c.z) - h.z);
        }
    }
    ASSERT_GT(blocks.size(), 60u);
    ASSERT_LT(edge, 1e9f) << "no barrier closes the city";
    // Still a city: towers higher than the camera rides.
    EXPECT_GT(tallest, 1000.0f);

    // The vehicle camera: 300 behind the car along its heading with a
    // fixed side offset, 600 above it plus the height zoom (lowest: 1).
    std::mt19937 rng(15);
    std::uniform_real_distribution<float> across(-edge, edge), turn(0, Ogre::Math::TWO_PI);
    int samples = 0, hidden = 0;
    while (samples < 20000)
    {
        const Ogre::Vector3 car(across(rng), 10, across(rng));
        bool onBlock = false;
        for (const Ogre::AxisAlignedBox& b : blocks)
            onBlock = onBlock || (car.x >= b.getMinimum().x && car.x <= b.getMaximum().x &&
                                  car.z >= b.getMinimum().z && car.z <= b.getMaximum().z);
        if (onBlock)
            continue;
        const float a = turn(rng);
        const Ogre::Vector2 d(std::cos(a), std::sin(a));
        const Ogre::Vector3 camera(car.x - (300 * d.x - 25), car.y + 600 + 1, car.z - (300 * d.y + 25));
        ++samples;
        for (const Ogre::AxisAlignedBox& b : buildings)
            if (Crosses(camera, car, b))
            {
                ++hidden;
                break;
            }
    }
    EXPECT_LE(hidden * 100, samples) << hidden << " of " << samples << " views have a building in the way";
}
