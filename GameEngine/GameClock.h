#pragma once
// The game's one clock: the engine root's millisecond timer read as seconds.
// Cool-downs, delayed messages, mode switches and the loading hold all read
// it. Tests (and benchmarks) install their own clock so nothing waits.
#include <functional>

namespace VX
{
using ClockFunction = std::function<double()>;

// Engine timer milliseconds * 0.001; before the engine root exists, a steady
// process clock with the same resolution.
double NowSeconds();

// Replaces the clock; an empty function restores the engine timer.
void SetClock(ClockFunction clock);

// A manual clock for tests: SetClock([&]{ return clock.now; }).
struct ManualClock
{
    double now = 0.0;
    void Install();
    void Advance(double seconds) { now += seconds; }
};
} // namespace VX
