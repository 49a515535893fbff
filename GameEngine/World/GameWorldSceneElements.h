#pragma once
// The city scene's pickups and world particles go to the game world's
// factories; the pickups the city places stay from mission to mission.
class CGameWorld;

// Installs the world's scene elements for the scene loader (null removes).
void InstallGameWorldSceneElements(CGameWorld* world);
