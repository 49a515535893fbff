// Collision hulls of the seven player cars ("Meshes/Cars/<car>_c1.nxs"):
// a convex body of the car's footprint up to its belt line with the cabin on
// top, in the car's own frame (x forward, y up, z to the right, origin on
// the ground under the car's centre), matching the car meshes' sizes.
#include "ContentTool.h"

#include "Platform/Physics/CookedMesh.h"

#include <OgreVector.h>

#include <string>
#include <vector>

namespace {

struct HullSpec
{
    const char* name;
    float length, width; // the body's footprint
    float clearance;     // underside above the ground
    float beltLine;      // top of the body below the cabin
    float roof;
    float cabinFront, cabinBack; // cabin roof extent along x
};

const HullSpec kHulls[] = {
    {"taxi", 90, 36, 5, 24, 38, 8, -20},
    {"sports", 88, 38, 4, 20, 30, 6, -22},
    {"limo", 130, 38, 5, 24, 36, 20, -40},
    {"bus_old", 200, 48, 8, 50, 62, 96, -96},
    {"ambulance", 100, 42, 6, 30, 52, 28, -48},
    {"police", 92, 36, 5, 24, 38, 8, -20},
    {"supercar", 90, 46, 4, 18, 26, 4, -24},
};

std::vector<Ogre::Vector3> HullPoints(const HullSpec& h)
{
    const float hl = h.length / 2, hw = h.width / 2;
    std::vector<Ogre::Vector3> p;
    for (float x : {-hl, hl})
        for (float z : {-hw, hw})
        {
            p.emplace_back(x, h.clearance, z);
            p.emplace_back(x, h.beltLine, z);
        }
    const float roofHalfWidth = hw * 0.85f;
    for (float x : {h.cabinBack, h.cabinFront})
        for (float z : {-roofHalfWidth, roofHalfWidth})
            p.emplace_back(x, h.roof, z);
    return p;
}

ContentRegistrar reg("car hulls", 30, [](ContentContext& ctx) {
    for (const HullSpec& h : kHulls)
        VX::Physics::WriteCookedMeshFile(ctx.Path(std::string("Meshes/Cars/") + h.name + "_c1.nxs"),
                                         VX::Physics::MakeConvexHull(HullPoints(h)));
});

} // namespace
