#pragma once
// The application's timing rules, kept apart from the engine objects so they
// can be checked with a manual clock: the mode-switch refusal, the fixed
// physics step and the hold of the mission loading.
#include "GameEngine/CooldownTimer.h"

#include <functional>

// A mode switch is refused until the rounded second of the previous one.
class ModeSwitchGate
{
public:
    // True when a switch may happen now (always before the first one).
    bool IsOpen(double nowSeconds) const;
    // Stores the switch second: now + 0.5 truncated to a whole second.
    void Record(double nowSeconds);
    int GetLastSwitchSecond() const { return m_lastSwitchSecond; }

private:
    bool m_switched = false;
    int m_lastSwitchSecond = 0;
};

// Fixed 1/30 s steps with an accumulator. A frame over 0.5 s is skipped,
// a frame over 1/15 s counts as 1/15 s, and a step runs only while the
// accumulator is strictly greater than the step, at most two a frame (the
// float sums could otherwise make room for a third now and then).
class FixedStepper
{
public:
    static constexpr float kSkipFrameTime = 0.5f;
    static constexpr float kMaxFrameTime = 1.0f / 15.0f;
    static constexpr int kMaxStepsPerFrame = 2;

    explicit FixedStepper(int updateRate = 30);

    // Runs the steps this frame owes; dt comes back clamped. False when the
    // frame was skipped (nothing ran, the accumulator untouched).
    bool Frame(float& dt, const std::function<void(float)>& step);

    float GetStep() const { return m_step; }
    float GetAccumulator() const { return m_accumulator; }

private:
    float m_step;
    float m_accumulator = 0.0f;
};

// The engine timer's seconds minus the stored time, clamped to [0, 999999].
double secondsSince(double storedSeconds);

// The hold after a mission load that started the timer: 5 - secondsSince
// (its ready time); <= 0 means no hold.
double MissionLoadHold(const CooldownTimer& timer);

// Restarts the timer with the hold and calls idle until it is ready; idle
// returning false ends the hold early (the window was closed).
void HoldMissionLoad(CooldownTimer& timer, double hold, const std::function<bool()>& idle);
