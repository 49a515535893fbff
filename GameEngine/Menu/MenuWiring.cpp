/*
 * Owns the menu state machine and the overlay store, and passes frame updates, screen requests and
 * input events on to them. The forwarding functions test the pointer they need first, so calling
 * them before creation or after destruction does nothing. Creation sets up the store before the
 * machine, because screens reach their elements through the installed store, and destruction runs
 * in the opposite order.
 */
#include "GameEngine/Menu/MenuWiring.h"

#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Menu/MenuStateMachine.h"
#include "GameEngine/Menu/MissionStatsScreens.h"
#include "GameEngine/Menu/OgreMenuOverlayStore.h"

#include <memory>

namespace VX
{
namespace Menu
{
namespace
{
std::unique_ptr<CMenuStateMachine> gMachine;
std::unique_ptr<OgreMenuOverlayStore> gStore;
} // namespace

void CreateApplicationMenu()
{
    if (!gStore)
    {
        gStore = std::make_unique<OgreMenuOverlayStore>(
            [] { return gApplication ? gApplication->getRenderWindow() : nullptr; });
        SetOverlayStore(gStore.get());
    }
    // The statistics page reads the mission that has just ended.
    InstallMissionStatsSource();
    // A repeated call keeps the store but replaces the machine; the old one is destroyed only
    // after the new one has been built.
    gMachine = std::make_unique<CMenuStateMachine>(gApplication);
    auto* global = new CMenuStateGlobal(gMachine.get());
    gMachine->SetGlobalState(global);
    global->Enter(gApplication);
}

void DestroyApplicationMenu()
{
    gMachine.reset();
    if (gStore)
    {
        // Uninstalled before it is freed, so the global store pointer never refers to a destroyed
        // object.
        SetOverlayStore(nullptr);
        gStore.reset();
    }
}

void ExitCurrentScreen()
{
    if (gMachine)
        gMachine->ExitCurrentScreen();
}

void UpdateMenu(float dt)
{
    // Runs ahead of the machine, so fonts are set before Update can enter and show a screen.
    if (gStore)
        gStore->PrepareFonts();
    if (gMachine)
        gMachine->Update(dt);
}

void SetMouseState(const OIS::MouseState* state)
{
    if (gMachine)
        gMachine->SetMouseState(state);
}

void RequestScreen(int id)
{
    if (gMachine)
        gMachine->SetNextState(id);
}

void KeyPressed(const OIS::KeyEvent& e)
{
    if (CMenuScreen* s = gMachine ? gMachine->GetCurrentScreen() : nullptr)
        s->KeyPressed(e);
}

void MouseMoved(const OIS::MouseEvent& e)
{
    if (CMenuScreen* s = gMachine ? gMachine->GetCurrentScreen() : nullptr)
        s->MouseMoved(e);
}

void MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    if (CMenuScreen* s = gMachine ? gMachine->GetCurrentScreen() : nullptr)
        s->MousePressed(e, button);
}

void MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    if (CMenuScreen* s = gMachine ? gMachine->GetCurrentScreen() : nullptr)
        s->MouseReleased(e, button);
}
} // namespace Menu
} // namespace VX
