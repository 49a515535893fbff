#include "GameEngine/World/WorldObjects.h"

#include "GameEngine/Vehicle/Vehicle.h"

WorldObjects& GetWorldObjects()
{
    static WorldObjects world;
    return world;
}

void AwardPoints(int points)
{
    WorldObjects& w = GetWorldObjects();
    if (w.comboRunning && w.comboRunning())
    {
        if (w.addMissionCash)
            w.addMissionCash(points);
    }
    else if (w.addPoints)
        w.addPoints(points);
}

int FreeSeats(CWorldEntity& car)
{
    WorldObjects& w = GetWorldObjects();
    int seats = 0, aboard = 0;
    if (w.carSeats)
        seats = w.carSeats(car);
    else if (auto* v = dynamic_cast<CVehicle*>(&car))
        seats = v->GetSeats();
    if (w.carPassengersAboard)
        aboard = w.carPassengersAboard(car);
    else if (auto* v = dynamic_cast<CVehicle*>(&car))
        aboard = v->GetPassengersAboard();
    return seats - aboard;
}
