#pragma once
// The city's streets as the driver knows them: the blocks of the loaded
// scene (pavement and park slabs) in rows and columns, the roads in the gaps
// between them and round the outside, and the crossings where they meet.
// Routes run along road centre lines from crossing to crossing.
#include <OgreVector.h>

#include <vector>

namespace Ogre
{
class SceneManager;
}

namespace story
{
struct Block
{
    float minX, maxX, minZ, maxZ;
    bool buildings = false; // office blocks, not a park or a house's yard
};

class RoadGrid
{
public:
    // Reads the blocks from the scene manager's entities.
    explicit RoadGrid(Ogre::SceneManager& sceneManager);

    const std::vector<Block>& Blocks() const { return blocks; }
    // Road centre lines: x of the north-south roads, z of the east-west ones.
    const std::vector<float>& RoadsX() const { return roadsX; }
    const std::vector<float>& RoadsZ() const { return roadsZ; }
    float RoadWidth() const { return roadWidth; }

    // Ground points (x, z) from a to b along the roads: a's nearest road
    // point, the crossings between, b's nearest road point, then b itself.
    // avoid: points (zombies seen) that make the road pieces near them dearer.
    std::vector<Ogre::Vector2> Route(const Ogre::Vector2& a, const Ogre::Vector2& b,
                                     const std::vector<Ogre::Vector2>& avoid = {},
                                     const std::vector<Ogre::Vector2>& blocked = {},
                                     const Ogre::Vector2& heading = Ogre::Vector2::ZERO) const;
    // Length of a route from the car at p heading h, with what the crowds
    // near it and a turn against the heading cost.
    float Cost(const std::vector<Ogre::Vector2>& route, const Ogre::Vector2& p, const Ogre::Vector2& h,
               const std::vector<Ogre::Vector2>& avoid, const std::vector<Ogre::Vector2>& blocked) const;
    // The point of the road network nearest to p.
    Ogre::Vector2 NearestRoadPoint(const Ogre::Vector2& p) const;
    bool OnRoad(const Ogre::Vector2& p, float margin = 0) const;
    // Whether the car can drive straight from a to b: the line crosses no
    // block's buildings (a pavement's edge is fine).
    bool Passable(const Ogre::Vector2& a, const Ogre::Vector2& b) const;

private:
    int Node(int i, int j) const { return j * int(roadsX.size()) + i; }
    Ogre::Vector2 NodePoint(int n) const;
    float Crowd(const Ogre::Vector2& p, const Ogre::Vector2& q, const std::vector<Ogre::Vector2>& avoid) const;
    float Closed(const Ogre::Vector2& p, const Ogre::Vector2& q, const std::vector<Ogre::Vector2>& blocked) const;
    std::vector<Block> blocks;
    std::vector<float> roadsX, roadsZ;
    float roadWidth = 0;
};
} // namespace story
