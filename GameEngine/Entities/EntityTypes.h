#pragma once
// The entity type field of every CBaseEntity. Weapon pickups use the id of
// the weapon they give (12 to 15 and 17).
enum EEntityType
{
    ENTITY_DEFAULT = 0, // props, world particles, collision and game-finish triggers
    ENTITY_VEHICLE = 1,
    ENTITY_MISSION = 3,
    ENTITY_ZOMBIE = 4,
    ENTITY_HIDEOUT_HOUSE = 5,
    ENTITY_PROJECTILE = 6,
    ENTITY_TURBO_PICKUP = 7,
    ENTITY_MONEY_PICKUP = 8,
    ENTITY_DESTROYABLE_OBJECT = 9,
    ENTITY_HEALTH_PICKUP = 10,
    ENTITY_CIVILIAN = 11,
    ENTITY_WEAPON_PICKUP_RAILGUN = 12,
    ENTITY_WEAPON_PICKUP_ROCKETS = 13,
    ENTITY_WEAPON_PICKUP_FLAMETHROWER = 14,
    ENTITY_WEAPON_PICKUP_MORTAR = 15,
    ENTITY_OBJECT_PART = 16,
    ENTITY_WEAPON_PICKUP_MACHINEGUN = 17,
    ENTITY_RESCUE_TRIGGER = 18,
    ENTITY_ZOMBIE_AREA = 19,
    ENTITY_SAFE_HOUSE = 20
};
