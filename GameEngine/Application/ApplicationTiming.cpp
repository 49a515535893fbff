/*
 * Decides from plain time values whether a mode may switch, how many physics steps a frame runs
 * and how long a load is held. The gate and the stepper keep state between calls, while the hold
 * is computed first and then waited out.
 */
#include "GameEngine/Application/ApplicationTiming.h"

#include <algorithm>

bool ModeSwitchGate::IsOpen(double nowSeconds) const
{
    return !m_switched || !(static_cast<float>(m_lastSwitchSecond) > static_cast<float>(nowSeconds));
}

void ModeSwitchGate::Record(double nowSeconds)
{
    m_switched = true;
    // Rounding makes the refusal short: a switch at 10.6 stores 11 and blocks until 11.0, while
    // one at 10.4 stores 10 and blocks nothing.
    m_lastSwitchSecond = static_cast<int>(nowSeconds + 0.5);
}

FixedStepper::FixedStepper(int updateRate) : m_step(1.0f / static_cast<float>(updateRate)) {}

bool FixedStepper::Frame(float& dt, const std::function<void(float)>& step)
{
    if (dt > kSkipFrameTime)
        return false;
    if (dt > kMaxFrameTime)
        dt = kMaxFrameTime;
    m_accumulator += dt;
    for (int n = 0; n < kMaxStepsPerFrame && m_accumulator > m_step; ++n)
    {
        step(m_step);
        m_accumulator -= m_step;
    }
    return true;
}

double secondsSince(double storedSeconds)
{
    return std::clamp(VX::NowSeconds() - storedSeconds, 0.0, 999999.0);
}

double MissionLoadHold(const CooldownTimer& timer)
{
    return 5.0 - secondsSince(timer.GetReadyTime());
}

void HoldMissionLoad(CooldownTimer& timer, double hold, const std::function<bool()>& idle)
{
    if (hold <= 0.0)
        return;
    timer.Start(static_cast<float>(hold));
    while (!timer.IsReady())
        if (!idle())
            return;
}
