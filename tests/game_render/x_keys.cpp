/*
 * Sends synthetic key presses, key releases and close requests to an X11 window by its id. Both
 * functions end with XSync, so the server has processed the event before they return, though the
 * target may not have handled it yet.
 */
#include "game_start.h"

#include <X11/Xlib.h>

namespace VX
{
namespace Test
{
void SendKey(unsigned long window, const char* keyName, bool down)
{
    // Opened on the first call and kept for later ones, unlike the connection in SendCloseRequest,
    // which lasts for one request.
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

namespace VX
{
namespace Test
{
void SendCloseRequest(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}
} // namespace Test
} // namespace VX
