#pragma once
// A piece of garbage thrown by a thrower zombie: it flies straight along the
// ground plane, spins, and hurts the car when it hits it.
#include <string>

#include "GameEngine/Entities/MovingEntity.h"

extern const std::string GarbageMeshes[12];

class CZombieGarbageProjectile : public CMovingEntity
{
public:
    CZombieGarbageProjectile(CBaseEntity* thrower, int damage, double dirX, double dirZ, double startX,
                             double startZ, double speed);

    void Update(float dt) override;
    bool HandleMessage(const Telegram&) override { return false; }

    int GetOwnerId() const { return m_ownerId; }
    int GetDamage() const { return m_damage; }
    bool IsDone() const { return m_done; }
    float GetSpinAngle() const { return m_spinAngle; }
    double GetEndOfLife() const { return m_endOfLife; }

private:
    void HitTest(const Ogre::Vector3& displacement);

    int m_ownerId;
    int m_damage;
    bool m_done = false;
    float m_spinAngle;
    double m_endOfLife;
};
