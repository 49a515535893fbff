#pragma once
// Joins the player's car and camera to the application: the camera's
// settings and sources, and the car's console commands.
class DevConsole;
class TalvorOgreConfig;

// The camera reads and saves its settings in the settings store, and follows
// the player's car with the joypad's camera actions.
void InstallVehicleCameraSources(TalvorOgreConfig* settings);

// Before a mission load: fills in the game mode's scene manager and the main
// physics scene for the car when the game world has not, and the car's
// sounds. The mission file then places the car at its safe house.
void PrepareVehicleWorldForMission();

// The car's sounds: the one-shot and weapon-loop sounds, the skid flag, the
// forward speed the audio system reads and the engine stream's loop point.
void InstallVehicleAudio();

// "reload_car_physics", "show_car_debug", "set_camera".
void RegisterVehicleConsoleCommands(DevConsole& console);
