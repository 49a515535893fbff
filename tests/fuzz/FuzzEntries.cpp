/*
 * Feeds arbitrary bytes to the game's loaders, one entry function per kind of input, and lists
 * those functions by name for a driver to pick from. An entry passes the bytes on in memory or
 * writes them with Engine::Put to a file that the loader opens, then uses what was loaded so that
 * odd values travel further than the parser. The Ogre engine is created on first use and shared by
 * all later inputs of the process.
 */
#include "FuzzEntries.h"

#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/VorlanxConfig.h"
#include "GameEngine/Audio/AudioScriptTranslator.h"
#include "GameEngine/CarPhysics/CarFileReader.h"
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"
#include "GameEngine/Mission/MissionRewards.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/VXJoyPad.h"
#include "GameEngine/VXResourceLoadingListener.h"
#include "GameEngine/VXRoot.h"
#include "GameEngine/Vehicle/CarFileDocument.h"
#include "GameEngine/Vehicle/Weapons.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Sound/OggDecoder.h"
#include "SceneLoader/OgreMaxScene.h"
#include "SceneLoader/OgreMaxUtilities.h"
#include "missions/mission_fakes.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreScriptCompiler.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace VX
{
namespace Fuzz
{
namespace
{
// The file names every input is written to; the folder is a resource
// location of its own, indexed once at start as the game indexes media/.
const char* const kInputs[] = {"Fuzz/mission_3.mis", "Fuzz/data.xml", "Fuzz/rewards.mis", "Fuzz/prices.xml"};

// Holds the Ogre objects the loaders need, together with a temporary folder for input files. The
// order in the constructor is one of dependency, and the destructor takes things down in reverse.
class Engine
{
public:
    Engine()
    {
        // The process id keeps runs that work side by side out of each other's files.
        m_folder = std::filesystem::temp_directory_path() / ("vx-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Fuzz");
        // Placeholders exist before the resource groups are initialised, so the index already
        // holds the names whose contents Put replaces later.
        for (const char* name : kInputs)
            std::ofstream(m_folder / name) << "<x/>";
        // Comes before the root, because an Ogre root creates a log manager of its own when there
        // is none. The last argument of createLog keeps the log off the disk.
        m_log = std::make_unique<Ogre::LogManager>();
        m_log->createLog("fuzz.log", true, false, true);
        m_log->setLogDetail(Ogre::LL_LOW);
        m_root = std::make_unique<VX::Root>("", "", "");
        // Keeps vertex and index buffers in ordinary memory, so meshes can load without a render
        // system.
        m_buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        // The archive types must be known before a location below asks for one by name.
        VX::RegisterArchiveFactories();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(m_folder.string() + "/(Fuzz/.*)", "PatternFileSystem", "General", true);
        // The meshes a scene file names, as the game serves them.
        groups.addResourceLocation(std::string(VX_CONTENT_DIR) + "/(Meshes/.*)", "PatternFileSystem", "General", true);
        groups.initialiseAllResourceGroups();
        m_scripts = VX::Hooks::CreateShaderConfigurator(m_settings);
        Ogre::ScriptCompilerManager::getSingleton().setListener(m_scripts.get());
        Ogre::ScriptCompilerManager::getSingleton().addTranslatorManager(&m_audioTranslators);
        for (const char* word : {"audio", "gapless_audio", "random_file"})
            Ogre::ScriptCompilerManager::getSingleton().registerCustomWordId(word);
        // Makes the joypad look for its bindings in the temporary folder, where FuzzController
        // writes them.
        VX::JoyPad::SetConfigFolder(m_folder.string());
    }
    ~Engine()
    {
        // The compiler manager holds plain pointers to these members, so both are detached before
        // they are destroyed.
        Ogre::ScriptCompilerManager::getSingleton().removeTranslatorManager(&m_audioTranslators);
        Ogre::ScriptCompilerManager::getSingleton().setListener(nullptr);
        if (m_scene)
            m_root->destroySceneManager(m_scene);
        // The meshes a scene loaded hold buffers of the buffer manager.
        Ogre::MeshManager::getSingleton().removeAll();
        // Buffers go before the root, and the log goes last because shutting down the root still
        // writes to it.
        m_buffers.reset();
        m_root.reset();
        m_log.reset();
        // The overload with an error code does not throw on a failed removal, which would end the
        // program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    // Writes the bytes where the loader will find them; returns the path.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = m_folder / name;
        // Truncating leaves no tail of a longer earlier input. The temporary stream closes at the
        // end of the statement, so the bytes are written out before a loader opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path.string();
    }

    // Keeps one scene at a time; a call destroys the scene returned by the call before, along with
    // its nodes.
    Ogre::SceneManager* FreshScene()
    {
        if (m_scene)
            m_root->destroySceneManager(m_scene);
        m_scene = m_root->createSceneManager();
        return m_scene;
    }

    VX::Root& Root() { return *m_root; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<VX::Root> m_root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> m_buffers;
    VorlanxConfig m_settings;
    std::shared_ptr<Ogre::ScriptCompilerListener> m_scripts;
    CAudioScriptTranslatorManager m_audioTranslators;
    Ogre::SceneManager* m_scene = nullptr;
};

Engine& GetEngine()
{
    // Built at the first call and destroyed at exit, so an entry that never asks for the engine
    // does not start it.
    static Engine engine;
    return engine;
}

// TinyXML is a system library without the sanitizers' instrumentation, so
// its reads past the end of a text go unseen on the heap. The text the
// game's XML helpers hand it is parsed once more here, ending exactly at an
// unreadable page: a read past its terminator stops the run.
void ParseAtPageEnd(const std::string& bytes)
{
    const std::string text = OgreMaxUtilities::RepairXmlText(bytes);
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t need = text.size() + 1;
    // Rounds up to whole pages and adds one as the guard. With 4096-byte pages and 5000
    // characters, need is 5001 and pages is 2 + 1 = 3; the text starts at 8192 - 5001 = 3191, its
    // terminator sits at 8191 and the guard begins at 8192.
    const size_t pages = (need + page - 1) / page + 1;
    void* mapped = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    char* base = static_cast<char*>(mapped);
    ::mprotect(base + (pages - 1) * page, page, PROT_NONE);
    char* start = base + (pages - 1) * page - need;
    std::memcpy(start, text.c_str(), need);
    TiXmlDocument document;
    document.Parse(start, nullptr, TIXML_DEFAULT_ENCODING);
    ::munmap(mapped, pages * page);
}

// Treats an Ogre exception as a normal outcome for malformed input. An exception of another type
// passes through to the caller.
template <typename F>
void Refusable(F&& load)
{
    try
    {
        load();
    }
    catch (const Ogre::Exception&)
    {
        // A refused file is the loader doing its job.
    }
}

// Runs a round trip: the bytes become a record, the record a player, the player text again, and
// that text has to parse. Input refused by the first Parse ends there.
void FuzzSave(const std::string& bytes)
{
    SaveFileRecord record;
    std::string reason;
    if (CGameDataSerializer::Parse(bytes, record, reason))
    {
        PlayerInfo player;
        CGameDataSerializer::Apply(record, player);
        const std::string again = CGameDataSerializer::Serialize(player);
        SaveFileRecord back;
        if (!CGameDataSerializer::Parse(again, back, reason))
            __builtin_trap(); // a saved progress must always load
    }
}

// Gives the same text to two readers, the game's settings and the root's configuration. Each key
// is read both as an integer and as a real number, whatever its value looks like.
void FuzzSettings(const std::string& bytes)
{
    VorlanxConfig settings;
    settings.ParseText(bytes);
    for (const char* key : {"AppDataSaveLocation", "Camera type", "Camera sensitivity", "MusicVolume"})
    {
        settings.GetIntSetting(key, 0);
        settings.GetRealSetting(key, 0.5f);
    }
    settings.ToText();
    GetEngine().Root().applyConfigText(bytes);
}

void FuzzController(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    // This name is not among kInputs: the pad finds the file through its config folder, not
    // through the resource index.
    GetEngine().Put("controller.cfg", bytes);
    VX::JoyPad pad;
    pad.LoadBindings();
    for (int action = 0; action < JOYPAD_ACTION_COUNT; ++action)
        pad.GetBindingText(action);
}

// One file serves the mission, zombie template and pickup template loaders in turn; a refusal by
// one skips those after it. The fakes are declared outside the lambda so that they outlive the
// mission that refers to them.
void FuzzMission(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    GetEngine().Put(kInputs[0], bytes);
    FakeWorld world;
    FakeServices services;
    Refusable([&] {
        CMission mission(kInputs[0], world, services);
        mission.LoadMissionFile(kInputs[0]);
        mission.LoadZombieTemplates(kInputs[0]);
        mission.LoadPickupTemplates(kInputs[0]);
        mission.GetCiviliansToRescue();
    });
}

// Text that does not parse as a car file ends the entry early. The builder gets null arguments, as
// only reading the two blocks is of interest.
void FuzzCar(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    TiXmlDocument document;
    if (!ParseCarFileText(bytes, "fuzz.xml", document))
        return;
    Refusable([&] {
        CarPhysicsBuilder builder(nullptr, nullptr, nullptr);
        ReadCarPhysicsBlock(builder, document, "fuzz.xml");
        ReadCarPhysicsControllerBlock(document, "fuzz.xml");
    });
}

void FuzzWeapon(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    TiXmlDocument document;
    OgreMaxUtilities::ParseXmlText(document, bytes);
    Refusable([&] {
        WeaponParams params;
        ReadWeaponParams(document, "fuzz.xml", params);
        // Builds each kind of weapon from the same parameters, whatever kind the file was written
        // for. The loop is skipped when reading the parameters throws.
        for (int id : {kWeaponMachineGun, kWeaponRockets, kWeaponRailgun, kWeaponFlamethrower, kWeaponTurbo})
            delete CreateWeapon(id, nullptr, &params);
    });
}

void FuzzZombie(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    TiXmlDocument document;
    OgreMaxUtilities::ParseXmlText(document, bytes);
    Refusable([&] {
        ZombieParams p;
        // TinyXML returns a null root for a text without any element, and that case is passed to
        // the reader too.
        ReadZombieParams(document.RootElement(), "fuzz.xml", p);
        // The bounds are used just as the file gave them, so a pair that is equal or the wrong way
        // round reaches DrawZombieRange.
        const std::pair<float, float> ranges[] = {{p.speedMin, p.speedMax},
                                                  {p.attackRangeMin, p.attackRangeMax},
                                                  {p.idleTimeMin, p.idleTimeMax},
                                                  {p.carInterestMin, p.carInterestMax},
                                                  {p.hideoutInterestMin, p.hideoutInterestMax},
                                                  {p.projectileSpeedMin, p.projectileSpeedMax},
                                                  {p.carSpeedToAttackMin, p.carSpeedToAttackMax}};
        for (const auto& r : ranges)
            DrawZombieRange(r.first, r.second);
    });
}

// Writes the same bytes under two names, to be read once as rewards and once as prices. The
// separate Refusable blocks let the price half run even when the rewards are refused.
void FuzzRewardsAndPrices(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    GetEngine().Put(kInputs[2], bytes);
    GetEngine().Put(kInputs[3], bytes);
    Refusable([&] {
        // Player and items are shared by the whole loop, so rewards pile up from mission to
        // mission.
        PlayerInfo player;
        UnlockedItems items{};
        for (int mission = 1; mission <= 17; ++mission)
        {
            ApplyMissionRewards(mission, true, items, player, kInputs[2]);
            SumMissionMoneyRewards(mission, true, kInputs[2]);
        }
    });
    Refusable([&] {
        UpgradePriceTable table;
        table.Load(kInputs[3]);
        std::array<std::uint8_t, kItemCount> unlocked{};
        // Marks every item as unlocked before prices are asked for. The loops then make 5 * 10 =
        // 50 queries, beginning with a negative kind.
        unlocked.fill(1);
        for (int level = 0; level <= 4; ++level)
            for (int kind = -1; kind <= 8; ++kind)
                GetUpgradePrice(table, level, kind, unlocked);
    });
}

void FuzzScene(const std::string& bytes)
{
    ParseAtPageEnd(bytes);
    // Taken before loading, so nodes left by the previous input, even a half-loaded one, are gone.
    Ogre::SceneManager* scene = GetEngine().FreshScene();
    Refusable([&] {
        OgreMax::OgreMaxScene loader;
        loader.Load(bytes, "General", nullptr, nullptr, scene, scene->getRootSceneNode());
    });
}

void FuzzAudioScript(const std::string& bytes)
{
    // Called only for its effect: the script compiler manager used below exists once the engine is
    // up.
    GetEngine();
    // The two flags tell the stream not to free the memory and to treat it as read-only, which is
    // what makes the const_cast acceptable. The bytes must outlive the stream.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("fuzz.audio", const_cast<char*>(bytes.data()), bytes.size(),
                                                          false, true));
    Refusable([&] { Ogre::ScriptCompilerManager::getSingleton().parseScript(stream, "General"); });
}

// A mesh that decodes is encoded again to run the writer on unusual but accepted data; the result
// is dropped.
void FuzzCookedMesh(const std::string& bytes)
{
    Refusable([&] {
        const VX::Physics::MeshData mesh = VX::Physics::DecodeCookedMesh(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "fuzz.nxs");
        VX::Physics::EncodeCookedMesh(mesh);
    });
}

void FuzzOgg(const std::string& bytes)
{
    const std::string path = GetEngine().Put("fuzz.ogg", bytes);
    VX::Sound::OggDecoder decoder;
    std::string error;
    if (!decoder.Open(path, &error))
        return;
    std::vector<int16_t> pcm(4096);
    // Asks for 2048 at a time, half the buffer's 4096 samples, and stops after 64 reads, so a long
    // or endless sound cannot hold up the run.
    for (int i = 0; i < 64 && decoder.Read(pcm.data(), pcm.size() / 2) > 0; ++i)
    {
    }
}
} // namespace

// Pairs each name with its entry function and the places its starting inputs come from, each given
// as a root, a folder and an ending for file names. The rewards target has two places because its
// bytes are read in two formats.
const std::vector<Target>& Targets()
{
    static const std::vector<Target> targets = {
        {"save", FuzzSave, {{"seeds", "save", ""}}},
        {"settings", FuzzSettings, {{"seeds", "settings", ".cfg"}}},
        {"controller", FuzzController, {{"seeds", "controller", ".cfg"}}},
        {"mission", FuzzMission, {{"media", "Scripts/Missions", ".mis"}}},
        {"car", FuzzCar, {{"media", "Scripts/Cars", ".xml"}}},
        {"weapon", FuzzWeapon, {{"media", "Scripts/Weapons", ".xml"}}},
        {"zombie", FuzzZombie, {{"media", "Scripts/Zombies", ".xml"}}},
        {"rewards", FuzzRewardsAndPrices,
         {{"media", "Scripts/Missions", "rewards.mis"}, {"media", "Scripts/GameRules", ".xml"}}},
        {"scene", FuzzScene, {{"media", "Meshes/City", ".scene"}}},
        {"audio", FuzzAudioScript, {{"media", "Scripts/Audio", ".audio"}}},
        {"nxs", FuzzCookedMesh, {{"content", "Meshes/Zombies/Parts", ".nxs"}, {"content", "Meshes/Cars", ".nxs"}}},
        {"ogg", FuzzOgg, {{"content", "Sounds", ".ogg"}}},
    };
    return targets;
}

// Compares the whole name and returns null when there is no match. The pointer leads into the
// static table, so it stays valid and is not the caller's to delete.
const Target* FindTarget(const std::string& name)
{
    for (const Target& t : Targets())
        if (name == t.name)
            return &t;
    return nullptr;
}
} // namespace Fuzz
} // namespace VX
