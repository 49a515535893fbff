// The order of a game frame in the running game: the frame listener's calls
// into the subsystems are recorded on their way (the linker routes each
// through a recorder that passes it on), so every call still does its work.
#include "game_start.h"

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include <string>
#include <vector>

namespace
{
bool gRecording = false;
std::vector<std::string> gCalls;
void Note(const char* name)
{
    if (gRecording)
        gCalls.push_back(name);
}
} // namespace

// The recorders: __wrap_<symbol> stands in for the symbol, __real_<symbol>
// is the game's own function (see the link options in tests/CMakeLists.txt).
#define VX_RECORD(symbol, name, params, args)                                                                     \
    extern "C" void __real_##symbol params;                                                                       \
    extern "C" void __wrap_##symbol params                                                                        \
    {                                                                                                             \
        Note(name);                                                                                               \
        __real_##symbol args;                                                                                     \
    }
VX_RECORD(_ZN2VX5Hooks19SimulatePhysicsStepEf, "physics step", (float step), (step))
VX_RECORD(_ZN2VX5Hooks18PlayerCarFixedStepEf, "car fixed step", (float step), (step))
VX_RECORD(_ZN2VX5Hooks19UpdateVehicleCameraEfRKN3OIS10MouseStateE, "camera", (float dt, const OIS::MouseState& m),
          (dt, m))
VX_RECORD(_ZN2VX5Hooks15PlayerCarUpdateEf, "car update", (float dt), (dt))
VX_RECORD(_ZN2VX5Hooks15UpdateCellSpaceEf, "cell space", (float dt), (dt))
VX_RECORD(_ZN2VX5Hooks15CleanUpEntitiesEv, "clean-up", (), ())
VX_RECORD(_ZN2VX5Hooks14UpdateTriggersEf, "triggers", (float dt), (dt))
VX_RECORD(_ZN2VX5Hooks22UpdateControlsKeyboardEPN3OIS8KeyboardEPNS1_5MouseE, "controls",
          (OIS::Keyboard * k, OIS::Mouse* m), (k, m))
VX_RECORD(_ZN2VX5Hooks19ApplyPlayerControlsEv, "player input", (), ())
VX_RECORD(_ZN2VX5Hooks19DeliverDueTelegramsEv, "delayed messages", (), ())
VX_RECORD(_ZN2VX5Hooks17UpdateAudioSystemEfb, "audio", (float dt, bool inGame), (dt, inGame))
VX_RECORD(_ZN2VX5Hooks9UpdateHudEf, "hud", (float dt), (dt))
VX_RECORD(_ZN2VX5Hooks17UpdateComboSystemEv, "combo", (), ())
VX_RECORD(_ZN2VX5Hooks20UpdateCurrentMissionEf, "mission", (float dt), (dt))
#undef VX_RECORD

namespace
{
using VX::Test::GameStart;

std::vector<std::string> Steps(int n)
{
    std::vector<std::string> calls;
    for (int i = 0; i < n; ++i)
        calls.insert(calls.end(), {"physics step", "camera", "car fixed step", "camera"});
    return calls;
}

std::vector<std::string> GameFrame(int steps)
{
    std::vector<std::string> calls = Steps(steps);
    calls.insert(calls.end(), {"car update", "cell space", "clean-up", "triggers", "controls", "player input",
                               "delayed messages", "camera", "audio", "hud", "combo", "mission"});
    return calls;
}

class FrameOrder : public GameStart
{
protected:
    std::vector<std::string> Recorded(float dt)
    {
        gCalls.clear();
        gRecording = true;
        Frame(dt);
        gRecording = false;
        return gCalls;
    }
};

// After frames of 1/30 s the accumulator holds a part step: the next such
// frame runs one step; a longer frame runs two, never more.
TEST_F(FrameOrder, AGameFrameRunsItsStepsThenTheGameLogicInOrder)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    Run(1.0f);
    const struct
    {
        const char* what;
        float dt;
        std::vector<std::string> calls;
    } cases[] = {
        {"a frame of 1/30 s", 1.0f / 30, GameFrame(1)},
        {"a long frame: two steps at most", 0.3f, GameFrame(2)},
        {"a stall over 0.5 s: nothing at all", 0.6f, {}},
        {"the next long frame: still two", 0.3f, GameFrame(2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Recorded(c.dt), c.calls) << c.what;
}
} // namespace
