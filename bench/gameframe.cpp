// The real game frame: the installed game's own start-up (resources.cfg,
// plugins.cfg, the settings file), a busy mission loaded from its file, the
// HUD, clouds, the Bloom compositor and the vehicle camera following the car
// along a fixed drive from the safe house to a besieged hideout, at
// 1024 x 768. Only the start-up dialog is left out (the settings are
// written beforehand). One run is one "Shadow Type" (lighting programs are
// compiled for it); Bloom is switched on and off along the same drive.
//
//   bench_gameframe --shadow=None|Normal|Soft [--mission=16] [--frames=N]
//   bench_gameframe --fixed-step [--mission=16] [--frames=N]
//   --screenshots=DIR saves views along the drive (they cost their frames);
//   --drive=edge drives west along the safe house's road to the city's edge
//   and on, instead. VX_BENCH_TRACE=1 prints the car's way every 30 frames.
//
// The second form times the game's fixed step on the same loaded game, with
// the car standing at the besieged hideout's rescue point and its attackers
// coming for it: the physics step, the car's fixed step and the camera, then
// the game logic the frame runs after its steps (cell space with the zombies'
// behaviour, entity clean-up, triggers, delayed messages, the mission).
//
// Prints frames per second for Bloom off and on, the fps of an empty window
// of the same size, and where a frame's time goes: measured on frames that
// wait for the GL at each boundary (shadow textures, main pass, compositor
// passes, HUD), the rest being the CPU side (game update, culling, command
// building) and the buffer swap.
#include "GameEngine/Application/CVorlanxGame.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Save/ControlMapping.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/VXRoot.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/World/GameWorld.h"
#include "Platform/Physics/RigidBody.h"
#include "tests/common/Xvfb.h"

#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreCompositorChain.h>
#include <OgreLogManager.h>
#include <OgreRenderQueueListener.h>
#include <OgreRenderTargetListener.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreViewport.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class BenchGame : public Vorlanx
{
public:
    // The settings were written before the start: no dialog.
    bool configureRenderSystem() override { return getRoot()->restoreConfig(); }
};

// Waits for the GL at every boundary of a frame's parts and adds up their
// times. Off, it only counts nothing.
struct Probe : Ogre::RenderTargetListener, Ogre::RenderQueueListener
{
    bool on = false;
    double shadow = 0, scene = 0, hud = 0, window = 0, render = 0;
    int shadowUpdates = 0;
    double t0 = 0, sceneStart = 0, hudStart = 0, windowStart = 0, renderStart = -1;
    Ogre::RenderTarget* sceneTarget = nullptr;
    std::vector<Ogre::RenderTarget*> shadowTargets;
    std::vector<Ogre::RenderTarget*> bloomTargets; // the blur's small targets
    double blur = 0, blurStart = 0;
    Ogre::RenderTarget* windowTarget = nullptr;

    static double Finish()
    {
        glFinish();
        return Now();
    }
    bool IsShadow(Ogre::RenderTarget* t) const
    {
        for (auto* s : shadowTargets)
            if (s == t)
                return true;
        return false;
    }
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& e) override
    {
        if (!on)
            return;
        if (renderStart < 0)
            renderStart = Finish();
        if (IsShadow(e.source))
            t0 = Finish();
        else if (std::find(bloomTargets.begin(), bloomTargets.end(), e.source) != bloomTargets.end())
            blurStart = Finish();
        else if (e.source == sceneTarget)
            sceneStart = Finish();
        else if (e.source == windowTarget)
            windowStart = Finish();
    }
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& e) override
    {
        if (!on)
            return;
        if (IsShadow(e.source))
        {
            shadow += Finish() - t0;
            ++shadowUpdates;
        }
        else if (e.source == sceneTarget)
            scene += Finish() - sceneStart;
        else if (std::find(bloomTargets.begin(), bloomTargets.end(), e.source) != bloomTargets.end())
            blur += Finish() - blurStart;
        else if (e.source == windowTarget)
        {
            const double end = Finish();
            window += end - windowStart;
            render += end - renderStart;
            renderStart = -1;
        }
    }
    void renderQueueStarted(Ogre::uint8 queue, const Ogre::String&, bool&) override
    {
        if (on && queue == Ogre::RENDER_QUEUE_OVERLAY)
            hudStart = Finish();
    }
    void renderQueueEnded(Ogre::uint8 queue, const Ogre::String&, bool&) override
    {
        if (on && queue == Ogre::RENDER_QUEUE_OVERLAY)
            hud += Finish() - hudStart;
    }
};

void WriteSettings(const fs::path& folder, const std::string& shadow)
{
    fs::create_directories(folder);
    std::ofstream cfg(folder / "Vorlanx.cfg");
    cfg << "[General]\nAppDataSaveLocation=1\nBloom=On\nClouds=On\nShadow Type=" << shadow << "\n";
    std::ofstream ogre(folder / "Ogre.cfg");
    ogre << "Render System=OpenGL Rendering Subsystem\n\n[OpenGL Rendering Subsystem]\n"
            "Display Frequency=0 Hz\nFSAA=0\nFixed Pipeline Enabled=Yes\nFull Screen=No\n"
            "RTT Preferred Mode=FBO\nVSync=No\nVideo Mode=1024 x  768\nsRGB Gamma Conversion=No\n";
}

// The fixed drive: along the roads from the safe house towards the
// hideout, the keys a player would hold, decided from the car's pose.
struct Autopilot
{
    std::vector<Ogre::Vector2> route;
    size_t next = 0;

    PlayerControlInput Steer(CVehicle& car)
    {
        PlayerControlInput in;
        const Ogre::Vector3 p = car.GetPosition();
        while (next + 1 < route.size() && Ogre::Vector2(p.x, p.z).distance(route[next]) < 150)
            ++next;
        const Ogre::Vector2 to = route[next] - Ogre::Vector2(p.x, p.z);
        const Ogre::Vector3 ax = car.GetSceneNode()->_getDerivedOrientation().xAxis();
        const float cross = ax.x * to.y - ax.z * to.x; // > 0: the target lies to the right
        const float along = (ax.x * to.x + ax.z * to.y) / std::max(1.0f, to.length());
        const float speed = std::abs(car.GetForwardSpeed());
        const bool last = next + 1 == route.size();
        // Slow down for a corner, as a player would.
        const float wanted = last ? std::min(300.0f, to.length())
                             : along < 0.9f ? 150.0f
                             : to.length() < 1200 ? 200.0f
                                                 : 900.0f;
        in.key[kActionForward] = speed < wanted;
        in.key[kActionBackward] = speed > wanted + 60;
        // A target behind the car (cross about 0) needs a full turn too.
        if (std::abs(cross) / std::max(1.0f, to.length()) > 0.05f || along < 0)
            in.key[cross > 0 ? kActionRight : kActionLeft] = true;
        return in;
    }
};

int FixedStepBench(BenchGame& game, int steps)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    CVehicle* car = GetPlayerInfo().car;
    VX::Physics::Body* body = car->GetCarBody();
    const Ogre::Vector3 p = body->GetGlobalPosition();
    body->SetGlobalPosition(Ogre::Vector3(-1040, p.y, -6240));
    body->SetLinearVelocity(Ogre::Vector3::ZERO);
    body->WakeUp();
    // Let the zombies notice the car.
    for (int i = 0; i < 90; ++i)
        root->renderOneFrame(1.0f / 30.0f);
    const OIS::MouseState mouse;
    std::shared_ptr<VX::Physics::ContactModify> modify = game.getGame()->getContactModify();
    const float dt = 1.0f / 30.0f;
    std::vector<double> times;
    int zombies = 0, entities = 0;
    for (int i = 0; i < steps; ++i)
    {
        const double t = Now();
        VX::Hooks::SimulatePhysicsStep(dt);
        if (modify)
            modify->EndStep();
        VX::Hooks::UpdateVehicleCamera(dt, mouse);
        VX::Hooks::PlayerCarFixedStep(dt);
        VX::Hooks::UpdateVehicleCamera(dt, mouse);
        VX::Hooks::PlayerCarUpdate(dt);
        VX::Hooks::UpdateCellSpace(dt);
        VX::Hooks::CleanUpEntities();
        VX::Hooks::UpdateTriggers(dt);
        VX::Hooks::DeliverDueTelegrams();
        VX::Hooks::UpdateCurrentMission(dt);
        times.push_back((Now() - t) * 1000.0);
        if (CCellSpace* cells = gGameWorld ? gGameWorld->GetCellSpace() : nullptr)
        {
            zombies = std::max(zombies, cells->GetUpdatedZombieCount());
            entities = std::max(entities, cells->GetUpdatedCount());
        }
        // A frame now and then keeps the engine's own time moving, as in play.
        if (i % 30 == 29)
            root->renderOneFrame(0.0f);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("\nFixed step, %d steps: mean %.3f ms, median %.3f ms, 95th percentile %.3f ms, worst %.3f ms "
                "(up to %d zombies and %d entities updated)\n",
                steps, sum / steps, sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back(),
                zombies, entities);
    std::fflush(stdout);
    return 0;
}

struct Segment
{
    int frames = 0;
    double seconds = 0;
};
} // namespace

int main(int argc, char** argv)
{
    std::string shadow = "Normal";
    int mission = 16, frames = 1200;
    bool fixedStep = false;
    bool toTheEdge = false; // drive west out of the city instead
    std::string shots; // a folder: views of the drive are saved there
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a.rfind("--shadow=", 0) == 0)
            shadow = a.substr(9);
        else if (a.rfind("--mission=", 0) == 0)
            mission = std::atoi(a.c_str() + 10);
        else if (a.rfind("--frames=", 0) == 0)
            frames = std::atoi(a.c_str() + 9);
        else if (a.rfind("--screenshots=", 0) == 0)
            shots = a.substr(14);
        else if (a == "--drive=edge")
            toTheEdge = true;
        else if (a == "--fixed-step")
            fixedStep = true;
    }
    VX::Test::Xvfb xvfb;
    const fs::path home = fs::temp_directory_path() / ("vx_bench_gameframe_" + std::to_string(::getpid()));
    WriteSettings(home / "Vorlanx", shadow);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    if (::chdir(VX_INSTALL_BIN) != 0)
    {
        std::perror(VX_INSTALL_BIN);
        return 1;
    }

    std::array<Segment, 2> fps;        // bloom off, on
    std::array<Segment, 2> measured;   // the same with the GL waited for
    std::array<Probe, 2> parts;
    double emptyFps = 0;
    int triangles[2] = {0, 0};
    {
        BenchGame game;
        if (!game.setup())
            return 1;
        GetPlayerInfo().missionNumber = mission;
        game.LoadNextMission();
        if (fixedStep)
        {
            const int status = FixedStepBench(game, frames);
            fs::remove_all(home);
            std::_Exit(status);
        }
        Ogre::Root* root = Ogre::Root::getSingletonPtr();
        Ogre::RenderWindow* window = game.getRenderWindow();
        Ogre::SceneManager* sm = game.getGame()->getSceneManager();
        Ogre::Viewport* viewport = game.getGame()->getViewport();
        Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
        Ogre::CompositorInstance* bloom = compositors.getCompositorChain(viewport)->getCompositor("Bloom");
        if (!bloom)
        {
            std::fprintf(stderr, "no Bloom compositor on the game viewport\n");
            return 1;
        }

        Autopilot pilot;
        CVehicle* car = GetPlayerInfo().car;
        const Ogre::Vector3 start = car->GetPosition();
        // The mission's safe house stands on an east-west road; the hideout
        // of its first objective is reached up the road at x = 0.
        pilot.route = {{0, start.z}, {0, -6240}, {-1040, -6240}};
        if (toTheEdge)
            pilot.route = {{-8320, start.z}, {-12000, start.z}};

        // Settle the mission's tips and the camera first.
        for (int i = 0; i < 30; ++i)
            root->renderOneFrame(1.0f / 30.0f);

        for (int i = 0; i < 2; ++i)
        {
            window->addListener(&parts[i]);
            sm->addRenderQueueListener(&parts[i]);
            parts[i].windowTarget = window;
        }
        // Four states in turn along the drive, 30 frames each: bloom off and
        // on, each free-running and waited for.
        for (int f = 0; f < frames; ++f)
        {
            const int state = (f / 30) % 4;
            const int b = state % 2;
            const bool probed = state >= 2;
            if (f % 30 == 0)
            {
                bloom->setEnabled(b == 1);
                for (Probe& p : parts)
                    p.on = false;
                Probe& p = parts[b];
                p.on = probed;
                p.sceneTarget = b ? bloom->getRenderTarget("scene") : nullptr;
                if (p.sceneTarget)
                    p.sceneTarget->addListener(&p);
                p.bloomTargets.clear();
                if (b)
                    for (const char* name : {"rt0", "rt1"})
                        if (Ogre::RenderTarget* t = bloom->getRenderTarget(name))
                        {
                            p.bloomTargets.push_back(t);
                            t->addListener(&p);
                        }
                p.shadowTargets.clear();
                for (size_t s = 0; s < sm->getShadowTextureConfigList().size(); ++s)
                {
                    Ogre::RenderTarget* t = sm->getShadowTexture(s)->getBuffer()->getRenderTarget();
                    p.shadowTargets.push_back(t);
                    t->removeListener(&parts[0]);
                    t->removeListener(&parts[1]);
                    t->addListener(&p);
                }
            }
            // The first two frames after a switch are not counted: nor are
            // their parts.
            parts[b].on = probed && f % 30 >= 2;
            if (CVehicle* c = GetPlayerInfo().car)
            {
                GetPlayerInfo().ApplyControlInput(pilot.Steer(*c));
                if (std::getenv("VX_BENCH_TRACE") && f % 30 == 0)
                    std::fprintf(stderr, "frame %d at (%.0f, %.0f) speed %.1f\n", f, c->GetPosition().x,
                                 c->GetPosition().z, c->GetForwardSpeed());
            }
            const double t = Now();
            root->renderOneFrame(1.0f / 30.0f);
            const double dt = Now() - t;
            // Views along the drive, Bloom on, for the eye (not timed).
            if (!shots.empty() && f % 120 == 45)
            {
                fs::create_directories(shots);
                char name[64];
                std::snprintf(name, sizeof name, "/gameframe_%s_%04d.png", shadow.c_str(), f);
                window->writeContentsToFile(shots + name);
            }
            if (f % 30 < 2)
                continue; // the switch itself
            Segment& s = probed ? measured[b] : fps[b];
            ++s.frames;
            s.seconds += dt;
            if (!probed)
                triangles[b] = int(window->getStatistics().triangleCount);
        }
        const Ogre::Vector3 end = GetPlayerInfo().car ? GetPlayerInfo().car->GetPosition() : start;
        std::printf("drive: %d frames from (%.0f, %.0f) to (%.0f, %.0f)\n", frames, start.x, start.z, end.x, end.z);

        // The machine's ceiling: the same window with nothing in it.
        Ogre::SceneManager* empty = root->createSceneManager();
        Ogre::Camera* camera = empty->createCamera("BenchEmpty");
        empty->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        window->removeAllListeners();
        window->removeAllViewports();
        window->addViewport(camera);
        for (int i = 0; i < 10; ++i)
            window->update();
        const double t = Now();
        const int n = 200;
        for (int i = 0; i < n; ++i)
            window->update();
        emptyFps = n / (Now() - t);
        std::fflush(stdout);
        // The game's teardown expects its own viewport; what matters was
        // measured.
        std::_Exit([&] {
            std::printf("\nShadow Type %s, 1024 x 768, mission %d\n", shadow.c_str(), mission);
            for (int b = 0; b < 2; ++b)
            {
                const Segment& s = fps[b];
                const Segment& m = measured[b];
                const Probe& p = parts[b];
                const double frame = m.seconds / m.frames * 1000.0;
                auto ms = [&](double total) { return total / m.frames * 1000.0; };
                const double shadowMs = ms(p.shadow), hudMs = ms(p.hud), renderMs = ms(p.render);
                const double mainMs = b ? ms(p.scene) - shadowMs : ms(p.window) - shadowMs - hudMs;
                const double compMs = b ? renderMs - ms(p.scene) - hudMs : 0.0;
                const double cpuMs = frame - renderMs;
                std::printf("Bloom %-3s: %5.1f fps (%d frames, %d triangles)\n", b ? "On" : "Off",
                            s.frames / s.seconds, s.frames, triangles[b]);
                std::printf("  frame %.1f ms waited for: shadow textures %.1f (%.1f a frame), main pass %.1f, compositor %.1f, "
                            "HUD %.1f, CPU side (game update, culling, swap) %.1f; of the compositor, bright pass and blur %.1f\n",
                            frame, shadowMs, double(p.shadowUpdates) / m.frames, mainMs, compMs, hudMs, cpuMs, ms(p.blur));
            }
            std::printf("Empty window: %.1f fps\n", emptyFps);
            std::fflush(stdout);
            fs::remove_all(home);
            return 0;
        }());
    }
}
