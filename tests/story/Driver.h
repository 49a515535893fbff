#pragma once
// A player at the wheel. Each frame it looks at what a player sees (the car,
// the zombies around it, the objectives the HUD's markers point to) and
// answers with that frame's controls: throttle, brake or reverse, steering,
// handbrake and fire. It plans routes on the road grid, follows them with a
// steering and speed controller, backs out when stuck, clears the zombies
// round a rescue point, waits for the survivors and brings them home.
#include "RoadGrid.h"

#include "GameEngine/Save/ControlMapping.h"

#include <OgreVector.h>

#include <string>
#include <vector>

namespace story
{
struct SeenZombie
{
    Ogre::Vector2 position;
    int type = 0;
};

struct SeenRescuePoint
{
    Ogre::Vector2 position;
    float radius = 260;
    int waiting = 0;     // survivors still in the hideout
    bool open = false;   // the arrow shows: no zombie near
    bool standing = false; // the hideout still stands
    float health = 0;      // seconds of siege it has left (its marker's bar)
};

// What the player sees this frame.
struct Sight
{
    double now = 0;
    Ogre::Vector2 car, heading; // heading: unit vector on the ground
    float speed = 0;            // along the heading
    float health = 0, maxHealth = 1;
    int passengers = 0, seats = 0;
    bool held = false;
    std::vector<SeenZombie> zombies; // near the car
    std::vector<Ogre::Vector2> barricades; // the mission's road blocks
    std::vector<Ogre::Vector2> repairs;    // repair pickups on show
    // Pickups of a weapon other than the one mounted: taking one swaps the
    // mounted weapon for a few rounds of the other.
    std::vector<Ogre::Vector2> otherWeapons;
    std::vector<SeenRescuePoint> rescues;
    bool safeHouseOpen = false;
    Ogre::Vector2 safeHouse, safeHouseHalf; // centre and half size of its ring
    bool hasFinish = false;
    Ogre::Vector2 finish, finishHalf;
};

class Driver
{
public:
    explicit Driver(const RoadGrid& grid) : grid(grid) {}

    PlayerControlInput Decide(const Sight& s);
    // What the driver is doing, for the log.
    const std::string& Doing() const { return doing; }

private:
    enum class Goal
    {
        None,
        Rescue,
        SafeHouse,
        Finish,
        Hunt
    };
    // Follows the route to its end; stop: come to rest at the end.
    void FollowRoute(const Sight& s, bool stop, PlayerControlInput& in);
    void Hunt(const Sight& s, const Ogre::Vector2& zombie, PlayerControlInput& in);
    void DriveAt(const Sight& s, const Ogre::Vector2& target, float speed, PlayerControlInput& in);
    void SetSpeed(const Sight& s, float wanted, PlayerControlInput& in);
    void Steer(const Sight& s, const Ogre::Vector2& target, PlayerControlInput& in);
    void Plan(const Sight& s, const Ogre::Vector2& to);
    bool Unstick(const Sight& s, PlayerControlInput& in);
    bool TurnAround(const Sight& s, const Ogre::Vector2& target, PlayerControlInput& in);
    void FireAtZombiesAhead(const Sight& s, PlayerControlInput& in);
    const SeenZombie* NearestZombieTo(const Sight& s, const Ogre::Vector2& p, float range) const;
    // The order of the hideouts still to empty that brings everybody home
    // soonest without a hideout falling first; its first step.
    void PlanRound(const Sight& s);
    float RoadDistance(const Ogre::Vector2& a, const Ogre::Vector2& b, const Sight& s) const;

    const RoadGrid& grid;
    std::vector<Ogre::Vector2> route;
    size_t leg = 0; // index of the route point being driven to
    Ogre::Vector2 routeTarget{1e9f, 1e9f};
    double replanAt = 0;
    // Stuck detection and the way out.
    double escapeUntil = -1, lastProgressAt = 0;
    bool escapeForward = false;
    float escapeSteer = 0;
    int escapes = 0;
    bool turning = false, turnBackwards = false, turnedThisFrame = false;
    double turnPhaseAt = 0, turnProgressAt = 0, phaseProgressAt = 0;
    Ogre::Vector2 turnPoint{0, 0};
    bool retreating = false;
    double retreatFrom = 0, noRunUpUntil = 0;
    Ogre::Vector2 lastRescue{1e9f, 1e9f};
    // The round planned: the hideout to go to next (or home first).
    double roundAt = -1;
    int roundPassengers = -1, roundOpen = -1;
    bool roundHome = false;
    Ogre::Vector2 roundNext{1e9f, 1e9f};
    Ogre::Vector2 progressPoint{0, 0};
    Ogre::Vector2 dodged{1e9f, 1e9f}; // the pickup being driven round
    float dodgeSide = 1;
    const Ogre::Vector2* fireZone = nullptr; // the rescue point being cleared, this frame
    std::string doing;
};
} // namespace story
