#pragma once
// The zombie: a moving entity that walks under its steering, thinks through
// its state machine while the camera sees it, attacks the car, takes damage
// (message 11), burns (message 12) and dies into blood and body parts.
#include <memory>
#include <string>

#include "GameEngine/CooldownTimer.h"
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/Entities/StateMachine.h"

namespace Ogre
{
class AnimationState;
class ParticleSystem;
}
class BodyLoader;
class CSteeringBehavior;
struct EntityDescription;

enum EZombieAnimation
{
    ZANIM_IDLE = 0,
    ZANIM_ATTACK1 = 1,
    ZANIM_ATTACK2 = 2,
    ZANIM_START_WALK = 3,
    ZANIM_WALK1 = 4,
    ZANIM_WALK2 = 5,
    ZANIM_WALK3 = 6,
    ZANIM_STOP_WALK = 7,
    ZANIM_COUNT = 8
};
constexpr int kZombieMaterialCount = 21;

extern const std::string ZombieAnimationNames[ZANIM_COUNT];
extern const std::string ZombieMaterials[kZombieMaterialCount];

class CBaseZombie : public CMovingEntity
{
public:
    // Without a mesh the states time their animations with this length.
    static constexpr float kDefaultAnimationLength = 1.0f;

    CBaseZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                double maxSpeed, double maxTurnRate);
    ~CBaseZombie() override;

    // Loads the body-part meshes and collision meshes of the six zombie
    // meshes once, when the city loads, so the first kill does not stall.
    // A missing collision mesh is a file-not-found error.
    static void PrecacheColMeshes(BodyLoader& loader);
    // The part list of a zombie mesh ("Meshes/Zombies/" + base name), from
    // the zombies' own description file, which the loader takes in the
    // first time a key is missing; null when the mesh has none.
    static const EntityDescription* FindPartsDescription(BodyLoader& loader, const std::string& key);

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void CreateCollisionBody() override;

    virtual bool CanAttack(CBaseEntity* target);
    virtual std::string GetMeshName() const;
    virtual void UpdateMovement(float dt);
    virtual void CreateEntity();
    virtual void DestroyEntity();
    virtual void Attack();
    virtual void SetMaterial();
    virtual void PickRandomMaterial(int first, int last);
    virtual void HitBuilding() {}
    virtual void BreakIntoParts(float fx, float fy, float fz, bool scatter);
    virtual void SetOnFire();

    // Zombies see from this height above the ground they stand on.
    static constexpr float kEyeHeight = 10.0f;
    // Stands it on the ground under it (see GroundHeightAt).
    void SettleOnGround();

    void PlayAnimation(int id, bool randomStart);
    // Length of an animation of the mesh (the default without one).
    float GetAnimationLength(int id) const;
    float GetAnimationTime() const;
    void CreateMarker();
    bool IsCarNearLongEnough();
    // Pursuit on: steering flag 0x800 with the player's car as its target.
    bool IsPursuing() const;

    CStateMachine<CBaseZombie>* GetStateMachine() const { return m_stateMachine.get(); }
    CSteeringBehavior* GetSteeringBehavior() const;
    int GetZombieType() const { return m_zombieType; }
    float GetDamage() const { return m_damage; }
    float GetPhysicMass() const { return m_physicMass; }
    Ogre::AnimationState* GetAnimState() const { return m_animState; }
    bool IsBurning() const { return m_burning; }
    float GetPoints() const { return m_points; }
    void SetPoints(float points) { m_points = points; }
    void SetMass(double mass) { m_mass = mass; }
    CooldownTimer* GetCarNearTimer() const { return m_carNearTimer.get(); }
    CWorldEntity* GetTargetObject() const { return m_targetObject; }
    void SetTargetObject(CWorldEntity* target) { m_targetObject = target; }
    const Vector2D& GetTargetPoint() const { return m_targetPoint; }
    void SetTargetPoint(const Vector2D& p) { m_targetPoint = p; }
    float GetAttackFrequency() const { return m_attackFrequency; }
    double GetNextAttackTime() const { return m_nextAttackTime; }
    void SetNextAttackTime(double t) { m_nextAttackTime = t; }
    float GetIdleTimeMin() const { return m_idleTimeMin; }
    float GetIdleTimeMax() const { return m_idleTimeMax; }
    void SetIdleTimes(float min, float max) { m_idleTimeMin = min; m_idleTimeMax = max; }
    float GetCarInterestDistance() const { return m_carInterestDistance; }
    float GetCarInterestBase() const { return m_carInterestBase; }
    void SetCarInterestDistance(float d) { m_carInterestDistance = m_carInterestBase = d; }
    float GetHideoutInterestDistance() const { return m_hideoutInterestDistance; }
    void SetHideoutInterestDistance(float d) { m_hideoutInterestDistance = d; }
    int GetCarSpeedToAttack() const { return m_carSpeedToAttack; }
    void SetCarSpeedToAttack(int s) { m_carSpeedToAttack = s; }
    float GetAttackTime1() const { return m_attackTime1; }
    float GetAttackTime2() const { return m_attackTime2; }
    float GetIdleTimeAfterAttack() const { return m_idleTimeAfterAttack; }
    float GetIdleTimeBeforeAttack() const { return m_idleTimeBeforeAttack; }
    void SetAttackTimes(float t1, float t2, float after, float before)
    {
        m_attackTime1 = t1;
        m_attackTime2 = t2;
        m_idleTimeAfterAttack = after;
        m_idleTimeBeforeAttack = before;
    }
    int GetMaterialId() const { return m_materialId; }
    Ogre::SceneNode* GetMarkerNode() const { return m_markerNode; }
    double GetMarkerHideTime() const { return m_markerHideTime; }
    Ogre::ParticleSystem* GetFireEffect() const { return m_fireEffect; }
    double GetNextBloodTime() const { return m_nextBloodTime; }

protected:
    // The kinds name their node with their own prefix and number.
    CBaseZombie(const char* prefix, int zombieType, float health, float damage, float attackFrequency, double x,
                double z, float physicMass, double maxSpeed, double maxTurnRate);
    // Health loss, ignition and blood of a damage message.
    void TakeHit(const struct DamageInfo& info);
    void BurnTick();
    void UpdateBody(float dt, bool keepAlive);

    std::unique_ptr<CStateMachine<CBaseZombie>> m_stateMachine;
    int m_zombieType = 0;
    float m_damage;
    double m_nextBloodTime = 0;
    float m_physicMass;
    Ogre::AnimationState* m_animState = nullptr;
    bool m_burning = false;
    float m_points = 0;
    std::unique_ptr<CooldownTimer> m_carNearTimer;
    CWorldEntity* m_targetObject = nullptr;
    Vector2D m_targetPoint;
    float m_attackFrequency;
    double m_nextAttackTime = 0;
    Ogre::ParticleSystem* m_fireEffect = nullptr;
    float m_idleTimeMin = 1, m_idleTimeMax = 2;
    float m_carInterestDistance = 400, m_carInterestBase = 400;
    float m_hideoutInterestDistance = 0;
    int m_carSpeedToAttack = 30;
    double m_markerHideTime = 0;
    Ogre::SceneNode* m_markerNode = nullptr;
    float m_attackTime1 = 0, m_attackTime2 = 0, m_idleTimeAfterAttack = 0, m_idleTimeBeforeAttack = 0;
    int m_materialId = 0;
    std::string m_meshName;
    Vector2D m_spawnPosition;
};

class CToughZombie : public CBaseZombie
{
public:
    CToughZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                 double maxSpeed, double maxTurnRate);
    std::string GetMeshName() const override;
};

class CDogZombie : public CBaseZombie
{
public:
    CDogZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
               double maxSpeed, double maxTurnRate);
    std::string GetMeshName() const override;
};

// The zombie an entity is, or null.
CBaseZombie* AsZombie(CBaseEntity* entity);
