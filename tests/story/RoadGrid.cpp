/*
 * Reads the city's blocks out of an Ogre scene, derives the straight road lines between them and
 * plans drives along those lines. The constructor fills the blocks, the road lines of both axes
 * and the road width, and the const methods below work from these. Planning snaps both ends to the
 * nearest road and searches the crossings for the cheapest way, pricing each piece with the same
 * crowd and road block charges that are used to price a finished route. Ground points are
 * two-dimensional here, so a point's y holds the world Z.
 */
#include "RoadGrid.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <stdexcept>

namespace story
{
namespace
{
Block WorldBox(Ogre::Entity& e)
{
    // Passing true makes Ogre work the box out from the entity's current node transform instead of
    // handing back a stored one.
    const Ogre::AxisAlignedBox box = e.getWorldBoundingBox(true);
    return {box.getMinimum().x, box.getMaximum().x, box.getMinimum().z, box.getMaximum().z, false};
}

// Sorted distinct values, merging those within a few units.
std::vector<float> Distinct(std::vector<float> v)
{
    // Sorting first lets each value be compared with just the last one kept. The distance is
    // measured from that kept value, not from its neighbour, so 0, 4, 8 gives 0 and 8.
    std::sort(v.begin(), v.end());
    std::vector<float> out;
    for (float x : v)
        if (out.empty() || x - out.back() > 5)
            out.push_back(x);
    return out;
}
} // namespace

RoadGrid::RoadGrid(Ogre::SceneManager& sm)
{
    Block ground{0, 0, 0, 0, false};
    std::vector<Ogre::Vector3> buildings;
    for (auto it = sm.getMovableObjectIterator("Entity"); it.hasMoreElements();)
    {
        auto* e = static_cast<Ogre::Entity*>(it.getNext());
        const std::string& mesh = e->getMesh()->getName();
        if (mesh == "Meshes/City/pavement.mesh" || mesh == "Meshes/City/park.mesh")
            blocks.push_back(WorldBox(*e));
        else if (mesh == "Meshes/City/ground.mesh")
            ground = WorldBox(*e);
        else if (mesh.rfind("Meshes/City/building_", 0) == 0)
            buildings.push_back(e->getParentSceneNode()->_getDerivedPosition());
    }
    // Matched up only after the whole scene is read, because a building may be listed before the
    // block it stands on. Blocks that hold no building keep the flag false, and Passable lets the
    // car cut across them.
    for (Block& b : blocks)
        for (const Ogre::Vector3& p : buildings)
            if (p.x > b.minX && p.x < b.maxX && p.z > b.minZ && p.z < b.maxZ)
                b.buildings = true;
    if (blocks.empty())
        throw std::runtime_error("the scene has no city blocks");
    std::vector<float> lefts, rights, tops, bottoms;
    for (const Block& b : blocks)
    {
        lefts.push_back(b.minX);
        rights.push_back(b.maxX);
        tops.push_back(b.minZ);
        bottoms.push_back(b.maxZ);
    }
    // After merging, entry k of the left edges and entry k of the right edges describe the same
    // column, which the pairing in gaps relies on. The same holds for the rows.
    lefts = Distinct(lefts);
    rights = Distinct(rights);
    tops = Distinct(tops);
    bottoms = Distinct(bottoms);
    // A road runs in every gap between one column's right edge and the next
    // column's left edge.
    auto gaps = [&](const std::vector<float>& mins, const std::vector<float>& maxs, float groundMin, float groundMax,
                    std::vector<float>& roads) {
        // With one column ending at 1000 and the next starting at 1400, the road line lies at 1200
        // and the width becomes at least 400. The widest gap of the axis is what remains, and the
        // outside roads below are laid out with it.
        for (size_t k = 0; k + 1 < mins.size() && k < maxs.size(); ++k)
        {
            roads.push_back((maxs[k] + mins[k + 1]) / 2);
            roadWidth = std::max(roadWidth, mins[k + 1] - maxs[k]);
        }
        // Round the outside, where the ground goes on past the blocks.
        if (mins.front() - groundMin >= roadWidth)
            roads.insert(roads.begin(), mins.front() - roadWidth / 2);
        // An outside road needs a full road width of ground beyond the last block. With a width of
        // 400, blocks ending at 5000 and ground ending at 5500, it runs at 5200.
        if (groundMax - maxs.back() >= roadWidth)
            roads.push_back(maxs.back() + roadWidth / 2);
    };
    gaps(lefts, rights, ground.minX, ground.maxX, roadsX);
    // Reset so that the outside roads of the second axis are judged by that axis's own gaps. The
    // value that stays for the other methods is therefore the widest gap along Z.
    roadWidth = 0;
    gaps(tops, bottoms, ground.minZ, ground.maxZ, roadsZ);
    if (roadsX.size() < 2 || roadsZ.size() < 2)
        throw std::runtime_error("the scene's blocks leave no road grid");
}

float RoadGrid::Crowd(const Ogre::Vector2& p, const Ogre::Vector2& q, const std::vector<Ogre::Vector2>& avoid) const
{
    float cost = 0;
    const Ogre::Vector2 pq = q - p;
    for (const Ogre::Vector2& z : avoid)
    {
        // The share of the way from p to q at which the segment passes closest to z, clamped to
        // the segment's ends. From (0,0) to (1000,0) with z at (300,100) it is 0.3, and the
        // distance is 100. The floor of 1 avoids dividing by zero when p and q coincide.
        const float t = std::clamp((z - p).dotProduct(pq) / std::max(pq.squaredLength(), 1.0f), 0.0f, 1.0f);
        if ((p + pq * t).distance(z) < roadWidth)
            cost += 400;
    }
    return cost;
}

float RoadGrid::Closed(const Ogre::Vector2& p, const Ogre::Vector2& q, const std::vector<Ogre::Vector2>& blocked) const
{
    float closed = 0;
    const Ogre::Vector2 pq = q - p;
    for (const Ogre::Vector2& b : blocked)
    {
        const float t = std::clamp((b - p).dotProduct(pq) / std::max(pq.squaredLength(), 1.0f), 0.0f, 1.0f);
        // A charge far above ordinary driving costs rather than a ban, so a route is still found
        // when every way is closed. Only half a road width counts as near, tighter than for the
        // crowd.
        if ((p + pq * t).distance(b) < roadWidth / 2)
            closed += 50000;
    }
    return closed;
}

float RoadGrid::Cost(const std::vector<Ogre::Vector2>& route, const Ogre::Vector2& p, const Ogre::Vector2& h,
                     const std::vector<Ogre::Vector2>& avoid, const std::vector<Ogre::Vector2>& blocked) const
{
    float cost = 0;
    Ogre::Vector2 from = p;
    for (const Ogre::Vector2& q : route)
    {
        // Each leg costs its length plus the charges on it, so an obstacle near a corner is
        // charged on both legs that meet there. Corners themselves cost nothing here, unlike in
        // the search in Route.
        cost += from.distance(q) + Crowd(from, q, avoid) + Closed(from, q, blocked);
        from = q;
    }
    // Turning round costs about a block.
    for (const Ogre::Vector2& q : route)
        if (q.distance(p) > roadWidth)
        {
            if ((q - p).dotProduct(h) < 0)
                cost += 1200;
            break;
        }
    return cost;
}

Ogre::Vector2 RoadGrid::NodePoint(int n) const
{
    const int nx = int(roadsX.size());
    // Crossings are numbered row by row along X. With four X roads, number 6 is the third X road
    // and the second Z road.
    return Ogre::Vector2(roadsX[n % nx], roadsZ[n / nx]);
}

bool RoadGrid::OnRoad(const Ogre::Vector2& p, float margin) const
{
    // Blocks without buildings count as off the road too. A positive margin keeps the point that
    // far from the block edges.
    for (const Block& b : blocks)
        if (p.x > b.minX - margin && p.x < b.maxX + margin && p.y > b.minZ - margin && p.y < b.maxZ + margin)
            return false;
    return true;
}

bool RoadGrid::Passable(const Ogre::Vector2& a, const Ogre::Vector2& b) const
{
    const float inset = 110; // the pavement in front of the buildings
    const Ogre::Vector2 d = b - a;
    for (const Block& k : blocks)
    {
        if (!k.buildings)
            continue;
        // The segment against the block's box, one axis at a time.
        float t0 = 0, t1 = 1;
        // The box is shrunk by the inset, so a line may cross the pavement but not the built-up
        // middle.
        const float lo[2] = {k.minX + inset, k.minZ + inset}, hi[2] = {k.maxX - inset, k.maxZ - inset};
        const float from[2] = {a.x, a.y}, step[2] = {d.x, d.y};
        bool miss = false;
        for (int axis = 0; axis < 2 && !miss; ++axis)
        {
            // A segment that doesn't move along this axis would divide by zero below. It either
            // lies within the box's range for its whole length or misses.
            if (std::abs(step[axis]) < 1e-4f)
            {
                miss = from[axis] < lo[axis] || from[axis] > hi[axis];
                continue;
            }
            float u0 = (lo[axis] - from[axis]) / step[axis], u1 = (hi[axis] - from[axis]) / step[axis];
            if (u0 > u1)
                std::swap(u0, u1);
            // Keeps the stretch of the segment that is inside on both axes. Going from x 0 to 400
            // past a box from 100 to 300 leaves 0.25 to 0.75, and the other axis must overlap that
            // for a hit.
            t0 = std::max(t0, u0), t1 = std::min(t1, u1);
            miss = t0 > t1;
        }
        if (!miss)
            return false;
    }
    return true;
}

Ogre::Vector2 RoadGrid::NearestRoadPoint(const Ogre::Vector2& p) const
{
    Ogre::Vector2 best = p;
    float bestD = std::numeric_limits<float>::max();
    // Roads end at the outermost crossings, so a point beyond the grid is pulled back to its edge.
    auto clampTo = [](float v, const std::vector<float>& r) { return std::clamp(v, r.front(), r.back()); };
    for (float x : roadsX)
    {
        Ogre::Vector2 q(x, clampTo(p.y, roadsZ));
        if (q.squaredDistance(p) < bestD)
            bestD = q.squaredDistance(p), best = q;
    }
    for (float z : roadsZ)
    {
        Ogre::Vector2 q(clampTo(p.x, roadsX), z);
        if (q.squaredDistance(p) < bestD)
            bestD = q.squaredDistance(p), best = q;
    }
    return best;
}

std::vector<Ogre::Vector2> RoadGrid::Route(const Ogre::Vector2& a, const Ogre::Vector2& b,
                                           const std::vector<Ogre::Vector2>& avoid,
                                           const std::vector<Ogre::Vector2>& blocked,
                                           const Ogre::Vector2& heading) const
{
    // A road block in a crossing closes the crossing.
    auto crowd = [&](const Ogre::Vector2& p, const Ogre::Vector2& q) {
        return Crowd(p, q, avoid) + Closed(p, q, blocked);
    };
    const int nx = int(roadsX.size()), nz = int(roadsZ.size()), n = nx * nz;
    // The crossings at either end of the road piece a point lies on.
    auto ends = [&](const Ogre::Vector2& p) {
        std::vector<int> out;
        auto index = [](float v, const std::vector<float>& r) {
            int k = 0;
            while (k + 1 < int(r.size()) && r[k + 1] <= v)
                ++k;
            return k;
        };
        // These are the last roads at or before the point, and the loop adds the next ones.
        // Halfway along a piece two crossings pass the line test, while a point on a crossing also
        // gets its neighbours further along both roads.
        const int i = index(p.x, roadsX), j = index(p.y, roadsZ);
        for (int di = 0; di <= 1; ++di)
            for (int dj = 0; dj <= 1; ++dj)
            {
                const int ii = std::min(i + di, nx - 1), jj = std::min(j + dj, nz - 1);
                const Ogre::Vector2 q = NodePoint(Node(ii, jj));
                // Only the crossings on the same road line as the point.
                if (std::abs(q.x - p.x) < 1 || std::abs(q.y - p.y) < 1)
                    out.push_back(Node(ii, jj));
            }
        return out;
    };
    const Ogre::Vector2 ra = NearestRoadPoint(a), rb = NearestRoadPoint(b);
    std::vector<Ogre::Vector2> route;
    route.push_back(ra);
    // The same road piece: straight along it.
    const bool sameLine = std::abs(ra.x - rb.x) < 1 || std::abs(ra.y - rb.y) < 1;
    if (!(sameLine && ends(ra) == ends(rb)))
    {
        // States are a crossing and the way the car came into it (4: not
        // known), so that a turn costs what it costs the car, and a straight
        // road with few turns beats a staircase of the same length.
        constexpr float kTurn = 450;
        // The order must match the numbers way returns: 0 is +X, 1 is -X, 2 is +Z and 3 is -Z. The
        // search compares the two to tell a turn from driving straight on.
        const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
        auto way = [](const Ogre::Vector2& from, const Ogre::Vector2& to) {
            const Ogre::Vector2 d = to - from;
            if (std::abs(d.x) >= std::abs(d.y))
                return d.x >= 0 ? 0 : 1;
            return d.y >= 0 ? 2 : 3;
        };
        // Crossing and arrival way are packed as crossing * 5 + way, so crossing 7 entered along
        // +Z is state 37.
        const int states = n * 5;
        std::vector<float> dist(states, std::numeric_limits<float>::max());
        std::vector<int> prev(states, -1);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        for (int s : ends(ra))
        {
            // Setting off the way the car points is cheaper than turning.
            const float behind = (NodePoint(s) - a).dotProduct(heading) < 0 ? 1200.0f : 0.0f;
            const int k = ra.distance(NodePoint(s)) < 1 ? 4 : way(ra, NodePoint(s));
            const int st = s * 5 + k;
            dist[st] = ra.distance(NodePoint(s)) + crowd(ra, NodePoint(s)) + behind;
            open.push({dist[st], st});
        }
        while (!open.empty())
        {
            auto [d, st] = open.top();
            open.pop();
            // A state is queued again whenever it gets cheaper, so older, dearer entries are
            // skipped here.
            if (d > dist[st])
                continue;
            const int u = st / 5, came = st % 5;
            const int i = u % nx, j = u / nx;
            for (int k = 0; k < 4; ++k)
            {
                const int ii = i + di[k], jj = j + dj[k];
                if (ii < 0 || jj < 0 || ii >= nx || jj >= nz)
                    continue;
                const int v = Node(ii, jj);
                // Leaving by any way other than the one the car came in by costs a turn. Two
                // blocks across and two down therefore cost 450 extra with one corner but 1350 as
                // a staircase with three.
                const float w = NodePoint(u).distance(NodePoint(v)) + (came != 4 && came != k ? kTurn : 0.0f)
                                + crowd(NodePoint(u), NodePoint(v));
                const int vs = v * 5 + k;
                if (d + w < dist[vs])
                {
                    dist[vs] = d + w;
                    prev[vs] = st;
                    open.push({dist[vs], vs});
                }
            }
        }
        int best = -1;
        float bestD = std::numeric_limits<float>::max();
        for (int e : ends(rb))
            for (int came = 0; came < 5; ++came)
            {
                const int st = e * 5 + came;
                if (dist[st] == std::numeric_limits<float>::max())
                    continue;
                // Turning off the last crossing into the destination's piece is charged too,
                // unless the destination is at the crossing itself.
                const bool turn = came != 4 && NodePoint(e).distance(rb) > 1 && way(NodePoint(e), rb) != came;
                const float d = dist[st] + NodePoint(e).distance(rb) + crowd(NodePoint(e), rb) + (turn ? kTurn : 0.0f);
                if (d < bestD)
                    bestD = d, best = st;
            }
        std::vector<Ogre::Vector2> crossings;
        // Start states have no predecessor, which ends the walk. It runs from the destination
        // back, hence the reversed insert.
        for (int st = best; st >= 0; st = prev[st])
            crossings.push_back(NodePoint(st / 5));
        route.insert(route.end(), crossings.rbegin(), crossings.rend());
    }
    route.push_back(rb);
    // The real destination follows its road point, so the last leg may leave the road.
    route.push_back(b);
    // Drop points that repeat.
    std::vector<Ogre::Vector2> out;
    for (const Ogre::Vector2& p : route)
        if (out.empty() || out.back().distance(p) > 1)
            out.push_back(p);
    return out;
}
} // namespace story
