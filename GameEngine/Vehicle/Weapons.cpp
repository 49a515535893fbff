/*
 * Reads the weapon files into level tables and runs the weapons that draw on them. A weapon takes
 * its level, clip and rate when it is constructed, then answers repeated Fire calls while the
 * control is held. The guns, the rocket launcher and the flamethrower first ask TakeShot, which
 * checks ammunition and time and pays for the shot. After that they spawn projectiles at the car's
 * mounts or send damage telegrams. The mortar and the turbo keep their own accounts instead.
 */
#include "GameEngine/Vehicle/Weapons.h"

#include "GameEngine/CarPhysics/ICarPhysicsController.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/Projectiles.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// The position in this list is the parameter's index in the value table and in kParameterLimits,
// so the three must keep the same order.
const char* const WeaponParams::kElementNames[WeaponParams::kParameterCount] = {
    "maxSpeed", "damage", "clipSize", "fireFreqInOneSecond", "range", "blastRadius", "fov"};

namespace
{
// The position of a name is the level index: "level1" is level 0.
const char* const kLevelElements[WeaponParams::kLevelCount] = {"level1", "level2", "level3"};

// Damage and fire frequency may have a fraction. The other parameters must be whole.
bool IsRealParameter(int p)
{
    return p == WeaponParams::kDamage || p == WeaponParams::kFireFrequency;
}

// Far above anything a weapon file needs, and low enough that the weapons'
// conversions to int and their products stay defined.
const double kParameterLimits[WeaponParams::kParameterCount] = {
    100000, // maxSpeed
    100000, // damage
    100000, // clipSize
    1000,   // fireFreqInOneSecond
    100000, // range
    10000,  // blastRadius
    360,    // fov
};

// The operation is tested first because calling an empty std::function throws.
void StopLoopSound()
{
    if (const auto& stop = GetWeaponWorld().stopWeaponLoopSound)
        stop();
}

void UpdateLoopSound()
{
    if (const auto& update = GetWeaponWorld().updateWeaponLoopSound)
        update();
}

[[noreturn]] void FailWeaponFile(const std::string& file, const std::string& what)
{
    // The message starts with the file name, since the same checks serve every weapon file.
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, file + ": " + what, "LoadWeaponParams");
}

// An absent or empty "value" reads 0. Anything else must be a number that
// is not negative, and a whole one for the counting parameters (speed,
// clip, range, blast radius, cone angle).
double ReadParameter(const TiXmlElement* e, const char* level, int parameter, const std::string& file)
{
    const bool real = IsRealParameter(parameter);
    const char* text = e->Attribute("value");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Blanks after the number are accepted, so "12 " reads as 12, while "12x" stops at the x and
    // is refused below.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    const std::string where = std::string("\"") + level + "\" \"" + e->Value() + "\" value \"" + text + "\"";
    // strtod also accepts words such as "inf" and "nan", which the finite test turns away.
    if (end == text || *end != '\0' || !std::isfinite(v))
        FailWeaponFile(file, where + " is not a number");
    if (v < 0)
        FailWeaponFile(file, where + " is negative");
    // A clip of 2.5 is refused here, while a damage of 2.5 passes.
    if (!real && v != std::floor(v))
        FailWeaponFile(file, where + " is not a whole number");
    if (v > kParameterLimits[parameter])
        FailWeaponFile(file, where + " is above " + std::to_string(int(kParameterLimits[parameter])));
    // A weapon that waits 1 / 0 seconds fires once and never again.
    if (parameter == WeaponParams::kFireFrequency && v <= 0)
        FailWeaponFile(file, where + " must be above 0");
    return v;
}

// A null node is skipped here because spawnEffect would take it to mean the ground position, and
// the effect would appear at (0, 0).
void SpawnAt(int effect, Ogre::SceneNode* node)
{
    if (node && GetWeaponWorld().spawnEffect)
        GetWeaponWorld().spawnEffect(effect, node, 0, 0);
}
} // namespace

// ---------------------------------------------------------------- files

void ReadWeaponParams(const TiXmlDocument& document, const std::string& fileName, WeaponParams& params)
{
    const TiXmlElement* root = document.RootElement();
    if (!root)
        FailWeaponFile(fileName, "the file has no root element");
    for (const TiXmlElement* level = root->FirstChildElement(); level; level = level->NextSiblingElement())
    {
        int l = 0;
        while (l < WeaponParams::kLevelCount && std::strcmp(level->Value(), kLevelElements[l]) != 0)
            ++l;
        // Elements that are not one of the levels are passed over without an error.
        if (l == WeaponParams::kLevelCount)
            continue;
        // The table is flat, with the levels of one parameter side by side. With three levels,
        // clipSize (p = 2) at level2 (l = 1) goes to 3 * 2 + 1 = 7. A parameter the level does not
        // mention keeps the value the record came with.
        for (int p = 0; p < WeaponParams::kParameterCount; ++p)
            if (const TiXmlElement* e = level->FirstChildElement(WeaponParams::kElementNames[p]))
                params.values[WeaponParams::kLevelCount * p + l] =
                    ReadParameter(e, level->Value(), p, fileName);
    }
}

void LoadWeaponParams(const std::string& fileName, WeaponParams& params)
{
    // A progress record made before the engine's resources exist (tools,
    // tests) has empty weapons until its arsenal is made anew.
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!groups)
        return;
    // A missing file is logged and leaves the record as it was passed in. It does not throw,
    // unlike a bad value inside a file.
    if (!groups->resourceExistsInAnyGroup(fileName))
    {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logError("Weapon file " + fileName + " is missing: that weapon has no ammunition and does no harm");
        return;
    }
    TiXmlDocument document;
    OgreMaxUtilities::LoadXmlDocument(fileName, document);
    ReadWeaponParams(document, fileName, params);
}

// Gives the car's upgrade part that shows the weapon. -1 means there is no part to show or hide.
int WeaponMountSlot(int weaponId)
{
    switch (weaponId)
    {
    case kWeaponTurbo: return -1;
    case kWeaponRailgun: return 4;
    case kWeaponRockets: return 3;
    case kWeaponFlamethrower: return 5;
    default: return 2; // the miniguns (the mortar shows them too)
    }
}

// Ids without an upgrade, the mortar among them, give -1, and the base constructor then leaves the
// weapon at level 0.
int WeaponUpgradeKind(int weaponId)
{
    switch (weaponId)
    {
    case kWeaponMachineGun: return kUpgradeMachineGun;
    case kWeaponRockets: return kUpgradeRockets;
    case kWeaponRailgun: return kUpgradeRailgun;
    case kWeaponFlamethrower: return kUpgradeFlamethrower;
    case kWeaponTurbo: return kUpgradeTurbo;
    default: return -1;
    }
}

// ---------------------------------------------------------------- base

CBaseWeapon::CBaseWeapon(PlayerInfo* owner, int id, WeaponParams* params)
    : m_owner(owner), m_id(id), m_nextFireTime(VX::NowSeconds()), m_params(params), m_level(0)
{
    // The level must be known before the two Param calls below, because Param reads the column of
    // m_level. Without an owner or upgrade record the weapon stays at level 0.
    const int kind = WeaponUpgradeKind(id);
    if (kind >= 0 && owner && owner->upgradeLevels)
        m_level = owner->upgradeLevels->GetWeaponLevel(kind, true);
    // The clip and the rate of the weapon's level, from its file.
    m_clipSize = int(Param(WeaponParams::kClipSize));
    m_fireRate = Param(WeaponParams::kFireFrequency);
}

// The comparison is strict, so a new weapon is ready once the clock has moved past the moment it
// was made.
bool CBaseWeapon::IsReady() const { return m_nextFireTime < VX::NowSeconds(); }

// The wait is counted from now, not from when the last shot fell due, so idle time saves up no
// extra shots. A rate of 10 makes the next shot due 0.1 seconds later.
void CBaseWeapon::Rearm() { m_nextFireTime = VX::NowSeconds() + 1.0 / m_fireRate; }

CVehicle* CBaseWeapon::Car() const { return m_owner ? m_owner->car : nullptr; }

// Without a record every parameter reads 0, so the clip is 0 and the arsenal can load no rounds.
double CBaseWeapon::Param(WeaponParams::Parameter p) const { return m_params ? m_params->Get(p, m_level) : 0.0; }

void CBaseWeapon::SetMountVisible(bool visible)
{
    const int slot = WeaponMountSlot(m_id);
    CVehicle* car = Car();
    if (slot < 0 || !car)
        return;
    // The second argument carries the change down to the child nodes, so the whole part appears or
    // vanishes.
    if (Ogre::SceneNode* node = car->GetUpgradePartNode(slot))
        node->setVisible(visible, true);
}

void CBaseWeapon::HideMount() { SetMountVisible(false); }

void CBaseWeapon::ShowMount() { SetMountVisible(true); }

// Decides whether a shot happens and pays for it. A caller must stop on false. On true the round
// is already spent, even if the car or a mount then turns out to be absent.
bool CBaseWeapon::TakeShot()
{
    // Emptiness is tested before the timer, so the mount is hidden and the loop sound stops on the
    // first call after the last round, not after the re-arm time.
    if (m_ammunition < 1)
    {
        HideMount();
        StopLoopSound();
        return false;
    }
    if (!IsReady())
        return false;
    --m_ammunition;
    Rearm();
    UpdateLoopSound();
    return true;
}

// ---------------------------------------------------------------- weapons

CMachinegun::CMachinegun(PlayerInfo* owner, WeaponParams* params) : CBaseWeapon(owner, kWeaponMachineGun, params)
{
}

void CMachinegun::Fire(double dx, double dz)
{
    if (!TakeShot())
        return;
    CVehicle* car = Car();
    if (!car)
        return;
    // Both barrels fire for a single round, so one shot can deliver the bullet damage twice.
    for (int mount : {0, 1})
    {
        Ogre::SceneNode* node = car->GetMountNode(mount);
        if (!node)
            continue;
        // The derived position is in world space, and x and z alone are used because bullets are
        // placed on the ground plane.
        const Ogre::Vector3 p = node->_getDerivedPosition();
        new CBullet(car->GetID(), int(Param(WeaponParams::kDamage)), p.x, p.z, dx, dz,
                    Param(WeaponParams::kMaxSpeed), m_level);
        // The muzzle effect's id is the level itself.
        SpawnAt(m_level, node);
    }
}

CRocketLauncher::CRocketLauncher(PlayerInfo* owner, WeaponParams* params)
    : CBaseWeapon(owner, kWeaponRockets, params)
{
}

void CRocketLauncher::Fire(double dx, double dz)
{
    if (!TakeShot())
        return;
    CVehicle* car = Car();
    if (!car)
        return;
    for (int mount : {2, 3})
    {
        // The second tube opens at level 2. Levels 0 and 1 send one rocket per round, level 2
        // sends two for the same round.
        if (mount == 3 && m_level < 2)
            break;
        if (Ogre::SceneNode* node = car->GetMountNode(mount))
        {
            const Ogre::Vector3 p = node->_getDerivedPosition();
            new CRocket(car->GetID(), int(Param(WeaponParams::kDamage)), p.x, p.z, dx, dz,
                        Param(WeaponParams::kMaxSpeed), int(Param(WeaponParams::kBlastRadius)), m_level);
        }
    }
}

CRailgun::CRailgun(PlayerInfo* owner, WeaponParams* params) : CBaseWeapon(owner, kWeaponRailgun, params)
{
}

void CRailgun::Fire(double dx, double dz)
{
    if (!TakeShot())
        return;
    CVehicle* car = Car();
    if (!car)
        return;
    for (int mount : {5, 6})
    {
        // As with the rockets, the second rail joins in at level 2 and costs no extra round.
        if (mount == 6 && m_level < 2)
            break;
        if (Ogre::SceneNode* node = car->GetMountNode(mount))
        {
            const Ogre::Vector3 p = node->_getDerivedPosition();
            // The full mount position is passed besides x and z, so the projectile also gets the
            // height it starts from.
            new CRailgunProjectile(car->GetID(), int(Param(WeaponParams::kDamage)), p.x, p.z, dx, dz,
                                   Param(WeaponParams::kMaxSpeed), int(Param(WeaponParams::kRange)), p, m_level);
        }
    }
}

CFlameThrower::CFlameThrower(PlayerInfo* owner, WeaponParams* params)
    : CBaseWeapon(owner, kWeaponFlamethrower, params)
{
    // Range and cone angle are taken once here, while the damage is looked up for each entity hit.
    m_range = m_params ? m_params->GetUnsigned(WeaponParams::kRange, m_level) : 0;
    m_coneAngle = m_params ? m_params->GetUnsigned(WeaponParams::kFov, m_level) : 0;
}

void CFlameThrower::Fire(double dx, double dz)
{
    if (!TakeShot())
        return;
    CVehicle* car = Car();
    Ogre::SceneNode* nozzle = car ? car->GetMountNode(7) : nullptr;
    if (!nozzle)
        return;
    const Ogre::Vector3 o3 = nozzle->_getDerivedPosition();
    const Vector2D o(o3.x, o3.z);
    // The flame is shown before the cell space is checked, so it appears even when nothing can be
    // hit.
    SpawnAt(3 + m_level, nozzle);
    const CCellSpace* cells = GetVehicleWorld().cellSpace;
    if (!cells)
        return;
    // Turns the full cone angle into the cosine of its half: 60 degrees give cos 30 = 0.866. The
    // loop can then compare dot products without working out an angle for each entity.
    const double cosHalfCone = std::cos(m_coneAngle * 0.5 * M_PI / 180.0);
    const Vector2D direction(dx, dz);
    // The cell space works in cell coordinates (the world shifted by half).
    const double half = CWorldEntity::kHalfWorld;
    // The query only gathers candidates, possibly including the car itself. The range and cone
    // tests in the loop decide who is hit.
    for (CWorldEntity* e : cells->FindNeighbours(2, o.x + half, o.y + half, kQueryRadius))
    {
        if (!e || e == car)
            continue;
        const Vector2D t = e->GetPosition2D();
        // Written as a negated "less than", so an entity exactly at the range is left out.
        if (!(t.Distance(o) < m_range))
            continue;
        // The dot product of two unit vectors is the cosine of the angle between them and shrinks
        // as the angle grows. With a limit of 0.866, an entity 20 degrees off gives 0.94 and
        // burns, one 40 degrees off gives 0.77 and is skipped. The fire direction must therefore
        // have unit length.
        if (cosHalfCone > direction.Dot(Vec2DNormalize(t - o)))
            continue;
        // Everyone in the cone gets the full damage of the level, with no falloff over distance.
        DamageInfo info;
        info.damage = float(Param(WeaponParams::kDamage));
        info.explosive = false;
        info.damageKind = 1;
        info.comboKind = 3;
        GetMessageDispatcher().SendTelegram(car->GetID(), e->GetID(), MSG_DAMAGE, &info, 0.0);
    }
}

CMortar::CMortar(PlayerInfo* owner, WeaponParams* params) : CBaseWeapon(owner, kWeaponMortar, params)
{
    // Replaces the clip and rate the base constructor took from the rocket launcher's record.
    m_clipSize = kClipSize;
    m_fireRate = kFireRate;
}

void CMortar::Fire(double, double)
{
    // Runs its own check instead of TakeShot, so an empty mortar stops the loop sound but leaves
    // its mount visible.
    if (m_ammunition <= 0)
    {
        StopLoopSound();
        return;
    }
    if (!IsReady())
        return;
    --m_ammunition;
    Rearm();
    UpdateLoopSound();
}

CTurbo::CTurbo(PlayerInfo* owner, WeaponParams* params) : CBaseWeapon(owner, kWeaponTurbo, params)
{
    // The turbo is paid by the second it runs, not by the shot.
    m_fireRate = 0;
}

// Called repeatedly while fire is held. It switches the car's turbo through the physics controller
// and takes ammunition by the clock, without using the shot timer of the base.
void CTurbo::Fire(double, double)
{
    CVehicle* car = Car();
    std::shared_ptr<ICarPhysicsController> controller = car ? car->GetPhysicsController() : nullptr;
    if (m_ammunition <= 0)
    {
        // Running dry is where this method turns the drive off. The controller may be absent, so
        // each use is guarded.
        StopLoopSound();
        if (controller)
            controller->SetTurbo(0);
        return;
    }
    const double now = VX::NowSeconds();
    // At most one round goes per second, however often the call comes. A round taken at 10.0 makes
    // the next one due after 11.0, and calls in between leave ammunition and drive as they are.
    if (m_nextAmmunitionTime < now)
    {
        if (controller)
            controller->SetTurbo(1);
        --m_ammunition;
        m_nextAmmunitionTime = now + 1.0;
    }
    // The exhaust effects start on each call with ammunition left, not once per round. SpawnAt
    // ignores a mount the car does not have.
    if (car)
        for (int mount : {8, 9})
            SpawnAt(36 + m_level, car->GetMountNode(mount));
    UpdateLoopSound();
}

// The caller owns the new weapon, and the arsenal puts it straight into a unique_ptr. The params
// must outlive it, since the weapon keeps the pointer. An unknown id gives null.
CBaseWeapon* CreateWeapon(int weaponId, PlayerInfo* owner, WeaponParams* params)
{
    switch (weaponId)
    {
    case kWeaponMachineGun: return new CMachinegun(owner, params);
    case kWeaponRockets: return new CRocketLauncher(owner, params);
    case kWeaponRailgun: return new CRailgun(owner, params);
    case kWeaponFlamethrower: return new CFlameThrower(owner, params);
    case kWeaponMortar: return new CMortar(owner, params);
    case kWeaponTurbo: return new CTurbo(owner, params);
    default: return nullptr;
    }
}
