#pragma once
// The HUD's side of the running game: what it reads each frame of the
// current mission and of the combo system, the combo display that the
// combo system drives, and the HUD calls of the mission's states.
#include "GameEngine/Frontend/HudSources.h"

class CMission;
class ComboSystem;

namespace VX
{
namespace Hud
{
// The mission as the HUD shows it (cash earned, clock, secondary counter);
// a view that does not exist without a mission.
HudMissionView MissionView(const CMission* mission);
// The running combo, or the finished one while it is still on display.
HudComboView ComboView(const ComboSystem& combo);

// The HUD providers read the current mission and the combo system, the
// combo system shows and hides the HUD's combo meter, and the missions'
// guidance goes to the HUD.
void InstallGameHudLinks();
} // namespace Hud
} // namespace VX
