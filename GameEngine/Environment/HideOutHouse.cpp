#include "GameEngine/Environment/HideOutHouse.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/WorldObjects.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <Ogre.h>
#include <tinyxml.h>

#include <algorithm>
#include <vector>

CHideOutHouse::CHideOutHouse(const std::string& meshFile, const Ogre::Vector3& scale, bool foreign, double x,
                             double z, const Ogre::Quaternion& orientation)
    : m_foreign(foreign)
{
    WorldObjects& w = GetWorldObjects();
    // On the block's pavement where the city has one, like the city's own
    // house at that place.
    CreateMeshNode(w.sceneManager, "HideOut_" + std::to_string(GetID()), meshFile,
                   Ogre::Vector3(float(x), GroundHeightAt(x, z, 0.0f), float(z)), orientation, scale);
    SetEntityType(kEntityType);
    if (!foreign && w.cellSpace)
        w.cellSpace->AddEntity(this, true);
    CreatePhysicsBody();
}

// The world entity's destruction takes it out of the cell space, the
// always-active list included.
CHideOutHouse::~CHideOutHouse() = default;

void CHideOutHouse::Update(float)
{
    if (m_health == 0)
        return;
    if (m_active)
        UpdateSiege();
    const double now = VX::NowSeconds();
    if (now > m_attackedUntil)
        m_underAttack = false;
    if (m_underAttack && now > m_nextHealthTick)
    {
        m_health = std::clamp(m_health - 1.0f, 0.0f, m_maxHealth);
        m_nextHealthTick = now + 1;
    }
    if (m_health <= 0)
        Fell();
}

void CHideOutHouse::Fell()
{
    WorldObjects& w = GetWorldObjects();
    int aboard = 0;
    if (w.playerCar)
        aboard = PassengersAboard(*w.playerCar);
    const int eaten = w.civiliansEaten ? w.civiliansEaten() : 0;
    const int rescued = w.civiliansRescued ? w.civiliansRescued() : 0;
    const int toRescue = w.civiliansToRescue ? w.civiliansToRescue() : 0;
    if (aboard + eaten + rescued == toRescue)
        GetMessageDispatcher().SendTelegram(GetID(), w.missionId, MSG_HIDEOUT_FELL);
    else
    {
        if (w.showInfoScreen)
            w.showInfoScreen(15, 0, 3.0f, true);
        PlayUISound("Ui/hideoutDestroyed");
    }
}

void CHideOutHouse::UpdateSiege()
{
    WorldObjects& w = GetWorldObjects();
    const double hold2 = kHoldDistance * kHoldDistance;
    double d2 = hold2 * 4;
    if (w.playerCar)
        d2 = (w.playerCar->GetPosition2D() - GetPosition2D()).LengthSq();
    const double now = VX::NowSeconds();
    if (m_attackers == 0)
    {
        if (d2 > hold2 && now > m_nextSpawnTime)
        {
            for (HideoutZombieGroup& g : m_groups)
            {
                if (w.spawnZombies)
                    w.spawnZombies(g.count, g.type, this, g.x, g.z, g.sizeX, g.sizeZ);
                GetMessageDispatcher().SendTelegram(GetID(), GetID(), MSG_ATTACKERS_ADDED, &g.count);
            }
        }
        else if (d2 < hold2)
            m_nextSpawnTime = now + kGrace;
    }
    if (d2 > hold2 && now > m_nextSelfDamageTime)
        GetMessageDispatcher().SendTelegram(GetID(), GetID(), MSG_DAMAGE);
    else if (d2 < hold2)
        m_nextSelfDamageTime = now + kGrace;
}

bool CHideOutHouse::HandleMessage(const Telegram& msg)
{
    switch (msg.msg)
    {
    case MSG_SURVIVORS_LEAVING:
        m_active = false;
        return false;
    case MSG_ATTACKERS_ADDED:
        if (msg.extraInfo)
            m_attackers += *static_cast<const int*>(msg.extraInfo);
        return false;
    case MSG_ATTACKER_GONE:
        if (m_attackers-- == 1)
            m_nextSpawnTime = VX::NowSeconds() + kGrace;
        return false;
    case MSG_DAMAGE:
        m_underAttack = true;
        m_attackedUntil = VX::NowSeconds() + 1;
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- other missions

namespace
{
int IntAttr(const TiXmlElement* e, const char* name, int fallback)
{
    int v = fallback;
    if (e->QueryIntAttribute(name, &v) != TIXML_SUCCESS)
        v = fallback;
    return v;
}
double RealAttr(const TiXmlElement* e, const char* name, double fallback)
{
    double v = fallback;
    if (e->QueryDoubleAttribute(name, &v) != TIXML_SUCCESS)
        v = fallback;
    return v;
}
} // namespace

CHideOutHouse* CreateHideout(const TiXmlElement* e, bool foreign)
{
    const char* mesh = e->Attribute("meshFile");
    const double x = IntAttr(e, "x", 0);
    const double z = -IntAttr(e, "y", 0);
    const int time = IntAttr(e, "time", 300);
    const Ogre::Quaternion q(float(RealAttr(e, "rotw", 1)), float(RealAttr(e, "rotx", 0)),
                             float(RealAttr(e, "roty", 0)), float(RealAttr(e, "rotz", 0)));
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    if (const TiXmlElement* s = e->FirstChildElement("scale"))
        scale = Ogre::Vector3(float(RealAttr(s, "x", 1)), float(RealAttr(s, "y", 1)), float(RealAttr(s, "z", 1)));
    auto* h = new CHideOutHouse(mesh ? mesh : "cube.mesh", scale, foreign, x, z, q);
    h->SetHealth(float(time));
    h->SetMaxHealth(float(time));
    return h;
}

namespace
{
// Several missions use the same house: one hideout stands at a place, the
// current mission's, else the first other mission's.
bool HideoutStandsAt(double x, double z)
{
    for (const auto& [id, e] : GetEntityManager().GetEntities())
        if (auto* h = dynamic_cast<const CHideOutHouse*>(e))
            if (h->GetPosition2D().Distance(Vector2D(x, z)) < 1.0)
                return true;
    return false;
}

// The same limits as the mission's own reader: a hideout that reads there
// reads here.
void CheckHideoutNumbers(const TiXmlElement* e, const std::string& fileName)
{
    using namespace OgreMaxUtilities;
    const std::string file = "Mission file " + fileName;
    for (const char* axis : {"x", "y"})
        ReadBoundedIntAttr(e, axis, 0, -100000, 100000, file);
    ReadBoundedIntAttr(e, "time", 300, 0, 100000, file);
    for (const char* part : {"rotw", "rotx", "roty", "rotz"})
        ReadBoundedRealAttr(e, part, 0, -1000, 1000, file);
    if (const TiXmlElement* s = e->FirstChildElement("scale"))
        for (const char* axis : {"x", "y", "z"})
            ReadBoundedRealAttr(s, axis, 1, 0.01f, 100, file);
}
} // namespace

void LoadHideoutsFromMissionFile(const std::string& fileName)
{
    TiXmlDocument doc;
    OgreMaxUtilities::LoadXmlDocument(fileName, doc, Ogre::RGN_DEFAULT);
    const TiXmlElement* root = doc.RootElement();
    const TiXmlElement* objectives = root ? root->FirstChildElement("objectives") : nullptr;
    if (!objectives)
        return;
    std::vector<const TiXmlElement*> hideouts;
    for (const TiXmlElement* o = objectives->FirstChildElement("objective"); o;
         o = o->NextSiblingElement("objective"))
    {
        const TiXmlElement* rescue = o->FirstChildElement("triggerStopToRescue");
        if (!rescue)
            continue;
        if (const TiXmlElement* h = rescue->FirstChildElement("hideout"))
        {
            CheckHideoutNumbers(h, fileName);
            hideouts.push_back(h);
        }
    }
    // All or none: a file that fails its checks places no half of its houses.
    for (const TiXmlElement* h : hideouts)
        if (!HideoutStandsAt(IntAttr(h, "x", 0), -IntAttr(h, "y", 0)))
            CreateHideout(h, true);
}

void LoadHideoutsFromOtherMissions(int currentMission)
{
    for (int n = 1;; ++n)
    {
        if (n == currentMission)
            continue;
        const std::string file = "Scripts/Missions/mission_" + std::to_string(n) + ".mis";
        if (!Ogre::ResourceGroupManager::getSingleton().resourceExists(Ogre::RGN_DEFAULT, file))
            break;
        // Another mission's broken file costs only its own hideouts here.
        try
        {
            LoadHideoutsFromMissionFile(file);
        }
        catch (const Ogre::Exception& e)
        {
            Ogre::LogManager::getSingleton().logError("Hideouts of " + file + " not placed: " + e.getDescription());
        }
    }
}
