#include "Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace story
{
namespace
{
constexpr float kTopSpeed = 1200;  // never the limit: turns and stops are
constexpr float kBraking = 220;    // units/s², what the brakes give without skidding
constexpr float kCornerSpeed = 230; // through a right-angle turn

constexpr float kLongCornerSpeed = 150;

// A bus: many seats, a long body and a wide turn.
bool LongCar(const Sight& s) { return s.seats > 5; }

float Cross(const Ogre::Vector2& a, const Ogre::Vector2& b) { return a.x * b.y - a.y * b.x; }

// Angle in radians between two directions.
float TurnAngle(const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    const float la = a.length(), lb = b.length();
    if (la < 1e-3f || lb < 1e-3f)
        return 0;
    return std::acos(std::clamp(a.dotProduct(b) / (la * lb), -1.0f, 1.0f));
}

void Pad(PlayerControlInput& in, int action, float value)
{
    in.pad[action] = value > 0;
    in.padValue[action] = std::clamp(value, 0.0f, 1.0f);
}

bool Inside(const Ogre::Vector2& p, const Ogre::Vector2& centre, const Ogre::Vector2& half, float margin)
{
    return std::abs(p.x - centre.x) < half.x - margin && std::abs(p.y - centre.y) < half.y - margin;
}
} // namespace

const SeenZombie* Driver::NearestZombieTo(const Sight& s, const Ogre::Vector2& p, float range) const
{
    const SeenZombie* best = nullptr;
    float bestD = range;
    for (const SeenZombie& z : s.zombies)
    {
        const float d = z.position.distance(p);
        if (d < bestD)
            bestD = d, best = &z;
    }
    return best;
}

float Driver::RoadDistance(const Ogre::Vector2& a, const Ogre::Vector2& b, const Sight& s) const
{
    const std::vector<Ogre::Vector2> way = grid.Route(a, b, {}, s.barricades);
    float d = 0;
    Ogre::Vector2 p = a;
    for (const Ogre::Vector2& q : way)
        d += p.distance(q), p = q;
    return d;
}

void Driver::PlanRound(const Sight& s)
{
    std::vector<const SeenRescuePoint*> houses;
    for (const SeenRescuePoint& r : s.rescues)
        if (r.waiting > 0 && r.standing)
            houses.push_back(&r);
    int open = 0;
    for (const SeenRescuePoint* r : houses)
        open += r->waiting;
    // Once a second is enough, and at once when somebody gets in or out or
    // a hideout is emptied or falls.
    if (s.now < roundAt + 1.0 && s.passengers == roundPassengers && open == roundOpen)
        return;
    roundAt = s.now;
    roundPassengers = s.passengers;
    roundOpen = open;
    roundHome = false;
    roundNext = Ogre::Vector2(1e9f, 1e9f);
    if (houses.empty() || houses.size() > 7)
        return;
    // Road lengths between the car (0), the safe house (1) and the hideouts.
    const size_t n = houses.size() + 2;
    std::vector<Ogre::Vector2> at = {s.car, s.safeHouse};
    for (const SeenRescuePoint* r : houses)
        at.push_back(r->position);
    std::vector<float> d(n * n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            d[i * n + j] = d[j * n + i] = RoadDistance(at[i], at[j], s);
    // What the driver manages, door to door, and what a stop costs.
    const float speed = 140, board = 15, unload = 10, hold = 2000;
    std::vector<int> order(houses.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = int(k) + 2;
    float bestCost = 1e30f;
    do
    {
        int pos = 0, free = s.seats - s.passengers, aboard = s.passengers;
        float t = 0, late = 0;
        int lost = 0;
        bool homeFirst = false;
        int first = -1;
        for (size_t k = 0; k < order.size(); ++k)
        {
            const int h = order[k];
            const int waiting = houses[size_t(h - 2)]->waiting;
            if (free < waiting && aboard > 0)
            {
                t += d[size_t(pos) * n + 1] / speed + unload;
                pos = 1, free = s.seats, aboard = 0;
                homeFirst = homeFirst || first < 0;
            }
            // A hideout stops losing health once the car is near it; one
            // that falls before the car gets there is given up.
            const float arrive = t + d[size_t(pos) * n + size_t(h)] / speed;
            const float nearAt = std::max(0.0f, arrive - hold / speed);
            if (nearAt > houses[size_t(h - 2)]->health)
            {
                lost += waiting;
                continue;
            }
            late += std::max(0.0f, nearAt + 30 - houses[size_t(h - 2)]->health);
            t = arrive + board;
            int take = std::min(waiting, free);
            free -= take, aboard += take;
            // More than the car holds: home and back for the rest.
            for (int left = waiting - take; left > 0; left -= take)
            {
                t += 2 * d[size_t(h) * n + 1] / speed + unload + board;
                take = std::min(left, s.seats);
                free = s.seats - take, aboard = take;
            }
            pos = h;
            if (first < 0)
                first = h;
        }
        t += d[size_t(pos) * n + 1] / speed;
        const float cost = lost * 10000.0f + late * 100 + t;
        if (cost < bestCost && first >= 0)
        {
            bestCost = cost;
            roundHome = homeFirst;
            roundNext = houses[size_t(first - 2)]->position;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    // Every one too far gone: the nearest, in case it holds out.
    if (bestCost >= 1e30f)
        for (const SeenRescuePoint* r : houses)
            if (r->position.distance(s.car) < roundNext.distance(s.car))
                roundNext = r->position;
}

void Driver::Plan(const Sight& s, const Ogre::Vector2& to)
{
    const bool sameTarget = routeTarget.distance(to) < 1 && !route.empty();
    if (sameTarget && s.now < replanAt)
        return;
    // What the car sees changes the way: look again now and then.
    replanAt = s.now + 2.0;
    std::vector<Ogre::Vector2> crowd;
    for (const SeenZombie& z : s.zombies)
        crowd.push_back(z.position);
    std::vector<Ogre::Vector2> fresh = grid.Route(s.car, to, crowd, s.barricades, s.heading);
    // The first point is only where the car joins the road: from on the
    // road itself, drive for the next one.
    const size_t first = fresh.size() > 1 && s.car.distance(fresh[0]) < grid.RoadWidth() ? 1 : 0;
    if (sameTarget)
    {
        // Keep the way being driven unless the new one is clearly better:
        // two ways of about the same length must not take turns.
        const std::vector<Ogre::Vector2> ahead(route.begin() + long(std::min(leg, route.size() - 1)), route.end());
        const std::vector<Ogre::Vector2> other(fresh.begin() + long(first), fresh.end());
        if (grid.Cost(other, s.car, s.heading, crowd, s.barricades)
            > 0.8f * grid.Cost(ahead, s.car, s.heading, crowd, s.barricades))
            return;
    }
    routeTarget = to;
    route = fresh;
    leg = first;
}

void Driver::SetSpeed(const Sight& s, float wanted, PlayerControlInput& in)
{
    const float err = wanted - s.speed;
    if (wanted <= 1 && std::abs(s.speed) < 25)
    {
        Pad(in, kActionHandbrake, 1);
        return;
    }
    if (err > 0)
        Pad(in, kActionForward, std::clamp(err / 60.0f, 0.25f, 1.0f));
    else if (err < -25)
        Pad(in, kActionBackward, 1); // brakes while rolling forward
}

void Driver::Steer(const Sight& s, const Ogre::Vector2& aim, PlayerControlInput& in)
{
    // Round a pickup of another weapon lying ahead on the car's line, on
    // the side chosen when it came in sight.
    Ogre::Vector2 target = aim;
    bool dodging = false;
    if (s.speed > 0)
        for (const Ogre::Vector2& p : s.otherWeapons)
        {
            const Ogre::Vector2 rel = p - s.car;
            const float along = rel.dotProduct(s.heading), side = Cross(s.heading, rel);
            if (along > 80 && along < std::max(600.0f, s.speed * 2.0f) && std::abs(side) < 200)
            {
                if (dodged.distance(p) > 1)
                    dodged = p, dodgeSide = side >= 0 ? -1.0f : 1.0f;
                const Ogre::Vector2 across(-s.heading.y, s.heading.x); // the side Cross counts positive
                target = p + across * (230.0f * dodgeSide);
                dodging = true;
            }
        }
    if (!dodging)
        dodged = Ogre::Vector2(1e9f, 1e9f);
    Ogre::Vector2 to = target - s.car;
    if (to.length() < 1)
        return;
    to.normalise();
    float angle = TurnAngle(s.heading, to);
    // Reversing steers the other way round.
    const float sign = Cross(s.heading, to) > 0 ? 1.0f : -1.0f;
    float amount = std::clamp(angle * 2.2f, 0.0f, 1.0f);
    if (s.speed < -5)
        amount = -amount;
    if (sign * amount > 0)
        Pad(in, kActionRight, std::abs(amount));
    else if (sign * amount < 0)
        Pad(in, kActionLeft, std::abs(amount));
}

void Driver::DriveAt(const Sight& s, const Ogre::Vector2& target, float speed, PlayerControlInput& in)
{
    Ogre::Vector2 to = target - s.car;
    const float angle = TurnAngle(s.heading, to);
    // A target behind the car: turn slowly rather than skid round.
    float wanted = speed;
    if (angle > 1.2f)
        wanted = std::min(wanted, 160.0f);
    if (TurnAround(s, target, in))
        return;
    Steer(s, target, in);
    SetSpeed(s, wanted, in);
}

void Driver::Hunt(const Sight& s, const Ogre::Vector2& zombie, PlayerControlInput& in)
{
    // Run it over at speed: lined up, charge; too close to line up, drive
    // off to get a run-up; far enough, turn onto it.
    const Ogre::Vector2 to = zombie - s.car;
    const float d = to.length(), angle = TurnAngle(s.heading, to);
    // Behind a block's buildings: by the roads, not into a wall.
    if (!retreating)
    {
        if (!grid.Passable(s.car, zombie))
        {
            doing += " (on the way)";
            Plan(s, zombie);
            FollowRoute(s, false, in);
            return;
        }
    }
    if (retreating && d > 750)
        retreating = false;
    // A run-up that gets nowhere (a narrow street, props, a crowd): give it
    // up for a while and turn onto the zombie where the car stands.
    if (retreating && s.now - retreatFrom > 4.0)
    {
        retreating = false;
        noRunUpUntil = s.now + 5.0;
    }
    if (!retreating && d < 380 && angle > 0.45f && s.now >= noRunUpUntil)
    {
        retreating = true;
        retreatFrom = s.now;
    }
    if (retreating)
    {
        doing += " (run-up)";
        // Along the road, the way that takes the car furthest from it.
        const Ogre::Vector2 base = grid.NearestRoadPoint(s.car);
        Ogre::Vector2 away = base;
        float far = -1;
        for (const Ogre::Vector2& step : {Ogre::Vector2(800, 0), Ogre::Vector2(-800, 0), Ogre::Vector2(0, 800),
                                          Ogre::Vector2(0, -800)})
        {
            const Ogre::Vector2 p = grid.NearestRoadPoint(base + step);
            // Turning round costs: prefer what lies ahead.
            const float score = p.distance(zombie) + ((p - s.car).dotProduct(s.heading) > 0 ? 300.0f : 0.0f);
            if (p.distance(base) > 400 && score > far)
                far = score, away = p;
        }
        DriveAt(s, away, 320, in);
        return;
    }
    if (angle < 0.35f)
    {
        doing += " (charging)";
        Steer(s, zombie, in);
        SetSpeed(s, kTopSpeed, in);
        return;
    }
    DriveAt(s, zombie, 220, in);
}

void Driver::FollowRoute(const Sight& s, bool stop, PlayerControlInput& in)
{
    if (route.empty())
        return;
    // Leg advance: close to its point, or past it along the leg.
    while (leg + 1 < route.size())
    {
        const Ogre::Vector2 from = leg > 0 ? route[leg - 1] : s.car;
        const Ogre::Vector2 dir = route[leg] - from;
        const bool passed = dir.length() > 1 && (s.car - route[leg]).dotProduct(dir) > 0;
        if (s.car.distance(route[leg]) < 90 || passed)
            ++leg;
        else
            break;
    }
    // Look ahead along the route from the car's place on its leg.
    const float lookAhead = std::clamp(std::abs(s.speed) * 0.55f, 140.0f, 420.0f);
    Ogre::Vector2 p = s.car;
    if (leg > 0)
    {
        const Ogre::Vector2 a = route[leg - 1], b = route[leg];
        const Ogre::Vector2 ab = b - a;
        const float t = ab.squaredLength() > 1 ? std::clamp((s.car - a).dotProduct(ab) / ab.squaredLength(), 0.0f, 1.0f)
                                               : 1.0f;
        p = a + ab * t;
    }
    float left = lookAhead;
    Ogre::Vector2 target = route.back();
    for (size_t k = leg; k < route.size(); ++k)
    {
        const float d = p.distance(route[k]);
        if (d >= left)
        {
            target = p + (route[k] - p) * (left / d);
            break;
        }
        left -= d;
        p = route[k];
    }
    // Into a crossing where the route turns: aim at its middle, not across
    // the corner of the block (its pavement has lamp posts on the corner).
    if (leg > 0 && leg + 1 < route.size())
    {
        const float turn = TurnAngle(route[leg] - route[leg - 1], route[leg + 1] - route[leg]);
        const float d = s.car.distance(route[leg]);
        // A long car swings its tail wide: into the middle before turning.
        if (turn > 0.5f && d < 420 && d > (LongCar(s) ? 30 : 110))
            target = route[leg];
    }
    // Speed: slow enough for the next turn and, stopping, for the end.
    float wanted = kTopSpeed;
    float along = s.car.distance(route[leg]);
    for (size_t k = leg; k + 1 < route.size(); ++k)
    {
        const Ogre::Vector2 inDir = route[k] - (k > 0 ? route[k - 1] : s.car);
        const Ogre::Vector2 outDir = route[k + 1] - route[k];
        const float turn = TurnAngle(inDir, outDir);
        const float cornerSpeed = LongCar(s) ? kLongCornerSpeed : kCornerSpeed;
        const float corner = turn < 0.15f ? kTopSpeed : std::max(cornerSpeed * (1.6f - turn / 1.5708f * 0.6f), 150.0f);
        wanted = std::min(wanted, std::sqrt(corner * corner + 2 * kBraking * along));
        along += route[k].distance(route[k + 1]);
        if (along > 3000)
            break;
    }
    if (stop)
    {
        float remaining = s.car.distance(route[leg]);
        for (size_t k = leg; k + 1 < route.size(); ++k)
            remaining += route[k].distance(route[k + 1]);
        // A trigger takes the car as soon as it is in, and the car then
        // slides on its handbrake: arrive slowly enough to stop inside.
        wanted = std::min(wanted, std::sqrt(2 * kBraking * std::max(0.0f, remaining - 320)) + 70);
        if (remaining < 40)
            wanted = 0;
    }
    // A sharp bend right in front: no faster than the turn allows.
    if (TurnAngle(s.heading, target - s.car) > 0.9f)
        wanted = std::min(wanted, 170.0f);
    if (std::getenv("VX_STORY_TRACE"))
        std::printf("  leg %zu/%zu (%.0f %.0f) target (%.0f %.0f) wanted %.0f angle %.2f\n", leg, route.size(),
                    route[leg].x, route[leg].y, target.x, target.y, wanted, TurnAngle(s.heading, target - s.car));
    if (TurnAround(s, route[std::min(leg + (s.car.distance(route[leg]) < 300 ? 1 : 0), route.size() - 1)], in))
        return;
    Steer(s, target, in);
    SetSpeed(s, wanted, in);
}

bool Driver::TurnAround(const Sight& s, const Ogre::Vector2& target, PlayerControlInput& in)
{
    // The way on lies behind: turn on full lock forwards, and where that
    // runs out of road (or into something), back up on the opposite lock,
    // as a driver does in a narrow street.
    const float angle = TurnAngle(s.heading, target - s.car);
    if (!turning && angle > 1.6f)
    {
        turning = true;
        turnBackwards = false;
        turnPhaseAt = s.now;
        turnProgressAt = s.now;
        turnPoint = s.car;
    }
    if (turning && angle < 0.7f)
        turning = false;
    if (!turning)
        return false;
    // Hemmed in (zombies or a prop pressing on the car): full power, one
    // way then the other, to break free.
    if (s.car.distance(turnPoint) > 25)
    {
        turnPoint = s.car;
        turnProgressAt = s.now;
        phaseProgressAt = s.now;
    }
    const double stuckFor = s.now - turnProgressAt;
    if (stuckFor > 4.0)
    {
        if (stuckFor > 8.0)
            turnProgressAt = s.now;
        turnedThisFrame = true;
        doing += " (breaking free)";
        const bool forward = stuckFor < 6.0;
        Pad(in, forward ? kActionForward : kActionBackward, 1);
        Pad(in, (int(s.now / 2) % 2) ? kActionLeft : kActionRight, forward ? 0.3f : 0.6f);
        return true;
    }
    const double phase = s.now - turnPhaseAt;
    if ((phase > (turnBackwards ? 2.2 : 3.5)) || (phase > 1.2 && s.now - phaseProgressAt > 1.0))
    {
        turnBackwards = !turnBackwards;
        turnPhaseAt = s.now;
        phaseProgressAt = s.now;
    }
    turnedThisFrame = true;
    doing += turnBackwards ? " (turning round, backing)" : " (turning round)";
    const bool targetRight = Cross(s.heading, target - s.car) > 0;
    if (turnBackwards)
    {
        if (s.speed > 30)
            Pad(in, kActionBackward, 1); // stop first
        else
        {
            Pad(in, kActionBackward, 0.8f);
            Pad(in, targetRight ? kActionLeft : kActionRight, 1);
        }
        return true;
    }
    Pad(in, targetRight ? kActionRight : kActionLeft, 1);
    SetSpeed(s, 120, in);
    return true;
}

bool Driver::Unstick(const Sight& s, PlayerControlInput& in)
{
    if (s.now < escapeUntil)
    {
        in = PlayerControlInput();
        Pad(in, escapeForward ? kActionForward : kActionBackward, 1);
        Pad(in, escapeSteer > 0 ? kActionRight : kActionLeft, 1);
        doing += " (backing out)";
        return true;
    }
    // Wanting to move and not moving for a while: go the other way a little,
    // steering so that the nose swings towards where it wanted to go.
    const bool forward = in.pad[kActionForward] && in.padValue[kActionForward] > 0.2f;
    const bool backward = false;
    if (s.car.distance(progressPoint) > 60)
    {
        progressPoint = s.car;
        lastProgressAt = s.now;
    }
    if ((!forward && !backward) || turnedThisFrame)
    {
        lastProgressAt = std::max(lastProgressAt, s.now - 0.5);
        return false;
    }
    if (s.now - lastProgressAt > 1.6)
    {
        ++escapes;
        escapeForward = backward;
        escapeUntil = s.now + 1.0 + 0.3 * (escapes % 3);
        const bool right = in.pad[kActionRight];
        escapeSteer = (right != escapeForward) ? -1.0f : 1.0f;
        if (escapes % 4 == 3)
            escapeSteer = -escapeSteer;
        turning = false;
        lastProgressAt = s.now + 1.5;
        replanAt = s.now; // the way may be better from where it ends up
        return Unstick(s, in);
    }
    return false;
}

void Driver::FireAtZombiesAhead(const Sight& s, PlayerControlInput& in)
{
    // The clip lasts the mission only if spent on what matters: zombies
    // holding a rescue point shut, and those about to reach the car.
    for (const SeenZombie& z : s.zombies)
    {
        const Ogre::Vector2 to = z.position - s.car;
        const float d = to.length();
        const bool wanted = d < 300 || (fireZone && z.position.distance(*fireZone) < 600);
        if (wanted && d < 750 && TurnAngle(s.heading, to) < (d < 150 ? 0.6f : 0.2f))
        {
            Pad(in, kActionFire, 1);
            return;
        }
    }
}

PlayerControlInput Driver::Decide(const Sight& s)
{
    PlayerControlInput in;
    turnedThisFrame = false;
    fireZone = nullptr;
    if (s.held)
    {
        doing = "held";
        return in;
    }
    const int free = s.seats - s.passengers;
    // The hideout the round planned next; held to while it is near, so that
    // two do not take turns.
    PlanRound(s);
    const SeenRescuePoint* rescue = nullptr;
    for (const SeenRescuePoint& r : s.rescues)
        if (r.waiting > 0 && r.standing && r.position.distance(roundNext) < 1)
            rescue = &r;
    for (const SeenRescuePoint& r : s.rescues)
        if (r.waiting > 0 && r.standing && r.position.distance(lastRescue) < 1 && r.position.distance(s.car) < 1500
            && !roundHome)
            rescue = &r;
    if (rescue)
        lastRescue = rescue->position;

    // Deep inside a block (chasing a zombie got it there): out by the alley
    // between its buildings, the one nearer, to the nearer road.
    for (const Block& b : grid.Blocks())
    {
        const float inset = 320;
        if (b.buildings && s.car.x > b.minX + inset && s.car.x < b.maxX - inset && s.car.y > b.minZ + inset && s.car.y < b.maxZ - inset)
        {
            const Ogre::Vector2 c((b.minX + b.maxX) / 2, (b.minZ + b.maxZ) / 2);
            Ogre::Vector2 onAlley, exit;
            if (std::abs(s.car.x - c.x) < std::abs(s.car.y - c.y))
            {
                onAlley = Ogre::Vector2(c.x, s.car.y);
                exit = Ogre::Vector2(c.x, s.car.y < c.y ? b.minZ - 150 : b.maxZ + 150);
            }
            else
            {
                onAlley = Ogre::Vector2(s.car.x, c.y);
                exit = Ogre::Vector2(s.car.x < c.x ? b.minX - 150 : b.maxX + 150, c.y);
            }
            doing = "out of a block";
            DriveAt(s, s.car.distance(onAlley) > 60 ? onAlley + (exit - onAlley).normalisedCopy() * 120 : exit, 150, in);
            FireAtZombiesAhead(s, in);
            Unstick(s, in);
            return in;
        }
    }
    // Badly damaged: to the nearest repair pickup on show first.
    const Ogre::Vector2* repair = nullptr;
    if (s.health < 0.35f * s.maxHealth)
        for (const Ogre::Vector2& r : s.repairs)
            if (!repair || r.distance(s.car) < repair->distance(s.car))
                repair = &r;
    if (repair && repair->distance(s.car) < 6000)
    {
        doing = "to a repair";
        Plan(s, *repair);
        FollowRoute(s, false, in);
    }
    else if (s.hasFinish)
    {
        doing = "to the finish";
        Plan(s, s.finish);
        FollowRoute(s, false, in);
    }
    // In a bus, too few seats left for the next hideout's whole household:
    // home first, rather than a long trip that leaves some behind.
    else if (s.passengers > 0 && (free <= 0 || !rescue || roundHome || (LongCar(s) && free < rescue->waiting)))
    {
        doing = "to the safe house";
        Plan(s, s.safeHouse);
        FollowRoute(s, true, in);
        if (Inside(s.car, s.safeHouse, s.safeHouseHalf, 60))
            SetSpeed(s, 0, in = PlayerControlInput());
    }
    else if (rescue)
    {
        // The nearest the car can drive straight at, else the nearest.
        const SeenZombie* z = nullptr;
        float best = 560;
        for (const SeenZombie& seen : s.zombies)
        {
            const float dz = seen.position.distance(rescue->position);
            if (dz < best && grid.Passable(s.car, seen.position))
                best = dz, z = &seen;
        }
        if (!z)
            z = NearestZombieTo(s, rescue->position, 560);
        const float d = s.car.distance(rescue->position);
        if (z && d < 1400)
        {
            doing = "clearing the rescue point";
            fireZone = &rescue->position;
            Hunt(s, z->position, in);
            // Never fast through the ring: the rescue may start there at
            // once, and a car held at speed slides far from the survivors.
            // A long car slides onto the pavement and wedges there.
            if (d < 520 && s.speed > (LongCar(s) ? 80 : 140))
            {
                in.pad[kActionForward] = false;
                Pad(in, kActionBackward, 1);
            }
        }
        else
        {
            doing = "to the rescue point";
            Plan(s, rescue->position);
            FollowRoute(s, true, in);
            if (d < rescue->radius * 0.55f)
            {
                in = PlayerControlInput();
                SetSpeed(s, 0, in);
                doing = "waiting for the survivors";
            }
        }
    }
    else
    {
        // Nobody left to fetch: home, where the mission ends.
        doing = "back to the base";
        Plan(s, s.safeHouse);
        FollowRoute(s, true, in);
        if (Inside(s.car, s.safeHouse, s.safeHouseHalf, 60))
            SetSpeed(s, 0, in = PlayerControlInput());
    }
    FireAtZombiesAhead(s, in);
    Unstick(s, in);
    return in;
}
} // namespace story
