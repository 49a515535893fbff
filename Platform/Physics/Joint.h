#pragma once
// A six-degrees-of-freedom joint between a body and the world (or two
// bodies). Its frame: the first axis along globalAxis, anchored at
// globalAnchor. Linear motions along x (the axis), y, z; twist is rotation
// about x, swing1 about y, swing2 about z.
#include "Platform/Physics/PhysicsTypes.h"

#include <memory>

namespace VX
{
namespace Physics
{
namespace Detail
{
struct JointInternals;
}

enum D6Motion
{
    D6_Locked = 0,
    D6_Limited = 1,
    D6_Free = 2,
};

struct D6JointDescription
{
    // actors[0] null = the world.
    Body* actors[2] = {nullptr, nullptr};
    Ogre::Vector3 globalAnchor = Ogre::Vector3::ZERO;
    Ogre::Vector3 globalAxis = Ogre::Vector3::UNIT_X;
    D6Motion xMotion = D6_Locked, yMotion = D6_Locked, zMotion = D6_Locked;
    D6Motion twistMotion = D6_Locked, swing1Motion = D6_Locked, swing2Motion = D6_Locked;
    // Limited linear motions stay within +-linearLimit of the anchor.
    float linearLimit = 0.0f;
    // Limited swings stay within +-limit (radians); twist within [low, high].
    float swing1Limit = 0.0f, swing2Limit = 0.0f;
    float twistLow = 0.0f, twistHigh = 0.0f;
};

class Joint
{
public:
    ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;
    Scene* GetScene() const { return scene; }
    const D6JointDescription& GetDescription() const { return description; }
    Detail::JointInternals* GetInternals() const { return internals.get(); }

private:
    friend class Scene;
    Joint(Scene* scene, const D6JointDescription& description);
    Scene* scene;
    D6JointDescription description;
    std::unique_ptr<Detail::JointInternals> internals;
};
} // namespace Physics
} // namespace VX
