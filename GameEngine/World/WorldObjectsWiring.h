#pragma once
// Joins the triggers, pickups, civilians, effects and world objects to the
// game world's factories, the zombies' hooks, the car's world and the city
// load. Called once before the game world is created; calling it again
// changes nothing.
void InstallWorldObjects();
