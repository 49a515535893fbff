/*
 * Sends each message to stderr and the engine log first and only then to a modal GTK box, so the
 * text is kept even when no box can be shown. Both public calls run Report and then Show, and Show
 * relies on HasDisplay, which also initialises GTK.
 */
#include "Platform/System/MessageBoxes.h"

#include <OgreLogManager.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace VX
{
namespace System
{
namespace
{
void Report(const char* kind, const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s: %s\n", kind, caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
        if (logs->getDefaultLog())
            logs->logMessage(std::string(kind) + ": " + caption + ": " + text, Ogre::LML_CRITICAL);
}

void Show(GtkMessageType type, const std::string& caption, const std::string& text)
{
    if (!HasDisplay())
        return;
    // The "%s" keeps percent signs in the text from being read as format codes.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s",
                                            text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    // No GTK main loop runs here, so the pending events are handled by hand to take the closed box
    // off the screen.
    while (gtk_events_pending())
        gtk_main_iteration();
}
} // namespace

bool HasDisplay()
{
    // The static runs this test once, and later calls reuse the answer. An empty variable counts
    // as unset.
    static const bool ok = [] {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland))
            return false;
        return gtk_init_check(nullptr, nullptr) == TRUE;
    }();
    return ok;
}

void ShowErrorBox(const std::string& caption, const std::string& text)
{
    Report("Error", caption, text);
    Show(GTK_MESSAGE_ERROR, caption, text);
}

void ShowWarningBox(const std::string& caption, const std::string& text)
{
    Report("Warning", caption, text);
    Show(GTK_MESSAGE_WARNING, caption, text);
}
} // namespace System
} // namespace VX
