/*
 * Advances a rigid body by explicit steps from the force and torque left in its public fields.
 * SetPrincipalInertia writes only the body-frame tensors, so UpdateWorldInertia has to run before
 * the first Integrate for the world ones to match. SetPosition uses the current orientation and
 * centre of mass offset, so those are set before it.
 */
#include "GameEngine/CarPhysics/FakeBody.h"

namespace VX {
namespace Physics {

FakeBody::FakeBody()
    : worldInertia(Ogre::Matrix3::IDENTITY), worldInverseInertia(Ogre::Matrix3::IDENTITY),
      angularAcceleration(Ogre::Vector3::ZERO), linearVelocity(Ogre::Vector3::ZERO),
      angularVelocity(Ogre::Vector3::ZERO), torque(Ogre::Vector3::ZERO), force(Ogre::Vector3::ZERO),
      orientation(Ogre::Quaternion::IDENTITY), worldCentreOfMass(Ogre::Vector3::ZERO),
      bodyInertia(Ogre::Matrix3::IDENTITY), bodyInverseInertia(Ogre::Matrix3::IDENTITY),
      principalInertia(Ogre::Vector3::UNIT_SCALE), centreOfMassOffset(Ogre::Vector3::ZERO),
      position(Ogre::Vector3::ZERO), mass(1.0f)
{
}

void FakeBody::SetPrincipalInertia(const Ogre::Vector3& inertia)
{
    principalInertia = inertia;
    bodyInertia = Ogre::Matrix3::ZERO;
    bodyInverseInertia = Ogre::Matrix3::ZERO;
    for (int i = 0; i < 3; ++i)
    {
        bodyInertia[i][i] = inertia[i];
        bodyInverseInertia[i][i] = inertia[i] != 0.0f ? 1.0f / inertia[i] : 0.0f;
    }
}

void FakeBody::Integrate(float h)
{
    position = worldCentreOfMass - orientation * centreOfMassOffset;
    // Moves with the velocity from before this step's force: at velocity 10, force / mass 5 and h
    // = 0.01, the centre moves 0.1 and the velocity then becomes 10.05.
    worldCentreOfMass += linearVelocity * h;
    // The angular acceleration uses the inertia from before this rotation.
    const Ogre::Matrix3 inverseBefore = worldInverseInertia;
    IntegrateAngular(h);
    if (mass > 0.0f)
        linearVelocity += force / mass * h;
    angularAcceleration = inverseBefore * torque;
    UpdateWorldInertia();
    angularVelocity += angularAcceleration * h;
}

void FakeBody::IntegrateAngular(float h)
{
    Ogre::Matrix3 r;
    orientation.ToRotationMatrix(r);
    const Ogre::Vector3& w = angularVelocity;
    // Multiplying by this matrix equals taking the cross product with the angular velocity.
    const Ogre::Matrix3 cross(0.0f, -w.z, w.y,
                              w.z, 0.0f, -w.x,
                              -w.y, w.x, 0.0f);
    r = r + (cross * r) * h;
    // The first-order step leaves a matrix that is no longer a pure rotation; without this the
    // error would grow with each sub-step.
    r.Orthonormalize();
    orientation.FromRotationMatrix(r);
    orientation.normalise();
}

void FakeBody::UpdateWorldInertia()
{
    Ogre::Matrix3 r;
    orientation.ToRotationMatrix(r);
    const Ogre::Matrix3 rt = r.Transpose();
    worldInertia = r * bodyInertia * rt;
    // The inverse is rotated directly instead of inverting worldInertia, so an axis with zero
    // inertia keeps its zero inverse.
    worldInverseInertia = r * bodyInverseInertia * rt;
}

void FakeBody::SetPosition(const Ogre::Vector3& p)
{
    position = p;
    worldCentreOfMass = orientation * centreOfMassOffset + p;
}

Ogre::Vector3 FakeBody::GetPointVelocity(const Ogre::Vector3& localPoint) const
{
    // The lever arm starts at the centre of mass, not the body origin, because linearVelocity
    // belongs to the centre of mass.
    const Ogre::Vector3 r = orientation * localPoint + position - worldCentreOfMass;
    return linearVelocity + angularVelocity.crossProduct(r);
}

Ogre::Vector3 FakeBody::GetWorldPointVelocity(const Ogre::Vector3& worldPoint) const
{
    return linearVelocity + angularVelocity.crossProduct(worldPoint - worldCentreOfMass);
}

} // namespace Physics
} // namespace VX
