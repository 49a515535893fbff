#pragma once
// The two zombie kinds with behaviour of their own: the thrower hurls
// garbage at the car or its target from a distance; the exploding zombie
// counts down next to the car and blows up, hurting everything around it.
#include "GameEngine/World/Zombie.h"

class CThrowerZombie : public CBaseZombie
{
public:
    CThrowerZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                   double maxSpeed, double maxTurnRate);

    bool CanAttack(CBaseEntity* target) override;
    std::string GetMeshName() const override;
    void Attack() override;

    float GetAttackRange() const { return m_attackRange; }
    void SetAttackRange(float r) { m_attackRange = r; }
    float GetProjectileSpeed() const { return m_projectileSpeed; }
    void SetProjectileSpeed(float s) { m_projectileSpeed = s; }

private:
    float m_attackRange = 450;
    float m_projectileSpeed = 150;
};

class CExplodingZombie : public CBaseZombie
{
public:
    CExplodingZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                     double maxSpeed, double maxTurnRate);
    ~CExplodingZombie() override;

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    bool CanAttack(CBaseEntity*) override { return false; }
    std::string GetMeshName() const override;

    // The countdown goes on out of view: the cell space keeps updating it.
    void SetCountdownActive(bool on);
    void Explode();

    float GetBlastRadius() const { return m_blastRadius; }
    void SetBlastRadius(float r) { m_blastRadius = r; }
    float GetDamageTweaker() const { return m_damageTweaker; }
    void SetDamageTweaker(float t) { m_damageTweaker = t; }
    bool IsCountdownActive() const { return m_alwaysActive; }
    bool HasExploded() const { return m_exploded; }

private:
    float m_blastRadius = 100;
    float m_damageTweaker = 1;
    bool m_alwaysActive = false;
    bool m_exploded = false;
};
