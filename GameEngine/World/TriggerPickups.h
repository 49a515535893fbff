#pragma once
// The pickups (repair, turbo, weapons, money), collision blocks, the game
// finish and the zombie zone of a mission objective.
#include "GameEngine/Mission/MissionWorld.h"
#include "GameEngine/World/Trigger.h"

#include <string>

// A collision block: a solid or volume box made by the mission reader.
class CTriggerCollision : public CTrigger
{
public:
    CTriggerCollision(double x, double z);
    void OnVehicleNear(CWorldEntity*) override {}
};

// The finish of the last mission; the mission reads Reached.
class CTriggerGameFinish : public CTrigger, public IMissionFinishTrigger
{
public:
    CTriggerGameFinish(double x, double z);
    ~CTriggerGameFinish() override;
    void OnVehicleNear(CWorldEntity* car) override;
    bool IsReached() const { return m_reached; }
    bool IsCarReached() const override { return m_reached; }
    void AddShapes(const MissionShapes& shapes) override { AddMissionShapes(*this, shapes); }

private:
    bool m_reached = false;
};

// Pickups that come back RespawnDelay seconds after being taken.
class CTriggerRespawning : public CTrigger
{
public:
    CTriggerRespawning();
    void Update(float dt) override;
    void StartRespawnTimer();
    double GetRespawnTime() const { return m_respawnTime; }
    double GetRespawnDelay() const { return m_respawnDelay; }
    void SetRespawnDelay(double seconds) { m_respawnDelay = seconds; }
    float GetSpinAngle() const { return m_spinAngle; }

protected:
    double m_respawnTime = 0;
    double m_respawnDelay = 5;
    float m_spinAngle;
};

// What a giver hands out: percent of maximum health, or rounds.
class CAdder
{
public:
    int GetAmount() const { return m_amount; }
    void SetAmount(int amount) { m_amount = amount; }

protected:
    int m_amount = 0;
};

class CTriggerHealthGiver : public CTriggerRespawning, public CAdder
{
public:
    CTriggerHealthGiver(double x, double z);
    void OnVehicleNear(CWorldEntity* car) override;
};

class CTriggerTurboGiver : public CTriggerRespawning, public CAdder
{
public:
    CTriggerTurboGiver(double x, double z);
    void OnVehicleNear(CWorldEntity* car) override;
};

class CTriggerWeaponGiver : public CTriggerRespawning, public CAdder
{
public:
    CTriggerWeaponGiver(int weaponId, double x, double z);
    void OnVehicleNear(CWorldEntity* car) override;
    static const char* MeshOf(int weaponId);
    static const char* ParticleOf(int weaponId);
};

// Money is taken for good.
class CTriggerMoneyGiver : public CTrigger
{
public:
    CTriggerMoneyGiver(const std::string& sizeName, double x, double z);
    void Update(float dt) override;
    void OnVehicleNear(CWorldEntity* car) override;
    int GetAmount() const { return m_amount; }
    void SetAmount(int amount) { m_amount = amount; }
    int GetSizeIndex() const { return m_sizeIndex; }
    float GetSpinAngle() const { return m_spinAngle; }
    static const char* MeshOf(const std::string& sizeName);

private:
    int m_amount = 0;
    int m_sizeIndex = 0;
    float m_spinAngle;
};

// The zone of an objective to kill the zombies near a place.
class CTriggerZombieArea : public CTrigger, public IMissionZombieArea
{
public:
    CTriggerZombieArea(int radius, double x, double z);
    ~CTriggerZombieArea() override;
    void Update(float dt) override;
    void OnVehicleNear(CWorldEntity*) override {}
    bool IsActive() const override { return m_active; }
    int GetRadius() const { return m_radius; }
    int GetZombieCount() const { return m_count; }

private:
    int m_radius;
    int m_count = 0;
    bool m_iconShown = false;
};

// Particle templates of the money sizes small, medium and big.
extern const char* const MoneyPickupParticles[3];
// The weapon id of a weapon pickup's name; 0 for any other name.
int ParseWeaponPickupName(const std::string& name);
