/*
 * Builds a mission from XML files and then tracks its outcome. CreateMission picks the class and
 * calls Init, which loads the mission file, sets up the state machine and adds the shared zombie
 * and pickup templates. The Read methods walk the elements and turn them into calls on
 * IMissionWorld, keeping the returned views in m_objectives. CheckObjectives later combines the
 * counts from those views with the state of the car and the safe house into completed or failed.
 * CLastMission replaces the rescue goals with a finish trigger and a countdown.
 */
#include "GameEngine/Mission/Mission.h"

#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/MissionStates.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cctype>
#include <tinyxml.h>

using namespace OgreMax::OgreMaxUtilities;

namespace
{
const char* const kZombieTemplatesFile = "Scripts/Missions/zombies.mis";
const char* const kPickupTemplatesFile = "Scripts/Missions/pickups.mis";

void LogLine(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

// Zombie type names of the files; anything else is a normal zombie.
int ZombieTypeFromName(const std::string& name)
{
    if (name == "base")
        return 0;
    if (name == "tough")
        return 1;
    if (name == "exploding")
        return 2;
    if (name == "dog")
        return 3;
    if (name == "thrower")
        return 4;
    return 0;
}

// Weapon id of a weapon pickup's "type"; 0 for any other name.
int WeaponIdFromPickupName(const std::string& name)
{
    if (name == "rocket")
        return 13;
    if (name == "machinegun")
        return 17;
    if (name == "railgun")
        return 12;
    if (name == "mortar")
        return 15;
    if (name == "flameThrower")
        return 14;
    return 0;
}

// An empty text is refused, so "mission_.mis" has no number. The lambda takes unsigned char
// because isdigit is undefined for negative values.
bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "Scripts/Missions/mission_12.mis" -> 12; -1 when the base name is not
// <name>_<number>.
int MissionNumberFromFileName(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Cuts at the first dot; without a dot find returns npos and the whole name is kept.
    base = base.substr(0, base.find('.'));
    // The first underscore counts, so "my_mission_3.mis" leaves "mission_3", which is not all
    // digits and gives -1.
    const size_t underscore = base.find('_');
    if (underscore == std::string::npos)
        return -1;
    const std::string number = base.substr(underscore + 1);
    // Six digits at most, up to 999999, keep std::stoi below from overflowing and throwing.
    if (!AllDigits(number) || number.size() > 6)
        return -1;
    return std::stoi(number);
}

// Accepts a null element, so a lookup on the root of a document without one simply finds nothing.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

// The city spans about -8500..8500 and every zombie group holds at most a few
// dozen; the limits are far above the real ranges and low enough that sums,
// negations and the spawners' loops stay defined and short.
constexpr int kCoordinateLimit = 100000;
// Shared by box edges, radii and the spread of zombie groups.
constexpr int kSizeLimit = 20000;
constexpr int kZombieCountLimit = 1000;
constexpr int kCiviliansLimit = 100;
constexpr int kSecondsLimit = 100000;
constexpr int kKillsLimit = 100000;
} // namespace

// Must stay the inverse of MissionNumberFromFileName, since the mission reads its number back from
// this name: 12 gives "Scripts/Missions/mission_12.mis" and that gives 12 again. A negative number
// yields "mission_-1.mis", which the CMission constructor rejects.
std::string MissionFileName(int missionNumber)
{
    return "Scripts/Missions/mission_" + std::to_string(missionNumber) + ".mis";
}

// The caller owns the returned mission. Until Init has finished, the unique_ptr holds it, so an
// exception during loading deletes it and its destructor withdraws it from scoring. Init is a
// separate step because a call made inside the CMission constructor could not reach CLastMission's
// own LoadMissionFile.
CMission* CreateMission(int missionNumber, IMissionWorld& world, MissionServices& services)
{
    const std::string fileName = MissionFileName(missionNumber);
    std::unique_ptr<CMission> mission;
    if (missionNumber == CMission::kLastMissionNumber)
        mission.reset(new CLastMission(fileName, world, services));
    else
        mission.reset(new CMission(fileName, world, services));
    mission->Init();
    return mission.release();
}

// ---------------------------------------------------------------- construction

CMission::CMission(const std::string& fileName, IMissionWorld& world, MissionServices& services)
    : m_world(world), m_services(services), m_fileName(fileName), m_stats(new MissionStats)
{
    m_entityType = ENTITY_MISSION;
    SetAlive(true);
    // The number is needed before any loading, because ReadZombieGroup compares it with each
    // group's "missionNr".
    m_missionNumber = MissionNumberFromFileName(fileName);
    // Throwing here leaves nothing to undo: the mission registers for scoring only in Init, and
    // the destructor does not run for an object whose constructor failed.
    if (m_missionNumber < 0)
        throw Ogre::FileNotFoundException(Ogre::Exception::ERR_FILE_NOT_FOUND, "Wrong name format " + fileName,
                                          "CMission", "Mission", 119);
}

CMission::~CMission()
{
    // The states may still reach the mission while they are exited.
    m_stateMachine.reset();
    // An old mission deleted after the next one started leaves that one paid.
    if (GetCurrentMissionScoring() == this)
        SetCurrentMissionScoring(nullptr);
}

void CMission::Init()
{
    // Kills and awards from here on are this mission's.
    SetCurrentMissionScoring(this);
    // Loading comes before the state machine exists, so messages that arrive meanwhile find
    // m_stateMachine null. Update and HandleMessage check for that.
    LoadMissionFile(m_fileName);
    m_world.LoadHideoutsFromOtherMissions(m_missionNumber);
    m_stateMachine.reset(new CStateMachine<CMission>(this));
    m_stateMachine->SetCurrentState(new CMissionDummyState);
    m_stateMachine->SetGlobalState(new CMissionStateGlobal);
    m_stateMachine->GetGlobalState()->Enter(this);
    // The templates come last and add to what the mission file has placed. They also change
    // m_readingFile, so nothing from the mission file may be read after this.
    LoadZombieTemplates(kZombieTemplatesFile);
    LoadPickupTemplates(kPickupTemplatesFile);
}

// Only logs; the caller decides what to skip, and loading goes on.
void CMission::LogDataError(const std::string& fileName, const std::string& what) const
{
    LogLine("Mission file " + fileName + ": " + what);
}

// ---------------------------------------------------------------- attribute helpers

int CMission::ReadLimited(const TiXmlElement* element, const char* name, int defaultValue, int lowest,
                          int highest) const
{
    // Integer attributes of the mission files go through here with a default and limits, except
    // "missionNr". The loaders must set m_readingFile first, because it is passed along to name
    // the file.
    return ReadBoundedIntAttr(element, name, defaultValue, lowest, highest, "Mission file " + m_readingFile);
}

int CMission::ReadWorldX(const TiXmlElement* element, const char* name) const
{
    return ReadLimited(element, name, 0, -kCoordinateLimit, kCoordinateLimit);
}

int CMission::ReadWorldZ(const TiXmlElement* element, const char* name) const
{
    // The z axis of the files runs opposite to the world's: 300 in the file becomes -300 here. The
    // limits are symmetric, so the negated value stays within them. Positions must use this method
    // and not ReadLimited, or they end up mirrored.
    return -ReadLimited(element, name, 0, -kCoordinateLimit, kCoordinateLimit);
}

// Collects the direct children that describe shapes, in file order. A box of 40 by 20 and a circle
// of radius 15 give two entries; an element without shapes gives an empty list. The element must
// not be null.
MissionShapes CMission::ReadShapes(const TiXmlElement* element) const
{
    MissionShapes shapes;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->Value();
        MissionShape shape;
        if (name == "typeSquare")
        {
            shape.kind = MissionShape::kBox;
            shape.sizeX = ReadLimited(child, "sizeX", 0, 0, kSizeLimit);
            shape.sizeY = ReadLimited(child, "sizeY", 0, 0, kSizeLimit);
        }
        else if (name == "typeCircle")
        {
            shape.kind = MissionShape::kSphere;
            shape.radius = ReadLimited(child, "radius", 0, 0, kSizeLimit);
        }
        else
            continue;
        // Reached only for the two known names. The continue above keeps siblings such as
        // "civilians" or "hideout" from being added as default shapes.
        shapes.push_back(shape);
    }
    return shapes;
}

// Absent attributes fall back to w = 1 and x = y = z = 0, the identity, so an element without
// rotation stays unrotated.
Ogre::Quaternion CMission::ReadOrientation(const TiXmlElement* element) const
{
    const std::string file = "Mission file " + m_readingFile;
    auto component = [&](const char* name, float fallback) {
        return ReadBoundedRealAttr(element, name, fallback, -1000, 1000, file);
    };
    return Ogre::Quaternion(component("rotw", 1), component("rotx", 0), component("roty", 0), component("rotz", 0));
}

// Without a "scale" child the size is unchanged, and a missing axis counts as 1. The lower limit
// of 0.01 excludes zero and negative factors, which would flatten or mirror the mesh.
Ogre::Vector3 CMission::ReadScale(const TiXmlElement* element) const
{
    const TiXmlElement* scale = Child(element, "scale");
    if (!scale)
        return Ogre::Vector3::UNIT_SCALE;
    const std::string file = "Mission file " + m_readingFile;
    auto axis = [&](const char* name) { return ReadBoundedRealAttr(scale, name, 1, 0.01f, 100, file); };
    return Ogre::Vector3(axis("x"), axis("y"), axis("z"));
}

// ---------------------------------------------------------------- the mission file

void CMission::LoadMissionFile(const std::string& fileName)
{
    // The document owns all its elements, so it must live until reading ends, and no element
    // pointer may be kept beyond this method.
    TiXmlDocument document;
    LoadXmlDocument(fileName, document);
    m_readingFile = fileName;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* safeHouseElement = Child(root, "triggerSaveHouse");
    if (!safeHouseElement)
    {
        LogDataError(fileName, "no \"triggerSaveHouse\"; the mission is empty");
        return;
    }
    // The safe house comes before everything else because each objective is linked to it while
    // being read.
    IMissionSafeHouse* safeHouse = ReadSafeHouse(safeHouseElement);
    // The car starts at the safe house's own position and orientation, at height 0.
    m_world.SpawnPlayerCar(Ogre::Vector3(static_cast<float>(ReadWorldX(safeHouseElement)), 0.0f,
                                         static_cast<float>(ReadWorldZ(safeHouseElement))),
                           ReadOrientation(safeHouseElement));
    // This also visits "triggerSaveHouse" again, but ReadRootElement has no branch for it, so the
    // house is not placed twice.
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        ReadRootElement(child, safeHouse);
}

// Unknown names are passed over silently. Only "objectives" uses safeHouse, and ReadObjective
// dereferences it, so a caller passing null must filter that element out first, as CLastMission
// does.
void CMission::ReadRootElement(const TiXmlElement* element, IMissionSafeHouse* safeHouse)
{
    const std::string name = element->Value();
    if (name == "objectives")
        ReadObjectives(element, safeHouse);
    else if (name == "zombies")
        ReadZombieGroups(element, nullptr);
    else if (name == "pickups")
        ReadPickups(element);
    else if (name == "collisionVolumes")
        ReadCollisionVolumes(element);
    else if (name == "propMeshes")
        ReadPropMeshes(element);
    else if (name == "worldParticles")
        ReadWorldParticles(element);
}

IMissionSafeHouse* CMission::ReadSafeHouse(const TiXmlElement* element)
{
    const TiXmlElement* civilianPos = Child(element, "civilianSaveHousePos");
    // Without "civilianSaveHousePos" the gathering point is the world origin, not the house.
    const int civilianX = civilianPos ? ReadWorldX(civilianPos) : 0;
    const int civilianZ = civilianPos ? ReadWorldZ(civilianPos) : 0;
    return m_world.AddSafeHouse(ReadWorldX(element), ReadWorldZ(element), ReadOrientation(element),
                                civilianX, civilianZ, ReadShapes(element));
}

void CMission::ReadObjectives(const TiXmlElement* element, IMissionSafeHouse* safeHouse)
{
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        // "civiliansCanDieInMission" is a tolerance: with a value of 2 the third eaten civilian
        // fails the mission, and with 0 the first one does. If it is repeated, the last one
        // counts.
        const std::string name = child->Value();
        if (name == "objective")
            ReadObjective(child, safeHouse);
        else if (name == "subObjective")
            ReadSubObjective(child);
        else if (name == "civiliansCanDieInMission")
            m_civiliansCanDie = ReadLimited(child, "value", 0, 0, kCiviliansLimit);
    }
}

// Needs a valid safeHouse. An objective with missing parts is logged and left out, so it counts
// neither towards the totals nor towards completion.
void CMission::ReadObjective(const TiXmlElement* element, IMissionSafeHouse* safeHouse)
{
    const TiXmlElement* triggerElement = Child(element, "triggerStopToRescue");
    if (!triggerElement)
    {
        LogDataError(m_readingFile, "\"objective\" without \"triggerStopToRescue\" skipped");
        return;
    }
    IMissionRescuePoint* rescue = ReadRescueTrigger(triggerElement);
    if (!rescue)
        return;
    // The link goes both ways: the rescue trigger learns its house, and the house collects the ids
    // of its rescue triggers.
    rescue->SetSafeHouse(safeHouse->GetEntityId(), safeHouse);
    safeHouse->LinkRescueTrigger(rescue->GetEntityId());
    rescue->SetObjective(ReadLimited(element, "id", 1, 0, 99), ReadLimited(element, "displayTime", 10, 0, 3600));
    // The objective only borrows the two views, which the world owns. The world must therefore
    // keep them for as long as the mission checks its objectives.
    std::unique_ptr<MissionObjective> objective(new MissionObjective);
    objective->rescueTrigger = rescue;
    objective->safeHouse = safeHouse;
    m_objectives.push_back(std::move(objective));
}

IMissionRescuePoint* CMission::ReadRescueTrigger(const TiXmlElement* element)
{
    const TiXmlElement* civilians = Child(element, "civilians");
    const TiXmlElement* spawnPos = Child(element, "civilianSpawnPos");
    // Checked before anything is created, so a skipped trigger leaves no hideout or zombies
    // behind. If both parts are missing, the log names "civilians".
    if (!civilians || !spawnPos)
    {
        LogDataError(m_readingFile, std::string("\"triggerStopToRescue\" without \"")
                                        + (civilians ? "civilianSpawnPos" : "civilians") + "\" skipped");
        return nullptr;
    }
    const int x = ReadWorldX(element);
    const int z = ReadWorldZ(element);
    IMissionHideout* hideout = nullptr;
    if (const TiXmlElement* hideoutElement = Child(element, "hideout"))
    {
        // The "time" value becomes the hideout's current and maximum health. With 0 the hideout
        // counts as fallen from the start, and its civilians as eaten.
        const float time = static_cast<float>(ReadLimited(hideoutElement, "time", 300, 0, kSecondsLimit));
        hideout = m_world.AddHideout(ReadStringAttrOrDefault(hideoutElement, "meshFile", "cube.mesh"),
                                     ReadWorldX(hideoutElement), ReadWorldZ(hideoutElement),
                                     ReadOrientation(hideoutElement), ReadScale(hideoutElement), time);
        // The hideout has to exist by now, because its zombies get it as their target and are
        // reported to it.
        for (const TiXmlElement* zombies = hideoutElement->FirstChildElement("zombies"); zombies;
             zombies = zombies->NextSiblingElement("zombies"))
            ReadZombieGroups(zombies, hideout);
    }
    IMissionRescuePoint* rescue = m_world.AddRescueTrigger(ReadLimited(civilians, "civiliansToRescue", 0, 0, kCiviliansLimit), x, z);
    // May be null: a rescue point without a hideout is valid, and its civilians are not counted as
    // eaten.
    rescue->SetHideout(hideout);
    rescue->SetCivilianSpawnPos(ReadWorldX(spawnPos), ReadWorldZ(spawnPos));
    rescue->AddShapes(ReadShapes(element));
    return rescue;
}

void CMission::ReadZombieGroups(const TiXmlElement* element, IMissionHideout* hideout)
{
    for (const TiXmlElement* group = element->FirstChildElement("zombie"); group;
         group = group->NextSiblingElement("zombie"))
        ReadZombieGroup(group, hideout);
}

void CMission::ReadZombieGroup(const TiXmlElement* element, IMissionHideout* hideout)
{
    const int count = ReadLimited(element, "count", 0, 0, kZombieCountLimit);
    const int type = ZombieTypeFromName(ReadStringAttrOrDefault(element, "type", "base"));
    // A group appears from its "missionNr" onwards: one marked 5 is left out of mission 3 and
    // spawned in missions 5 and 8. This lets one shared template file serve all missions. Without
    // the attribute the value is 1.
    if (ReadIntAttr(element, "missionNr", 1) > m_missionNumber)
        return;
    const TiXmlElement* spread = Child(element, "spread");
    const TiXmlElement* origin = Child(element, "origin");
    if (!spread || !origin)
    {
        LogDataError(m_readingFile, std::string("\"zombie\" group without \"") + (spread ? "origin" : "spread")
                                        + "\" skipped");
        return;
    }
    MissionRect area;
    area.x = ReadWorldX(origin);
    area.z = ReadWorldZ(origin);
    // The spread is flat: its "y" becomes the depth of the area along the world's z axis.
    area.width = ReadLimited(spread, "x", 0, 0, kSizeLimit);
    area.depth = ReadLimited(spread, "y", 0, 0, kSizeLimit);
    m_world.SpawnZombies(count, type, hideout, area);
    if (hideout)
    {
        // The telegram carries a pointer to this local, so the receiver has to read the count
        // before the block ends.
        std::int32_t attackers = count;
        GetMessageDispatcher().SendTelegram(GetID(), hideout->GetEntityId(), MSG_ATTACKERS_ADDED, &attackers);
        // Besides being spawned, the group is recorded with the hideout, including its type and
        // area.
        hideout->AddZombieGroup(count, type, area);
    }
}

void CMission::ReadPickups(const TiXmlElement* element)
{
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        ReadPickupElement(child);
}

void CMission::ReadPickupElement(const TiXmlElement* element)
{
    const std::string name = element->Value();
    if (name == "pickupWeapon")
        ReadPickupWeapon(element);
    else if (name == "pickupRepair")
        ReadPickupRepair(element);
    else if (name == "pickupMoney")
        ReadPickupMoney(element);
    else if (name == "pickupTurbo")
        ReadPickupTurbo(element);
}

void CMission::ReadPickupRepair(const TiXmlElement* element)
{
    PickupProperties properties;
    ReadEntityProperties(element, properties);
    m_world.AddHealthGiver(ReadWorldX(element), ReadWorldZ(element), properties.respawn, properties.quantity);
}

// A player whose turbo upgrade is at level 0 gets no turbo pickups. The check is made once, at
// loading.
void CMission::ReadPickupTurbo(const TiXmlElement* element)
{
    if (GetPlayerInfo().upgradeLevels->GetWeaponLevel(kUpgradeTurbo, false) == 0)
        return;
    PickupProperties properties;
    ReadEntityProperties(element, properties);
    m_world.AddTurboGiver(ReadWorldX(element), ReadWorldZ(element), properties.respawn, properties.quantity);
}

void CMission::ReadPickupWeapon(const TiXmlElement* element)
{
    // "dummy" stands for a missing type and is dropped. Other names become an id, such as 13 for
    // "rocket", and the pickup is placed only if the level for that id is not 0.
    const std::string type = ReadStringAttrOrDefault(element, "type", "dummy");
    const int weaponId = WeaponIdFromPickupName(type);
    if (type == "dummy" || WeaponLevelForType(weaponId) == 0)
        return;
    PickupProperties properties;
    ReadEntityProperties(element, properties);
    m_world.AddWeaponGiver(weaponId, ReadWorldX(element), ReadWorldZ(element), properties);
}

void CMission::ReadPickupMoney(const TiXmlElement* element)
{
    PickupProperties properties;
    ReadEntityProperties(element, properties);
    // Only the quantity is passed on; a respawn time read for money goes unused.
    m_world.AddMoneyGiver(ReadStringAttrOrDefault(element, "type", "small"), ReadWorldX(element),
                          ReadWorldZ(element), properties.quantity);
}

void CMission::ReadCollisionVolumes(const TiXmlElement* element)
{
    for (const TiXmlElement* child = element->FirstChildElement("collisionVolume"); child;
         child = child->NextSiblingElement("collisionVolume"))
        ReadCollisionVolume(child);
}

void CMission::ReadCollisionVolume(const TiXmlElement* element)
{
    // A volume without shape children still creates a trigger, but one without any shape.
    m_world.AddCollisionTrigger(ReadWorldX(element), ReadWorldZ(element), ReadShapes(element));
}

void CMission::ReadPropMeshes(const TiXmlElement* element)
{
    for (const TiXmlElement* child = element->FirstChildElement("propMesh"); child;
         child = child->NextSiblingElement("propMesh"))
        ReadPropMesh(child);
}

void CMission::ReadPropMesh(const TiXmlElement* element)
{
    // Here "y" is the height, so the horizontal position is read from "z" by name and its sign is
    // flipped as for other positions.
    const Ogre::Vector3 position(static_cast<float>(ReadWorldX(element)),
                                 static_cast<float>(ReadLimited(element, "y", 0, -kCoordinateLimit, kCoordinateLimit)),
                                 static_cast<float>(ReadWorldZ(element, "z")));
    m_world.AddPropMesh(ReadStringAttrOrDefault(element, "meshFile", "cube.mesh"), position,
                        ReadOrientation(element), ReadScale(element));
}

void CMission::ReadWorldParticles(const TiXmlElement* element)
{
    for (const TiXmlElement* child = element->FirstChildElement("worldParticle"); child;
         child = child->NextSiblingElement("worldParticle"))
        ReadWorldParticle(child);
}

void CMission::ReadWorldParticle(const TiXmlElement* element)
{
    PickupProperties properties;
    // Set before reading as the default, and again afterwards because the properties may leave the
    // name empty.
    properties.particleName = "PEExamples/Blood";
    ReadEntityProperties(element, properties);
    if (properties.particleName.empty())
        properties.particleName = "PEExamples/Blood";
    const Ogre::Vector3 position(static_cast<float>(ReadWorldX(element)),
                                 static_cast<float>(ReadLimited(element, "y", 0, -kCoordinateLimit, kCoordinateLimit)),
                                 static_cast<float>(ReadWorldZ(element, "z")));
    m_world.AddWorldParticle(properties.particleName, position);
}

// Each type that has what it needs creates its sub-mission and returns. The cases that break have
// set required to the missing child's name, which the message at the end uses. An unknown type
// returns silently, and the mission then has no secondary objective.
void CMission::ReadSubObjective(const TiXmlElement* element)
{
    // The first usable one wins. One that lacked a required child left m_subMission empty, so a
    // later one can still take its place.
    if (m_subMission)
    {
        LogDataError(m_readingFile, "a second \"subObjective\" ignored");
        return;
    }
    const std::string type = ReadStringAttrOrDefault(element, "type", "none");
    const char* required = nullptr;
    switch (SubMissionTypeFromName(type))
    {
    case SUBMISSION_ALL_PEOPLE_MUST_SURVIVE:
        m_subMission.reset(new CSubMissionAllPeopleMustSurvive(this));
        return;
    case SUBMISSION_TIME_LIMIT:
        if (const TiXmlElement* time = Child(element, "time"))
        {
            m_subMission.reset(new CSubMissionTimeLimit(this, ReadLimited(time, "value", 60, 0, kSecondsLimit)));
            return;
        }
        required = "time";
        break;
    case SUBMISSION_ZOMBIE_TYPE_KILLS:
        if (const TiXmlElement* zombie = Child(element, "zombie"))
        {
            // The default "normal" is not a name ZombieTypeFromName lists, so it falls through to
            // 0, the same type as "base".
            m_subMission.reset(new CSubMissionZombieTypeKills(
                this, ZombieTypeFromName(ReadStringAttrOrDefault(zombie, "type", "normal")),
                ReadLimited(zombie, "count", 10, 0, kKillsLimit)));
            return;
        }
        required = "zombie";
        break;
    case SUBMISSION_ZOMBIE_ALL_TYPE_KILLS:
        m_subMission.reset(new CSubMissionZombieAllTypeKills(this));
        return;
    case SUBMISSION_ZOMBIE_ANY_TYPE_KILLS:
        if (const TiXmlElement* zombies = Child(element, "zombies"))
        {
            m_subMission.reset(new CSubMissionZombieAnyTypeKills(this, ReadLimited(zombies, "count", 10, 0, kKillsLimit)));
            return;
        }
        required = "zombies";
        break;
    case SUBMISSION_ZOMBIE_NEAR_PLACE_KILL:
        if (const TiXmlElement* area = Child(element, "triggerArea"))
        {
            // The zone is created first because the sub-mission keeps it. Its zombies have no
            // hideout as target and go through ReadZombieGroup, so "missionNr" applies to them
            // too.
            IMissionZombieArea* zone =
                m_world.AddZombieArea(ReadLimited(area, "radius", 300, 0, kSizeLimit), ReadWorldX(area), ReadWorldZ(area));
            for (const TiXmlElement* zombies = area->FirstChildElement("zombies"); zombies;
                 zombies = zombies->NextSiblingElement("zombies"))
                ReadZombieGroups(zombies, nullptr);
            m_subMission.reset(new CSubMissionZombieNearPlaceKill(this, zone));
            return;
        }
        required = "triggerArea";
        break;
    default:
        return;
    }
    LogDataError(m_readingFile, "\"subObjective\" of type \"" + type + "\" without \"" + required
                                    + "\": no secondary objective");
}

// The root itself plays the part of a "zombies" element, with the "zombie" groups directly below
// it. The groups get no hideout, and "missionNr" decides which of them belong to this mission.
void CMission::LoadZombieTemplates(const std::string& fileName)
{
    TiXmlDocument document;
    LoadXmlDocument(fileName, document);
    m_readingFile = fileName;
    if (const TiXmlElement* root = document.RootElement())
        ReadZombieGroups(root, nullptr);
}

// Pickups have no "missionNr" filter; the template ones are placed in each mission, except turbo
// and weapons the player has no level for.
void CMission::LoadPickupTemplates(const std::string& fileName)
{
    TiXmlDocument document;
    LoadXmlDocument(fileName, document);
    m_readingFile = fileName;
    if (const TiXmlElement* root = document.RootElement())
        ReadPickups(root);
}

// ---------------------------------------------------------------- running

void CMission::Update(float dt)
{
    if (m_stateMachine)
        m_stateMachine->Update(dt);
}

// Moves the mission from state to state as the game reports events. The answer is true for every
// message, including those without a case.
bool CMission::HandleMessage(const Telegram& msg)
{
    switch (msg.msg)
    {
    case MSG_UNLOAD_PASSENGERS:
        if (m_stateMachine)
            m_stateMachine->SetCurrentState(nullptr);
        break;
    case MSG_GET_OUT:
        // This is the total set for the whole mission, not the number still waiting. The else
        // branch is therefore for missions that have no civilians at all.
        if (GetCiviliansToRescue() != 0)
        {
            GetHud().ShowInfoScreen(9, 0, 3, true);
            if (m_stateMachine)
                m_stateMachine->SetCurrentState(new CBlinkObjectiveMarkers);
        }
        else
        {
            GetHud().ShowInfoScreen(6, 0, 3, true);
            LogLine("EGIT_MissionComplete");
        }
        break;
    case MSG_ALL_PASSENGERS_ABOARD:
        if (m_stateMachine)
            m_stateMachine->SetCurrentState(new CTutorialDialogue);
        break;
    case MSG_HIDEOUT_FELL:
        if (m_stateMachine)
            m_stateMachine->SetCurrentState(new CMissionAllDeadButSuccess);
        break;
    default:
        break;
    }
    return true;
}

void CMission::UpdateTimer()
{
    // A call adds at most one second, and the next one is timed from now. After a gap of 5 seconds
    // between calls the count has risen by 1, not 5.
    const double now = VX::NowSeconds();
    if (now > m_nextSecondAt)
    {
        ++m_elapsedSeconds;
        m_nextSecondAt = static_cast<float>(now + 1.0);
    }
}

bool CMission::IsCarWrecked() const
{
    // Without a car there is no wreck, so a mission whose car could not be spawned does not fail
    // here.
    IMissionCar* car = GetCar();
    return car && car->GetHealth() <= 0.0f;
}

// Every objective read from one file shares the same safe house, so the first will do. Null when
// there are no objectives.
IMissionSafeHouse* CMission::GetBase() const
{
    return m_objectives.empty() ? nullptr : m_objectives.front()->safeHouse;
}

// Works out the mission's state anew in each pass: first completion, then the failures, which come
// later so that they override a completion found in the same pass.
void CMission::CheckObjectives()
{
    const int eaten = GetCiviliansEaten();
    // Civilians on their way belong to neither count. With 5 to rescue, 2 already out and the
    // hideout then falling, 3 are eaten: 3 + 0 is not 5 until both are delivered, when 3 + 2 is.
    // Without objectives 0 equals 0, which is why the steps below also need a base.
    const bool nobodyLeft = eaten + GetCiviliansRescued() == GetCiviliansToRescue();
    IMissionSafeHouse* base = GetBase();
    const bool carAtBase = base && base->IsCarInside();

    // Once the block below has run, this test stops, and completion depends on the car being at
    // the base.
    if (!m_allDeadHandled)
    {
        m_objectivesComplete = 1;
        for (const auto& objective : m_objectives)
            if (objective->rescueTrigger->GetCiviliansRescued() != objective->rescueTrigger->GetCiviliansToRescue())
                m_objectivesComplete = 0;
        // A mission without objectives has nothing to finish.
        if (m_objectives.empty())
            m_objectivesComplete = 0;
    }
    // Runs once, when no civilian is left to bring in but the car is elsewhere. The base's trigger
    // is activated, and the mission stays open until the car gets there.
    if (nobodyLeft && !m_allDeadHandled && !carAtBase && base)
    {
        m_allDeadHandled = 1;
        m_objectivesComplete = 0;
        GetMessageDispatcher().SendTelegram(GetID(), base->GetEntityId(), MSG_ACTIVATE_TRIGGER);
        if (m_stateMachine)
            m_stateMachine->SetCurrentState(new CMissionAllDeadButSuccess);
    }
    // Losses within the tolerance do not prevent success: with the car at the base, rescued and
    // eaten together are enough.
    if (nobodyLeft && carAtBase)
        m_objectivesComplete = 1;
    // The wreck first: it is also the message the failure shows.
    if (IsCarWrecked())
    {
        Fail(kCarWrecked);
        m_objectivesComplete = 0;
    }
    // The limit itself is still allowed; only exceeding it fails the mission.
    if (eaten > m_civiliansCanDie)
    {
        Fail(kSurvivorsEaten);
        m_objectivesComplete = 0;
    }
    if (m_objectivesComplete)
        if (IMissionCar* car = GetCar())
            car->SetHeld(true);
}

// May be called in pass after pass. The first reason stays, so a later cause does not change what
// the player is told.
void CMission::Fail(FailureReason reason)
{
    m_failed = 1;
    if (m_failureReason == kNotFailed)
        m_failureReason = reason;
}

ComboBests CMission::GetComboBests() const
{
    ComboBests bests;
    bests.mostKills = m_stats->GetUInt(MissionStats::kMostComboKills);
    bests.highestMultiplier = m_stats->GetUInt(MissionStats::kHighestMultiplier);
    bests.highestPayment = m_stats->GetUInt(MissionStats::kHighestComboPayment);
    return bests;
}

// Stores the values as given, without comparing them. A lower one would replace a higher one, so
// the caller has to pass the bests already worked out.
void CMission::SetComboBests(const ComboBests& bests)
{
    m_stats->SetUInt(MissionStats::kMostComboKills, bests.mostKills);
    m_stats->SetUInt(MissionStats::kHighestMultiplier, bests.highestMultiplier);
    m_stats->SetUInt(MissionStats::kHighestComboPayment, bests.highestPayment);
}

// False without a secondary objective, and also while its result is anything other than 1.
bool CMission::IsSubObjectiveCompleted() const
{
    return m_subMission && m_subMission->GetResult() == 1;
}

int CMission::GetCiviliansToRescue() const
{
    int total = 0;
    // ReadObjective adds only entries with a rescue trigger, so the sums dereference it without a
    // check.
    for (const auto& objective : m_objectives)
        total += objective->rescueTrigger->GetCiviliansToRescue();
    return total;
}

int CMission::GetCiviliansRescued() const
{
    int total = 0;
    for (const auto& objective : m_objectives)
        total += objective->rescueTrigger->GetCiviliansRescued();
    return total;
}

namespace
{
// Survivors of a rescue point without a house can never be eaten.
bool HideoutStands(const IMissionRescuePoint* rescue)
{
    const IMissionHideout* hideout = rescue->GetHideout();
    return !hideout || hideout->GetHealth() > 0.0f;
}
} // namespace

// Civilians still inside hideouts that stand. With 5 to rescue and 2 out, 3 are waiting. Points
// whose hideout has fallen are counted by GetCiviliansEaten instead, so each point adds to just
// one of the two totals.
int CMission::GetCiviliansWaiting() const
{
    int total = 0;
    for (const auto& objective : m_objectives)
    {
        const IMissionRescuePoint* rescue = objective->rescueTrigger;
        if (HideoutStands(rescue))
            total += rescue->GetCiviliansToRescue() - rescue->GetCiviliansLeft();
    }
    return total;
}

// Takes the same difference for fallen hideouts: whoever had not come out by then is lost, while
// those already out can still be rescued.
int CMission::GetCiviliansEaten() const
{
    int total = 0;
    for (const auto& objective : m_objectives)
    {
        const IMissionRescuePoint* rescue = objective->rescueTrigger;
        if (!HideoutStands(rescue))
            total += rescue->GetCiviliansToRescue() - rescue->GetCiviliansLeft();
    }
    return total;
}

// ---------------------------------------------------------------- the final mission

CLastMission::CLastMission(const std::string& fileName, IMissionWorld& world, MissionServices& services)
    : CMission(fileName, world, services)
{
}

int CLastMission::GetRemainingSeconds() const
{
    // Keeps the result from dropping below zero: a countdown of 300 gives 180 after 120 seconds
    // and 0 after 310. CheckObjectives relies on that exact 0 to notice that time is up.
    return std::min(m_countdownSeconds, std::max(0, m_countdownSeconds - m_elapsedSeconds));
}

void CLastMission::LoadMissionFile(const std::string& fileName)
{
    TiXmlDocument document;
    LoadXmlDocument(fileName, document);
    m_readingFile = fileName;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* safeHouseElement = Child(root, "triggerSaveHouse");
    if (!safeHouseElement)
    {
        LogDataError(fileName, "no \"triggerSaveHouse\"; the mission is empty");
        return;
    }
    // The returned view is not kept, because this mission links no objectives to the house.
    ReadSafeHouse(safeHouseElement);
    const TiXmlElement* finish = Child(root, "triggerGameFinish");
    // Checked before the car is spawned, so without a finish trigger neither the car nor the
    // remaining elements of this file are placed.
    if (!finish)
    {
        LogDataError(fileName, "no \"triggerGameFinish\"; only the safe house is placed");
        return;
    }
    m_gameFinish = ReadGameFinishTrigger(finish);
    m_world.SpawnPlayerCar(Ogre::Vector3(static_cast<float>(ReadWorldX(safeHouseElement)), 0.0f,
                                         static_cast<float>(ReadWorldZ(safeHouseElement))),
                           ReadOrientation(safeHouseElement));
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        // "objectives" must be left out, since no safe house is passed on and ReadObjective would
        // dereference null. m_objectives therefore stays empty, and the civilian totals stay 0.
        if (std::string(child->Value()) != "objectives")
            ReadRootElement(child, nullptr);
    }
}

IMissionFinishTrigger* CLastMission::ReadGameFinishTrigger(const TiXmlElement* element)
{
    // The trigger gets its shapes from the children of its own element, read the same way as for
    // rescue triggers.
    IMissionFinishTrigger* finish = m_world.AddGameFinishTrigger(ReadWorldX(element), ReadWorldZ(element));
    if (finish)
        finish->AddShapes(ReadShapes(element));
    return finish;
}

void CLastMission::CheckObjectives()
{
    // The first outcome is final here, unlike in CMission, where completion is worked out again in
    // each pass.
    if (m_failed || m_objectivesComplete)
        return;
    if (m_gameFinish && m_gameFinish->IsCarReached())
        m_objectivesComplete = 1;
    // Tested before the countdown so that a wreck is the reason kept when both happen in one pass.
    // It also takes back a finish reached in that pass.
    if (IsCarWrecked())
    {
        Fail(kCarWrecked);
        m_objectivesComplete = 0;
    }
    if (GetRemainingSeconds() == 0)
        Fail(kTimeRanOut);
    // Holds the car once the mission is won; without a car there is nothing to do.
    if (m_objectivesComplete)
        if (IMissionCar* car = GetCar())
            car->SetHeld(true);
}
