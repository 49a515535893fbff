#pragma once
// The per-user folder where the game keeps its settings, engine
// configuration, log, save file and crash reports.
#include <string>

// $XDG_DATA_HOME/Vorlanx, else $HOME/.local/share/Vorlanx. Every call makes
// the folder and its "Save" subfolder when missing; when neither variable is
// usable or a folder can neither be made nor found, the working folder ".".
std::string GetUserDataFolder();

// True when the folder was made or already exists.
bool MakeFolder(const std::string& path);

// GetUserDataFolder() + "/" + fileName.
std::string GetUserDataPath(const std::string& fileName);

// A per-user file or folder the game cannot use: said once per message on
// stderr and in the engine's log (when there is one), and the game goes on.
void ReportUserFileProblem(const std::string& message);
