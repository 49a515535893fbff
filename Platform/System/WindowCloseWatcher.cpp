/*
 * Tells the window manager that the game window handles close requests itself, then polls the X
 * event queue for them. The constructor registers the atom; CloseRequested compares incoming
 * messages with it and, once one matches, keeps answering true. If the display, the window or an
 * Xlib function is missing, m_deleteAtom stays 0 and polling keeps answering false.
 */
#include "Platform/System/WindowCloseWatcher.h"

#include <X11/Xlib.h>

#include <dlfcn.h>

namespace VX
{
namespace System
{
namespace
{
// Xlib is already loaded by the render system; its functions are looked up
// at run time so the game does not link against it itself.
struct Xlib
{
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XSetWMProtocols) setWMProtocols = nullptr;
    decltype(&XCheckTypedWindowEvent) checkTypedWindowEvent = nullptr;

    Xlib()
    {
        // The handle is never closed, because the function pointers taken from it stay in use.
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!lib)
            return;
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(lib, "XInternAtom"));
        setWMProtocols = reinterpret_cast<decltype(setWMProtocols)>(dlsym(lib, "XSetWMProtocols"));
        checkTypedWindowEvent =
            reinterpret_cast<decltype(checkTypedWindowEvent)>(dlsym(lib, "XCheckTypedWindowEvent"));
    }
    bool Ready() const { return internAtom && setWMProtocols && checkTypedWindowEvent; }
};

const Xlib& X()
{
    static const Xlib x;
    return x;
}
} // namespace

WindowCloseWatcher::WindowCloseWatcher(void* display, unsigned long window) : m_display(display), m_window(window)
{
    if (!m_display || !m_window || !X().Ready())
        return;
    Display* d = static_cast<Display*>(m_display);
    Atom atoms[2] = {X().internAtom(d, "WM_DELETE_WINDOW", False), X().internAtom(d, "WM_COLORMAP_WINDOWS", False)};
    m_deleteAtom = atoms[0];
    X().setWMProtocols(d, static_cast<Window>(m_window), atoms, 2);
}

bool WindowCloseWatcher::CloseRequested()
{
    if (m_closed || !m_deleteAtom)
        return m_closed;
    Display* d = static_cast<Display*>(m_display);
    XEvent event;
    // Takes this window's client messages off the queue without waiting; events of other types
    // stay there for whoever reads them.
    while (X().checkTypedWindowEvent(d, static_cast<Window>(m_window), ClientMessage, &event))
    {
        if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_deleteAtom)
            m_closed = true;
    }
    return m_closed;
}
} // namespace System
} // namespace VX
