#pragma once
// Joins the player's car and camera to the application: the camera's
// settings and sources, and the car's console commands.
class DevConsole;
class TalvorOgreConfig;

// The camera reads and saves its settings in the settings store, and follows
// the player's car with the joypad's camera actions.
void InstallVehicleCameraSources(TalvorOgreConfig* settings);

// The mission load's car: fills in the game mode's scene manager and the
// main physics scene when the game world has not, and spawns the current
// car at the origin (until the mission file places it at its safe house).
// A car that cannot be made is logged, not thrown.
void SpawnPlayerCarForMission();

// The car's sounds: the one-shot and weapon-loop sounds, the skid flag, the
// forward speed the audio system reads and the engine stream's loop point.
void InstallVehicleAudio();

// "reload_car_physics", "show_car_debug", "set_camera".
void RegisterVehicleConsoleCommands(DevConsole& console);
