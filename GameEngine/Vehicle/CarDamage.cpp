/*
 * Works out damage numbers, damage looks and upgrade mesh names from plain values, without
 * touching engine objects. The one lasting state is the caller's DamageLooks, which
 * UpdateDamageLooks changes while it lists the same changes for the caller to carry out.
 */
#include "GameEngine/Vehicle/CarDamage.h"

#include <algorithm>

float HealthAfterHit(float health, float maxHealth, float damage, float armour)
{
    // Health 50, damage 10, armour 15 gives 55. The inner max keeps the upper bound at 0 or more,
    // as std::clamp needs.
    return std::clamp(health - (damage - armour), 0.0f, std::max(0.0f, maxHealth));
}

float WreckBlastDamage(double distance)
{
    if (distance >= 100 || distance < 0)
        return 0;
    // Falls in a straight line: 1500 at distance 0, 750 at 50.
    return static_cast<float>((1 - distance * 0.01) * 1500);
}

std::vector<DamageLookChange> UpdateDamageLooks(float r, DamageLooks& looks)
{
    std::vector<DamageLookChange> changes;
    auto material = [&](CarDamageStage s) {
        looks.material = s;
        changes.push_back({DamageLookChange::SetMaterial, -1, s});
    };
    auto create = [&](int i) {
        looks.particle[i] = true;
        changes.push_back({DamageLookChange::CreateParticle, i, CarDamageStage::Intact});
    };
    auto destroy = [&](int i) {
        looks.particle[i] = false;
        changes.push_back({DamageLookChange::DestroyParticle, i, CarDamageStage::Intact});
    };
    // The order matters, since the last material set wins: damage steps go down first, then
    // recovery steps go up. From intact to r = 0.2 this gives Dest75 with particle 0, then Dest25
    // with particle 2.
    if (r < 0.75f && !looks.particle[0])
    {
        material(CarDamageStage::Dest75);
        create(0);
    }
    if (r >= 0.25f && r <= 0.5f && !looks.particle[1])
    {
        material(CarDamageStage::Dest50);
        create(1);
    }
    if (r < 0.25f && !looks.particle[2])
    {
        material(CarDamageStage::Dest25);
        create(2);
    }
    if (r > 0.25f && looks.particle[2])
    {
        material(CarDamageStage::Dest50);
        destroy(2);
    }
    if (r > 0.5f && looks.particle[1])
    {
        material(CarDamageStage::Dest75);
        destroy(1);
    }
    if (r > 0.75f && looks.particle[0])
    {
        material(CarDamageStage::Intact);
        destroy(0);
    }
    return changes;
}

std::string UpgradePartMesh(const std::string& carMesh, const std::string& part, int level,
                            const std::function<bool(const std::string&)>& exists)
{
    const std::string base = carMesh.substr(0, carMesh.find('.'));
    // Levels above 3 start at 3; zero or less skips the loop.
    for (int l = std::min(level, 3); l > 0; --l)
    {
        const std::string candidate = base + "_" + part + "_" + std::to_string(l) + ".mesh";
        if (exists(candidate))
            return candidate;
    }
    return std::string();
}
