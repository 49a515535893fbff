#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"

#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include <OgreException.h>

#include <memory>

namespace {

constexpr unsigned kCarHullFlag = 128;
constexpr int kCarMaterialKey = 6;
// How far the car may rise or sink from where it was built, and tilt.
constexpr float kJointLinearLimit = 20.0f;
constexpr float kJointSwingLimit = 0.34906587f; // 20 degrees

} // namespace

std::shared_ptr<ICarPhysics> CarPhysicsBuilder::Build()
{
    const std::string source = sourceName.empty() ? std::string("(unnamed)") : sourceName;
    if (!scene)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "car " + source + ": no physics scene to build in",
                    "CarPhysicsBuilder::Build");
    if (!hullMesh)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "car " + source + ": no collision hull loaded",
                    "CarPhysicsBuilder::Build");
    Validate(source);

    auto hull = std::make_unique<VX::Physics::Convex>(hullMesh);
    hull->RaiseFlag(kCarHullFlag);
    hull->SetGroup(VX::CG_Car);
    hull->SetMaterial(scene->GetMaterial(kCarMaterialKey));

    VX::Physics::RigidBodyDescription description;
    // The car model is the only thing that slows the car: no damping of the
    // kit's own. It never sleeps (the model pushes it every step), and at
    // its speeds a step covers most of its length, so it is swept.
    description.linearDamping = 0.0f;
    description.angularDamping = 0.0f;
    description.sleepLinearVelocity = 0.0f;
    description.sleepAngularVelocity = 0.0f;
    description.ccdMotionThreshold = 10.0f;
    description.actorGroup = VX::CG_Car;
    VX::Physics::Body* body = scene->CreateBody(position, hull.get(), orientation, description);
    hull.release(); // the body owns it now
    body->UpdateMassFromShapes(0.0f, mass);
    body->SetActorGroup(VX::CG_Car);
    body->SetCMassOffsetLocalOrientation(Ogre::Quaternion::IDENTITY);
    body->SetLinearDamping(0.0f);
    body->SetAngularDamping(0.0f);
    // The car model applies the car's own gravity (the chassis "gravity").
    body->RaiseBodyFlag(VX::Physics::BF_DisableGravity);
    carBody = body;

    auto bridge = std::make_shared<PhysicsSystemBridge_NxOgre>(body, scene);
    std::shared_ptr<CarPhysics> car = Assemble(bridge);
    CreateJoint();
    callback->OnCarBuilt(car, *this);
    return car;
}

void CarPhysicsBuilder::CreateJoint()
{
    if (!scene || !carBody)
        return;
    VX::Physics::D6JointDescription d;
    d.actors[0] = nullptr;
    d.actors[1] = carBody;
    d.globalAnchor = carBody->GetCMassGlobalPosition();
    d.globalAxis = Ogre::Vector3::UNIT_Y;
    // Up and down limited, both horizontal directions free; tilting
    // limited, turning about the up axis free.
    d.xMotion = VX::Physics::D6_Limited;
    d.yMotion = VX::Physics::D6_Free;
    d.zMotion = VX::Physics::D6_Free;
    d.twistMotion = VX::Physics::D6_Free;
    d.swing1Motion = VX::Physics::D6_Limited;
    d.swing2Motion = VX::Physics::D6_Limited;
    d.linearLimit = kJointLinearLimit;
    d.swing1Limit = kJointSwingLimit;
    d.swing2Limit = kJointSwingLimit;
    joint = scene->CreateD6Joint(d);
}
