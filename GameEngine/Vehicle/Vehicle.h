#pragma once
// The player's car as a game entity (type 1): its scene node and mesh show
// the chosen car, the car model moves it, a kinematic copy of its hull
// pushes the world's debris. It reads its definition file (health, seats,
// armour, ramming, passenger exits, weapon mounts), shows the bought
// upgrades, shows damage on its body and with smoke and fire, and wrecks
// once with a blast that damages everything near it.
#include "GameEngine/Audio/CarEngineSound.h"
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/Entities/StateMachine.h"
#include "GameEngine/Vehicle/CarDamage.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Ogre
{
class ParticleSystem;
class SceneManager;
class SceneNode;
} // namespace Ogre
namespace VX
{
namespace Physics
{
class Body;
class Joint;
class Scene;
} // namespace Physics
} // namespace VX
class CarEffectsAttacher;
class ICarPhysics;
class ICarPhysicsController;
class PhysicsSystemBridge_NxOgre;
class PlayerInfo;
class TiXmlDocument;

class CVehicle;

class CVehicleStateGlobal : public IBaseState<CVehicle>
{
public:
    int GetId() const { return -1; }
    void Execute(CVehicle* car, float dt) override;
};

class CVehicle : public CMovingEntity, public IEngineSoundCar
{
public:
    static constexpr int kEntityType = 1;
    static constexpr int kMountCount = 10;
    static constexpr int kExitFirst = 10;
    static constexpr int kExitSecond = 11;
    static constexpr float kDefaultHealth = 500;

    CVehicle(PlayerInfo* owner, const std::string& meshName, const Ogre::Vector3& position,
             const Ogre::Quaternion& orientation);
    ~CVehicle() override;

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    Vector2D GetVelocity() const override;

    virtual void LoadDefinition();
    virtual void UpdateFixedStep(float dt);
    [[noreturn]] virtual void SetOrigin(const Ogre::Vector3& position);
    [[noreturn]] virtual void SetOrientation(const Ogre::Quaternion& orientation);
    virtual void OnEngineSoundLoop();
    virtual void CreatePhysicsModel(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position,
                                    const Ogre::Quaternion& orientation);

    float GetForwardSpeed() const override;
    // What the engine sound reads of the car.
    float GetThrottle() const override;
    bool IsMovingForward() const override;
    float GetLongitudinalVelocity() const override { return GetForwardSpeed(); }
    CCarEngineSound* GetEngineSound() const { return m_engineSound.get(); }
    std::shared_ptr<ICarPhysicsController> GetPhysicsController() const { return m_controller; }
    std::shared_ptr<ICarPhysics> GetCarPhysics() const { return m_carPhysics; }
    void RebuildPhysicsModel();

    void ApplyUpgrades();
    void RemoveUpgradeParts();
    void UpdateDamageVisuals();
    void SetBodyMaterial(CarDamageStage stage);
    void TakeDamage(float damage);

    // The definition's blocks from a parsed car file (LoadDefinition reads
    // the current car's file through the resources).
    void ReadDefinition(const TiXmlDocument* document);

    bool IsHeld() const { return m_held; }
    void SetHeld(bool held) { m_held = held; }
    bool IsWrecked() const { return IsDead(); }
    int GetSeats() const { return m_seats; }
    float GetArmour() const { return m_armour; }
    float GetRamming() const { return m_ramming; }
    float GetTurboRamming() const { return m_turboRamming; }
    int GetPassengersAboard() const { return m_passengersAboard; }
    void SetPassengersAboard(int n) { m_passengersAboard = n; }
    std::list<CBaseEntity*>& GetPassengers() { return m_passengers; }
    std::pair<int, int>& GetPassengersExpected() { return m_passengersExpected; }
    Ogre::SceneNode* GetMountNode(int index) const;
    Ogre::SceneNode* GetExitNode(int index) const;
    Ogre::SceneNode* GetUpgradePartNode(int slot) const { return m_upgradeParts[slot]; }
    const DamageLooks& GetDamageLooks() const { return m_looks; }
    Ogre::ParticleSystem* GetDamageParticle(int i) const { return m_damageParticles[i]; }
    PlayerInfo* GetOwner() const { return m_owner; }
    VX::Physics::Body* GetCarBody() const { return m_carBody; }
    VX::Physics::Body* GetCollisionBody() const { return m_collisionBody; }
    std::shared_ptr<CarEffectsAttacher> GetEffectsAttacher() const { return m_effects; }
    CStateMachine<CVehicle>* GetStateMachine() const { return m_stateMachine.get(); }
    // The car's position on the ground under it.
    Ogre::Vector3 GetGroundPosition() const;

    // What the car does to the entities around it: once per fixed step it
    // rams the zombies it touches and takes in the civilians that reach it;
    // at the safe house it lets its passengers out.
    void RamZombies(float dt);
    void PickUpPassengers();
    void UnloadPassengers();
    // The world (x, z) of the passenger exit nearer to the point (exit 10
    // on a tie).
    Vector2D GetNearestPassengerExit(double x, double z) const;
    // Full angle (radians) of the sector ahead of (or behind) the car that
    // counts as a front (or back) hit: twice atan2(depth, length) of the
    // mesh's bounding box.
    float GetCornerAngle() const;
    // Ramming restitution now: ramming plus turbo ramming while the
    // thrusters burn, kept inside (-1, 1).
    float GetRammingRestitution() const;
    PhysicsSystemBridge_NxOgre* GetPhysicsBridge() const { return m_bridge.get(); }

    static const char* const kUpgradePartNames[6];

private:
    void Wreck();
    void DestroyCarPhysics();
    void CreateDamageParticle(int i);
    void DestroyDamageParticle(int i);
    void AttachUpgradePart(int slot, int level, bool visible);
    Ogre::SceneNode* MakeChildNode(std::map<int, Ogre::SceneNode*>& nodes, int index,
                                   const Ogre::Vector3& position);

    PlayerInfo* m_owner;
    bool m_held = false;
    std::pair<int, int> m_passengersExpected{-1, -1};
    std::list<CBaseEntity*> m_passengers;
    int m_passengersAboard = 0;
    int m_seats = 3;
    std::map<int, Ogre::SceneNode*> m_mountNodes;
    std::map<int, Ogre::SceneNode*> m_exitNodes;
    std::unique_ptr<CStateMachine<CVehicle>> m_stateMachine;
    std::unique_ptr<CCarEngineSound> m_engineSound;
    std::shared_ptr<ICarPhysics> m_carPhysics;
    std::shared_ptr<ICarPhysicsController> m_controller;
    std::shared_ptr<CarEffectsAttacher> m_effects;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::ParticleSystem* m_damageParticles[3] = {nullptr, nullptr, nullptr};
    VX::Physics::Body* m_carBody = nullptr;
    VX::Physics::Joint* m_joint = nullptr;
    std::shared_ptr<PhysicsSystemBridge_NxOgre> m_bridge;
    Ogre::SceneNode* m_upgradeParts[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    float m_armour = 0;
    float m_ramming = 0;
    float m_turboRamming = 0;
    VX::Physics::Body* m_collisionBody = nullptr;
    VX::Physics::Scene* m_physicsScene = nullptr;
    DamageLooks m_looks;
    std::string m_meshName;
};
