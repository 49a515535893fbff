#pragma once
// The rules of the car's damage, apart from the engine objects that show it:
// hits against the armour, the damage looks (body material and the smoke and
// fire particles) by the share of health left, the wreck's blast and the
// upgrade meshes' fall-back to lower levels.
#include "GameEngine/Vehicle/CarTables.h"

#include <functional>
#include <string>
#include <vector>

// New health after a hit: the armour takes its share off every hit, so a hit
// smaller than the armour heals (never above the maximum or below 0).
float HealthAfterHit(float health, float maxHealth, float damage, float armour);

// Damage done by the wreck's blast at a ground distance; none from 100 on.
float WreckBlastDamage(double distance);

// Particles 0 and 1 are smoke, 2 is fire.
struct DamageLooks
{
    bool particle[3] = {false, false, false};
    CarDamageStage material = CarDamageStage::Intact;
};

struct DamageLookChange
{
    enum Kind
    {
        SetMaterial,
        CreateParticle,
        DestroyParticle,
    } kind;
    int particle = -1;              // for the particle changes
    CarDamageStage stage = CarDamageStage::Intact; // for SetMaterial
};

// The changes that bring the looks in line with the health share r, in the
// order they are made; applies them to looks as well.
std::vector<DamageLookChange> UpdateDamageLooks(float r, DamageLooks& looks);

// "Meshes/Cars/taxi.mesh", "armour", 3 -> the highest existing of
// "Meshes/Cars/taxi_armour_3.mesh" .. "_1.mesh"; empty when none (or L 0).
std::string UpgradePartMesh(const std::string& carMesh, const std::string& part, int level,
                            const std::function<bool(const std::string&)>& exists);
