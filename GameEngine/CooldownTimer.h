#pragma once
#include "GameEngine/GameClock.h"

// A ready time in seconds on the engine timer and an interval.
class CooldownTimer
{
public:
    CooldownTimer() = default;
    explicit CooldownTimer(float interval) { Start(interval); }

    void Start(float interval)
    {
        m_interval = interval;
        m_readyTime = VX::NowSeconds() + interval;
    }
    void Restart() { Start(m_interval); }
    bool IsReady() const { return m_readyTime <= VX::NowSeconds(); }

    double GetReadyTime() const { return m_readyTime; }
    float GetInterval() const { return m_interval; }

private:
    double m_readyTime = 0.0;
    float m_interval = 0.0f;
};
