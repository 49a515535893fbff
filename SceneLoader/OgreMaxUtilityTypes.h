#pragma once
// The records and enumerations of the scene format that the XML utilities
// fill and take. The scene records include this header.
#include <OgreVector.h>

#include <string>
#include <vector>

namespace OgreMax
{
namespace Types
{
enum NodeVisibility
{
    NODE_VISIBILITY_DEFAULT = 0,
    NODE_VISIBLE = 1,
    NODE_HIDDEN = 2,
    NODE_TREE_VISIBLE = 3,
    NODE_TREE_HIDDEN = 4
};

enum UpAxis
{
    UP_AXIS_Y = 0,
    UP_AXIS_Z = 1
};

struct CustomParameter
{
    int id = 0;
    Ogre::Vector4 value = Ogre::Vector4(0, 0, 0, 0);
};
using CustomParameters = std::vector<CustomParameter>;

struct Note
{
    float time = 0;
    std::string text;
};

struct NoteTrack
{
    std::string name;
    std::vector<Note> notes;
};
using NoteTracks = std::vector<NoteTrack>;

struct BoundingVolume
{
    enum Type
    {
        NONE = 0,
        SPHERE = 1,
        BOX = 2,
        MESH = 3
    };
    struct Face
    {
        Ogre::Vector3 vertex[3];
    };
    Type type = NONE;
    float radius = 0;
    Ogre::Vector3 boxSize = Ogre::Vector3::ZERO;
    std::vector<Face> meshFaces;
};

// Material name per subentity index.
using Subentities = std::vector<std::string>;
} // namespace Types
} // namespace OgreMax
