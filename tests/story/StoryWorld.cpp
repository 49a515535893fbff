/*
 * Builds the game without a window and advances it one fixed step at a time. The constructor sets
 * up the engine, a private save folder, the clock, the physics scene, the game world and the city,
 * in an order where each part uses those before it. After that a caller loads a mission and calls
 * Frame with the player's input, and reads the results from the mission, the car and the clock.
 * The state lives for the whole process, so successive missions share one city and one running
 * clock.
 */
#include "StoryWorld.h"

#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Save/ControlMapping.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Scene/CityScene.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleHooks.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/GameWorldServices.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/WorldObjectsWiring.h"
#include "SceneLoader/OgreMaxScene.h"

#include <OISMouse.h>
#include <Ogre.h>

#include <cstdlib>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace story
{
namespace
{
// The city's scene and descriptions sit in the committed media, its meshes
// and collision mesh in the generated content.
void LinkCityFiles(const fs::path& data)
{
    // Links rather than copies, so the run reads the media as it stands. Creating a link throws if
    // the name is already there, so the data folder has to start without these two files.
    const fs::path media = fs::path(VX_MEDIA_DIR) / "Meshes" / "City";
    fs::create_directories(data / "Meshes" / "City");
    for (const char* f : {"City.scene", "entities_description.xml"})
        fs::create_symlink(media / f, data / "Meshes" / "City" / f);
}
} // namespace

StoryWorld& StoryWorld::Get()
{
    // Constructed on the first call, which therefore takes the whole loading time.
    static StoryWorld world;
    return world;
}

StoryWorld::StoryWorld()
{
    engine = std::make_unique<VX::Test::CarTestEngine>("story", LinkCityFiles, true);
    auto& particles = Ogre::ParticleSystemManager::getSingleton();
    // Templates are added by name only, with no emitters, and just where none exists: OGRE throws
    // on a second template of the same name.
    for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
        if (!particles.getTemplate(CEffectsManager::GetPoolSpec(id).templateName))
            particles.createTemplate(CEffectsManager::GetPoolSpec(id).templateName, "General");
    for (const char* t :
         {"talvor/pickup_repair", "talvor/pickup_money_big", "talvor/pickup_money_small", "talvor/pickup_money_medium",
          "talvor/pickup_weapon_turbo", "talvor/pickup_weapon_machinegun", "talvor/pickup_weapon_rocket",
          "talvor/pickup_weapon_railgun", "talvor/pickup_weapon_flamethrower", "talvor/pickup_weapon_mortar",
          "talvor/car_damage_smoke", "talvor/car_damage_fire", "PEExamples/Fire", "PEExamples/Dust",
          "PEExamples/Blood"})
        if (!particles.getTemplate(t))
            particles.createTemplate(t, "General");

    // The save folder lies inside the engine's data folder, so the run does not touch the user's
    // own progress. The variable must be set before anything looks up the save path.
    home = engine->data / "xdg";
    fs::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    settings.SetSetting("AppDataSaveLocation", "1");
    SetSaveFileSettings(&settings);
    clock.now = 10.0;
    clock.Install();

    // The game mode's load: wiring, physics scene, game world, city.
    InstallWorldObjects();
    // A reference to the shared hooks: the assignments below replace the installed ones, so they
    // must come after InstallWorldObjects.
    WorldObjects& w = GetWorldObjects();
    // No HUD overlays here: its calls go nowhere. Points still reach the
    // combo system, which pays the mission's cash.
    w.showInfoScreen = [](int, int, float, bool) {};
    // Answers that no info message is showing.
    w.currentInfoMessage = [] { return -1; };
    w.showStopCarInfo = [](float) {};
    w.setCustomInfoScreen = [](const std::string&, float) {};
    w.resetHealthBar = [] {};
    w.showZombieCounter = [](int) {};
    w.hideZombieCounter = [] {};
    w.addIcon = [](EHudIcon, CWorldEntity&) {};
    w.removeIcon = [](EHudIcon, CWorldEntity&) {};
    GetGameWorldFactories().resetHealthBar = [] {};

    // The scene receives pointers to the two contact members, which live as long as this object;
    // Frame closes each step on modify.
    scene = VX::CreateMainPhysicsScene(&report, &modify);
    CreateGameWorld(scene, engine->sm);
    w.sceneManager = engine->sm;
    w.physicsScene = scene;
    // Valid only now, since CreateGameWorld is what sets up the game world.
    w.cellSpace = gGameWorld->GetCellSpace();
    VehicleWorld& v = GetVehicleWorld();
    v.sceneManager = engine->sm;
    v.physicsScene = scene;
    GetEffectsManager();

    // Without a render system no material script compiles: the scene's
    // materials are made by name, as the car's are.
    {
        std::ifstream in(fs::path(VX_MEDIA_DIR) / "Meshes" / "City" / "City.scene");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Matches both the material and the materialFile attribute and captures the name between
        // the quotes. Names that occur repeatedly in the scene are created once, as the existence
        // test skips the rest.
        const std::regex material("material(?:File)?=\"([^\"]+)\"");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), material); it != std::sregex_iterator(); ++it)
            if (!Ogre::MaterialManager::getSingleton().resourceExists((*it)[1].str(), "General"))
                Ogre::MaterialManager::getSingleton().create((*it)[1].str(), "General");
    }
    // A loader that already exists is used as it is, and then bodies stays empty. Either way the
    // city physics below needs gBodyLoader to be set.
    if (!gBodyLoader)
        bodies = std::make_unique<BodyLoader>();
    cityPhysics = std::make_unique<VX::CityPhysics>(gBodyLoader, scene);
    city = std::make_unique<VX::CityLoad>();
    city->sceneManager = engine->sm;
    // Every setting the city load asks for gets its default, so the user's own configuration
    // cannot change the run.
    city->settings = [](const std::string&, const std::string& def) { return def; };
    city->world = cityPhysics.get();
    VX::LoadCityScene(*city);

    // Start-up gives the camera its car and pad sources before building it;
    // the settings store stays the camera's default here.
    InstallVehicleCameraSources(nullptr);
    VX::Hooks::CreateVehicleCamera(engine->sm);
    GetPlayerInfo().Reset();
}

fs::path StoryWorld::SaveFile() const { return home / "Vorlanx" / "Save" / "PlayerInfo.sav"; }

int StoryWorld::LoadNextMission() { return VX::Hooks::LoadMission(); }

CMission* StoryWorld::Mission() const { return MissionHost::GetCurrentMission(); }

CVehicle* StoryWorld::Car() const { return GetPlayerInfo().car; }

void StoryWorld::Frame(const PlayerControlInput& input)
{
    // The frame listener's game update at a steady 30 frames a second: one
    // fixed step per frame.
    static const OIS::MouseState mouse;
    // The clock moves first, so everything in this frame, including the telegrams that are due,
    // sees the new time.
    clock.Advance(kStep);
    VX::Hooks::SimulatePhysicsStep(kStep);
    modify.EndStep();
    VX::Hooks::UpdateVehicleCamera(kStep, mouse);
    VX::Hooks::PlayerCarFixedStep(kStep);
    VX::Hooks::UpdateVehicleCamera(kStep, mouse);
    VX::Hooks::PlayerCarUpdate(kStep);
    VX::Hooks::UpdateCellSpace(kStep);
    VX::Hooks::CleanUpEntities();
    VX::Hooks::UpdateTriggers(kStep);
    // Applied after this frame's physics and car steps, so those steps feel the input from the
    // next frame on.
    GetPlayerInfo().ApplyControlInput(input);
    VX::Hooks::DeliverDueTelegrams();
    VX::Hooks::UpdateVehicleCamera(kStep, mouse);
    VX::Hooks::UpdateComboSystem();
    VX::Hooks::UpdateCurrentMission(kStep);
}
} // namespace story
