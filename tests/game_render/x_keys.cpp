#include "game_start.h"

#include <X11/Xlib.h>

namespace VX
{
namespace Test
{
void SendKey(unsigned long window, const char* keyName, bool down)
{
    static Display* display = XOpenDisplay(nullptr);
    XKeyEvent e{};
    e.type = down ? KeyPress : KeyRelease;
    e.display = display;
    e.window = window;
    e.root = DefaultRootWindow(display);
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(display, XStringToKeysym(keyName));
    XSendEvent(display, window, True, down ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    XSync(display, False);
}
} // namespace Test
} // namespace VX
