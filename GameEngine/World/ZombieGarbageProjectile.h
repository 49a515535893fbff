#pragma once
// A piece of garbage thrown by a thrower zombie: it flies straight along the
// ground plane, spins, and hurts the car when it hits it.
#include <string>

#include "GameEngine/Vehicle/Projectiles.h"

extern const std::string GarbageMeshes[12];

class CZombieGarbageProjectile : public CProjectile
{
public:
    CZombieGarbageProjectile(CBaseEntity* thrower, int damage, double dirX, double dirZ, double startX,
                             double startZ, double speed);

    void Update(float dt) override;

    float GetSpinAngle() const { return m_spinAngle; }
    double GetEndOfLife() const { return m_endOfLife; }

private:
    void HitTest(const Ogre::Vector3& displacement);

    float m_spinAngle;
    double m_endOfLife;
};
