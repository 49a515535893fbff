#include "GameEngine/GameClock.h"

#include <OgreRoot.h>
#include <OgreTimer.h>

#include <chrono>

namespace VX
{
namespace
{
ClockFunction& InstalledClock()
{
    static ClockFunction clock;
    return clock;
}

double SteadySeconds()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count() * 0.001;
}
} // namespace

double NowSeconds()
{
    const ClockFunction& clock = InstalledClock();
    if (clock)
        return clock();
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        return static_cast<double>(root->getTimer()->getMilliseconds()) * 0.001;
    return SteadySeconds();
}

void SetClock(ClockFunction clock)
{
    InstalledClock() = std::move(clock);
}

void ManualClock::Install()
{
    SetClock([this] { return now; });
}
} // namespace VX
