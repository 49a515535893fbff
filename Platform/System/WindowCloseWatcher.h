#pragma once
// Notices the window manager's close request (WM_DELETE_WINDOW) on the
// game window. The engine's window does not announce that it understands
// the request, so a window manager would otherwise kill the client.
namespace VX
{
namespace System
{
class WindowCloseWatcher
{
public:
    // display: the X display the window was made on; window: its id.
    WindowCloseWatcher(void* display, unsigned long window);

    // True once a close request has arrived (polled every frame).
    bool CloseRequested();

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_deleteAtom = 0;
    bool m_closed = false;
};
} // namespace System
} // namespace VX
