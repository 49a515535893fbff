#pragma once
// The car's weapons: the parameters read from the weapon files and one
// class per weapon. A weapon fires along a ground-plane direction from the
// car's mount nodes, spends its ammunition, keeps its fire rate and shows
// its upgrade part on the car while it is the current weapon.
#include <string>

class CVehicle;
class PlayerInfo;
class TiXmlDocument;

enum EWeaponId
{
    kWeaponTurbo = 7,
    kWeaponRailgun = 12,
    kWeaponRockets = 13,
    kWeaponFlamethrower = 14,
    kWeaponMortar = 15,
    kWeaponMachineGun = 17,
};

// Seven parameters for three levels ("level1" to "level3"), parameter-major.
struct WeaponParams
{
    enum Parameter
    {
        kMaxSpeed,
        kDamage,
        kClipSize,
        kFireFrequency,
        kRange,
        kBlastRadius,
        kFov,
        kParameterCount
    };
    static constexpr int kLevelCount = 3;
    static const char* const kElementNames[kParameterCount];

    double values[kParameterCount * kLevelCount] = {};

    double Get(Parameter p, int level) const { return values[kLevelCount * p + level]; }
    unsigned GetUnsigned(Parameter p, int level) const { return static_cast<unsigned>(Get(p, level)); }
};

// Fills the record from a parsed weapon file: values it lacks stay as they
// are (0 in a fresh record), an empty value reads 0. A value that is no
// number, is negative, or is not whole where the parameter counts, throws
// the engine's invalid-parameters exception naming the file, the level and
// the parameter.
void ReadWeaponParams(const TiXmlDocument& document, const std::string& fileName, WeaponParams& params);
// Reads the file from the resources. A missing file is logged and leaves
// the record as it was; a file that is not XML, or holds a bad value,
// throws.
void LoadWeaponParams(const std::string& fileName, WeaponParams& params);

// The index of the car's upgrade-part node (armour, ramming, miniguns,
// rockets, railgun, flamethrower) that a weapon shows, -1 for none.
int WeaponMountSlot(int weaponId);
// The upgrade kind of a weapon id, -1 for the mortar and unknown ids.
int WeaponUpgradeKind(int weaponId);

class CBaseWeapon
{
public:
    CBaseWeapon(PlayerInfo* owner, int id, WeaponParams* params);
    virtual ~CBaseWeapon() = default;
    CBaseWeapon(const CBaseWeapon&) = delete;
    CBaseWeapon& operator=(const CBaseWeapon&) = delete;

    virtual void Fire(double dx, double dz) = 0;
    virtual std::string GetHudIcon() const = 0;
    virtual void HideMount();
    virtual void ShowMount();

    bool IsReady() const;
    void Rearm();

    int GetId() const { return m_id; }
    int GetAmmunition() const { return m_ammunition; }
    void SetAmmunition(int ammunition) { m_ammunition = ammunition; }
    int GetClipSize() const { return m_clipSize; }
    double GetFireRate() const { return m_fireRate; }
    double GetNextFireTime() const { return m_nextFireTime; }
    const WeaponParams* GetParams() const { return m_params; }
    // The parameter level 0..2 the weapon was made with.
    int GetLevel() const { return m_level; }

protected:
    CVehicle* Car() const;
    double Param(WeaponParams::Parameter p) const;
    // The common start of a shot: false when empty (the part is hidden and
    // the loop sound stops) or not ready; else one unit is spent, the weapon
    // rearms and the loop sound goes on.
    bool TakeShot();
    void SetMountVisible(bool visible);

    PlayerInfo* m_owner;
    int m_id;
    int m_ammunition = 0;
    int m_clipSize = 0;
    double m_fireRate = 0;
    double m_nextFireTime;
    WeaponParams* m_params;
    int m_level;
};

class CMachinegun : public CBaseWeapon
{
public:
    CMachinegun(PlayerInfo* owner, WeaponParams* params);
    void Fire(double dx, double dz) override;
    std::string GetHudIcon() const override { return "HUD/Machinegun"; }
};

class CRocketLauncher : public CBaseWeapon
{
public:
    CRocketLauncher(PlayerInfo* owner, WeaponParams* params);
    void Fire(double dx, double dz) override;
    std::string GetHudIcon() const override { return "HUD/Rockets"; }
};

class CRailgun : public CBaseWeapon
{
public:
    CRailgun(PlayerInfo* owner, WeaponParams* params);
    void Fire(double dx, double dz) override;
    std::string GetHudIcon() const override { return "HUD/Railgun"; }
};

class CFlameThrower : public CBaseWeapon
{
public:
    static constexpr double kQueryRadius = 600.0;

    CFlameThrower(PlayerInfo* owner, WeaponParams* params);
    void Fire(double dx, double dz) override;
    std::string GetHudIcon() const override { return "HUD/Flamethrower"; }

    unsigned GetRange() const { return m_range; }
    unsigned GetConeAngle() const { return m_coneAngle; }

private:
    unsigned m_range;
    unsigned m_coneAngle;
};

// A shell launcher without shells: it spends, rearms and sounds.
class CMortar : public CBaseWeapon
{
public:
    static constexpr double kFireRate = 1.2;
    static constexpr int kClipSize = 60;

    CMortar(PlayerInfo* owner, WeaponParams* params);
    void Fire(double dx, double dz) override;
    std::string GetHudIcon() const override { return "HUD/mortar_icon"; }
};

// One unit of ammunition buys one second of boost while fire is held.
class CTurbo : public CBaseWeapon
{
public:
    CTurbo(PlayerInfo* owner, WeaponParams* params);
    void Fire(double dx, double dz) override;
    std::string GetHudIcon() const override { return "HUD/Nitro"; }

    double GetNextAmmunitionTime() const { return m_nextAmmunitionTime; }

private:
    double m_nextAmmunitionTime = 0;
};

// A new weapon of the id with its record, or null for an unknown id.
CBaseWeapon* CreateWeapon(int weaponId, PlayerInfo* owner, WeaponParams* params);
