#pragma once
// How the application's menu mode runs the menu state machine: built with
// the menu mode, updated by the menu frame, fed the input events.
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

namespace VX
{
namespace Menu
{
void CreateApplicationMenu();  // the machine, its global state entered at once
void DestroyApplicationMenu();
void ExitCurrentScreen();
void UpdateMenu(float dt);
void SetMouseState(const OIS::MouseState* state);
void RequestScreen(int id);
void KeyPressed(const OIS::KeyEvent& e);
void MouseMoved(const OIS::MouseEvent& e);
void MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button);
void MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button);
} // namespace Menu
} // namespace VX
