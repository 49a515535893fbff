// Ground decals: nine ragged blood splats and seven scorched burn marks,
// flat on the ground, coloured through their vertices.
#include "ContentTool.h"
#include "WorldMeshKit.h"

#include <random>

using namespace WorldMeshKit;
using Ogre::ColourValue;

namespace
{
// Draws an uneven disc of 18 radii, each 0.55 to 1 times size, then scatters small ones at a fifth
// of that scale. Their centres lie up to 0.91 of size from the middle on either axis, so some can
// stand apart.
Shape Splat(std::mt19937& rng, float size, const ColourValue& c, int blobs)
{
    std::uniform_real_distribution<float> r(0.55f, 1.0f), pos(-0.7f, 0.7f);
    Shape s;
    std::vector<float> radii(18);
    for (float& v : radii)
        v = size * r(rng);
    s.Disc(0, 0, 0, radii, c);
    for (int b = 0; b < blobs; ++b)
    {
        std::vector<float> small(8);
        for (float& v : small)
            v = size * 0.2f * r(rng);
        s.Disc(size * pos(rng) * 1.3f, size * pos(rng) * 1.3f, 0.05f, small, c * 0.9f);
    }
    return s;
}

ContentRegistrar reg("decals", 42, [](ContentContext& ctx) {
    // One fixed seed feeds all sixteen decals in turn, so changing the draws for one reshapes
    // those after it.
    std::mt19937 rng(1979);
    for (int k = 1; k <= 9; ++k)
    {
        // Size and blob count cycle with k: 3 gives size 21 and 6 blobs, 4 drops back to 12 and 3.
        const Shape s = Splat(rng, 12.0f + 3.0f * (k % 4), ColourValue(0.45f, 0.02f, 0.02f), 3 + k % 4);
        WriteMesh(ctx, "Meshes/Props/Decals/decal_blood_splat_" + std::to_string(k) + ".mesh", s,
                  "Decals/decal_blood_splat_" + std::to_string(k));
    }
    for (int k = 1; k <= 7; ++k)
    {
        const Shape s = Splat(rng, 45.0f + 5.0f * k, ColourValue(0.08f, 0.07f, 0.06f), 5);
        WriteMesh(ctx, "Meshes/Props/Decals/decal_burn0" + std::to_string(k) + ".mesh", s, "Decals/burn");
    }
});
} // namespace
