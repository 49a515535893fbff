#pragma once
// The player's controls turned into car-controller calls, one frame at a
// time. Direction 0 is forward or right, 1 backward or left. Several active
// inputs each make their call in turn, so the last one wins, which lets a
// joypad override a held key.
#include <array>

// One frame of input: keyboard actions 0 handbrake, 1 forward, 2 backward,
// 3 left, 4 right, 5 fire, and the joypad bindings of the same names with
// their analogue values.
struct PlayerControlInput
{
    std::array<bool, 6> key{};
    std::array<bool, 6> pad{};
    std::array<float, 6> padValue{};
};

enum PlayerAction
{
    kActionHandbrake = 0,
    kActionForward = 1,
    kActionBackward = 2,
    kActionLeft = 3,
    kActionRight = 4,
    kActionFire = 5,
};

enum class FireOutcome
{
    Fire,     // the arsenal fires its current weapon
    StopFire, // weapon loop sound off, turbo off
};

template <class Controller>
FireOutcome MapPlayerControls(const PlayerControlInput& in, bool held, Controller& c)
{
    if (held)
    {
        c.SetHandbrake(1.0f);
        c.SetThrottle(0, 0.0f);
        c.SetSteering(0, 0.0f);
        return FireOutcome::StopFire;
    }
    c.SetHandbrake(in.key[kActionHandbrake] || in.pad[kActionHandbrake] ? 1.0f : 0.0f);

    bool any = false;
    auto axis = [&](int action, int direction, auto set) {
        if (in.key[action])
        {
            set(direction, 1.0f);
            any = true;
        }
    };
    auto padAxis = [&](int action, int direction, auto set) {
        if (in.pad[action])
        {
            set(direction, in.padValue[action]);
            any = true;
        }
    };
    auto throttle = [&](int d, float v) { c.SetThrottle(d, v); };
    auto steering = [&](int d, float v) { c.SetSteering(d, v); };

    axis(kActionForward, 0, throttle);
    axis(kActionBackward, 1, throttle);
    padAxis(kActionForward, 0, throttle);
    padAxis(kActionBackward, 1, throttle);
    if (!any)
        c.SetThrottle(0, 0.0f);

    any = false;
    axis(kActionLeft, 1, steering);
    axis(kActionRight, 0, steering);
    padAxis(kActionLeft, 1, steering);
    padAxis(kActionRight, 0, steering);
    if (!any)
        c.SetSteering(0, 0.0f);

    return in.key[kActionFire] || in.pad[kActionFire] ? FireOutcome::Fire : FireOutcome::StopFire;
}
