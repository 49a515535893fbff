#pragma once
// Joins the player's car and camera to the application: the camera's
// settings and sources, and the car's console commands.
class DevConsole;
class TalvorOgreConfig;

// The camera reads and saves its settings in the settings store, and follows
// the player's car with the joypad's camera actions.
void InstallVehicleCameraSources(TalvorOgreConfig* settings);

// "reload_car_physics", "show_car_debug", "set_camera".
void RegisterVehicleConsoleCommands(DevConsole& console);
