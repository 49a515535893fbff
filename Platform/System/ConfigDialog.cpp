/*
 * Runs a modal GTK dialog over one flat table of name and value rows, merged from the render
 * system's options and the settings store. The table is rebuilt on each read, and a row's index in
 * the list is its index in the table. Selecting a row fills the combo box; choosing a value there
 * goes through SetOption, which tries the render system first and falls back to the store, and
 * then the list is refilled. Choices therefore take effect at once, while OK writes the whole
 * table back, validates it and makes the render system current.
 */
#include "Platform/System/ConfigDialog.h"

#include "Platform/System/MessageBoxes.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace VX
{
namespace
{
// Matched by exact name when the table is built; such an option gets no row, so the dialog never
// writes it either.
const char* const kHiddenOptions[] = {"Allow NVPerfHUD", "Floating-point mode", "sRGB Gamma Conversion"};
const char* const kRenderSystemName = "OpenGL Rendering Subsystem";
const char* const kBannerName = "vx_banner.png";

// The dialog was laid out in dialog units of an 8-point font: about 1.5
// pixels across and 1.625 pixels down per unit.
int PxX(int du) { return du * 3 / 2; }
// Multiplying first keeps the fraction until the final division, which rounds down: 273 units give
// 3549 / 8 = 443 pixels.
int PxY(int du) { return du * 13 / 8; }

// The state shared by the signal handlers, which receive its address as user data. It lives on the
// stack of display(), so the widgets must be destroyed before that function returns.
struct DialogView
{
    ConfigDialog* owner = nullptr;
    GtkWidget* dialog = nullptr;
    GtkListStore* store = nullptr;
    GtkWidget* list = nullptr;
    GtkWidget* label = nullptr;
    GtkWidget* combo = nullptr;
    // Row index into the option table; stays -1 until the user picks a row.
    int selected = -1;
    // Set while the code itself changes the widgets. GTK emits "changed" for those changes too,
    // and the handlers would otherwise take them for user input.
    bool filling = false;

    // Each call replaces the owner's table, so a reference to a row from an earlier call must not
    // be used after it.
    const std::vector<DialogOption>& Options() { return owner->RefreshOptions(); }

    void FillList()
    {
        filling = true;
        gtk_list_store_clear(store);
        for (const DialogOption& o : Options())
        {
            GtkTreeIter it;
            gtk_list_store_append(store, &it);
            // The store copies the string, so the temporary may die here; -1 ends the list of
            // column and value pairs.
            gtk_list_store_set(store, &it, 0, DialogOptionLine(o).c_str(), -1);
        }
        // Clearing the store dropped the selection; put it back by index and scroll it into view.
        if (selected >= 0)
        {
            GtkTreePath* path = gtk_tree_path_new_from_indices(selected, -1);
            gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), path);
            gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(list), path, nullptr, FALSE, 0.0f, 0.0f);
            gtk_tree_path_free(path);
        }
        filling = false;
    }

    void ShowSelected()
    {
        const auto& options = Options();
        // Nothing is selected at first, and the rebuilt table may be shorter than when the row was
        // picked.
        if (selected < 0 || selected >= static_cast<int>(options.size()))
            return;
        const DialogOption& o = options[selected];
        filling = true;
        gtk_label_set_text(GTK_LABEL(label), o.name.c_str());
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(combo));
        // Stays -1 when the current value is not among the possible ones, which leaves the combo
        // box without a choice.
        int active = -1;
        for (size_t i = 0; i < o.possibleValues.size(); ++i)
        {
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), o.possibleValues[i].c_str());
            if (o.possibleValues[i] == o.currentValue)
                active = static_cast<int>(i);
        }
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), active);
        gtk_widget_set_sensitive(combo, !o.immutable);
        filling = false;
    }

    static void OnSelect(GtkTreeSelection* selection, gpointer data)
    {
        auto* self = static_cast<DialogView*>(data);
        if (self->filling)
            return;
        GtkTreeModel* model = nullptr;
        GtkTreeIter it;
        if (!gtk_tree_selection_get_selected(selection, &model, &it))
            return;
        GtkTreePath* path = gtk_tree_model_get_path(model, &it);
        // The list has no nested rows, so the first index of the path is the row number.
        self->selected = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        self->ShowSelected();
    }

    static void OnChoose(GtkComboBox* box, gpointer data)
    {
        auto* self = static_cast<DialogView*>(data);
        if (self->filling || self->selected < 0)
            return;
        // Returns a newly allocated string, or null when no entry is active; it is copied and
        // freed before anything else happens.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(box));
        if (!text)
            return;
        const std::string value = text;
        g_free(text);
        // Copied out of the table, because the refill below rebuilds it.
        const std::string name = self->Options()[self->selected].name;
        self->owner->SetOption(name, value);
        self->FillList();
    }
};

// Returns null when the picture is not found or cannot be decoded; the caller then leaves its
// place empty.
GtkWidget* LoadBanner()
{
    try
    {
        // The resource groups are declared but not initialised (not indexed)
        // yet: look through their locations for the picture.
        Ogre::DataStreamPtr stream;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const std::string& group : groups.getResourceGroups())
            for (const auto& location : groups.getResourceLocationList(group))
            {
                // The first match wins: once a stream is open, later locations are still searched
                // but no longer opened.
                Ogre::StringVectorPtr found = location.archive->find(kBannerName, true);
                if (!stream && found && !found->empty())
                    stream = location.archive->open(found->front());
            }
        // Caught below, so a missing picture and an archive that fails to open end in the same log
        // warning.
        if (!stream)
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, std::string("no ") + kBannerName, "LoadBanner");
        const std::string bytes = stream->getAsString();
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
        gdk_pixbuf_loader_close(loader, nullptr);
        // The pixbuf belongs to the loader and is null if the data could not be decoded. The
        // scaled copy stands on its own and the image takes its own reference to it, so both can
        // be released here.
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        GtkWidget* image = nullptr;
        if (pixbuf)
        {
            GdkPixbuf* scaled =
                gdk_pixbuf_scale_simple(pixbuf, PxX(329), PxY(130), GDK_INTERP_BILINEAR);
            image = gtk_image_new_from_pixbuf(scaled);
            g_object_unref(scaled);
        }
        g_object_unref(loader);
        return image;
    }
    catch (const Ogre::Exception& e)
    {
        Ogre::LogManager::getSingleton().logWarning("Start-up dialog without banner: " + e.getDescription());
        return nullptr;
    }
}

// Takes position and size in dialog units. The OK button at 200, 249 with size 60 by 14 lands at
// pixel 300, 404 and is 90 by 22 pixels.
void Place(GtkWidget* fixed, GtkWidget* w, int x, int y, int wd, int ht)
{
    gtk_widget_set_size_request(w, PxX(wd), PxY(ht));
    gtk_fixed_put(GTK_FIXED(fixed), w, PxX(x), PxY(y));
}
} // namespace

std::vector<DialogOption> BuildDialogOptions(const Ogre::ConfigOptionMap& renderOptions,
                                             const ISettingsAccess& settings)
{
    std::vector<DialogOption> table;
    for (const auto& entry : renderOptions)
    {
        const Ogre::ConfigOption& o = entry.second;
        // The comparison is with a std::string, so it compares text and not pointers.
        if (std::find(std::begin(kHiddenOptions), std::end(kHiddenOptions), o.name) != std::end(kHiddenOptions))
            continue;
        table.push_back({o.name, o.currentValue, o.possibleValues, o.immutable});
    }
    table.push_back({"Bloom", settings.GetSetting("Bloom", "On"), {"Off", "On"}, false});
    table.push_back({"Clouds", settings.GetSetting("Clouds", "On"), {"Off", "On"}, false});
    table.push_back({"Shadow Type", settings.GetSetting("Shadow Type", "Soft"), {"None", "Normal", "Soft"}, false});
    return table;
}

std::string DialogOptionLine(const DialogOption& option)
{
    return option.name + ": " + option.currentValue;
}

// Only engine exceptions lead to the store; any other exception passes through to the caller.
void ApplyDialogOption(const RenderOptionSetter& setRenderOption, ISettingsAccess& settings,
                       const std::string& name, const std::string& value)
{
    try
    {
        setRenderOption(name, value);
    }
    catch (const Ogre::Exception&)
    {
        settings.SetSetting(name, value);
    }
}

ConfigDialog::ConfigDialog(ISettingsAccess& settings) : m_settings(settings)
{
    Ogre::Root& root = Ogre::Root::getSingleton();
    m_renderSystem = root.getRenderSystem();
    if (!m_renderSystem)
        m_renderSystem = root.getRenderSystemByName(kRenderSystemName);
    if (!m_renderSystem)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "OpenGL render system not found.",
                    "ConfigDialog::ConfigDialog");
}

const std::vector<DialogOption>& ConfigDialog::RefreshOptions()
{
    static const Ogre::ConfigOptionMap none;
    m_options = BuildDialogOptions(m_renderSystem ? m_renderSystem->getConfigOptions() : none, m_settings);
    return m_options;
}

// The setter reports an unknown name by throwing, and ApplyDialogOption catches that. This is how
// "Bloom", which the render system does not list, ends up in the settings store.
void ConfigDialog::SetOption(const std::string& name, const std::string& value)
{
    Ogre::RenderSystem* rs = m_renderSystem;
    ApplyDialogOption(
        [rs](const std::string& n, const std::string& v) {
            // Some render systems ignore unknown names silently: treat a
            // name that is not among its options as rejected.
            if (!rs || rs->getConfigOptions().count(n) == 0)
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Option named " + n + " does not exist.",
                            "VX::ConfigDialog::SetOption");
            rs->setConfigOption(n, v);
        },
        m_settings, name, value);
}

bool ConfigDialog::display()
{
    // Checked before the first widget is made, since GTK cannot create widgets without a display.
    if (!System::HasDisplay())
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR,
                    "Cannot open the configuration dialog: no display could be opened (is DISPLAY set?).",
                    "VX::ConfigDialog::display");

    DialogView view;
    view.owner = this;
    view.dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(view.dialog), "Vorlanx");
    gtk_window_set_resizable(GTK_WINDOW(view.dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(view.dialog), GTK_WIN_POS_CENTER);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(view.dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 0);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, PxX(329), PxY(273));
    gtk_box_pack_start(GTK_BOX(content), fixed, TRUE, TRUE, 0);

    // The banner is 130 units high, 211 pixels, and the frame below starts at unit 131, pixel 212,
    // so they do not overlap.
    if (GtkWidget* banner = LoadBanner())
        gtk_fixed_put(GTK_FIXED(fixed), banner, 0, 0);

    // Added before the list, which lies inside its bounds and must be drawn over it.
    Place(fixed, gtk_frame_new(nullptr), 4, 131, 323, 92);

    view.store = gtk_list_store_new(1, G_TYPE_STRING);
    view.list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(view.store));
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view.list), FALSE);
    gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view.list), -1, "", gtk_cell_renderer_text_new(),
                                                "text", 0, nullptr);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scroll), view.list);
    Place(fixed, scroll, 11, 135, 310, 83);

    view.label = gtk_label_new("[Click On An Option]:");
    gtk_label_set_xalign(GTK_LABEL(view.label), 1.0f);
    Place(fixed, view.label, 12, 231, 125, 11);

    view.combo = gtk_combo_box_text_new();
    // Stays disabled until ShowSelected has an option to offer.
    gtk_widget_set_sensitive(view.combo, FALSE);
    Place(fixed, view.combo, 142, 229, 180, 14);

    GtkWidget* ok = gtk_button_new_with_mnemonic("_OK");
    GtkWidget* cancel = gtk_button_new_with_mnemonic("_Cancel");
    Place(fixed, ok, 200, 249, 60, 14);
    Place(fixed, cancel, 262, 249, 60, 14);
    // The swapped connection passes the dialog as the first argument. The plus sign turns the
    // lambda into the plain function pointer that G_CALLBACK can cast.
    g_signal_connect_swapped(ok, "clicked", G_CALLBACK(+[](GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_OK); }),
                             view.dialog);
    g_signal_connect_swapped(cancel, "clicked",
                             G_CALLBACK(+[](GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_CANCEL); }),
                             view.dialog);
    // GTK requires this before the button can be made the window's default below.
    gtk_widget_set_can_default(ok, TRUE);

    g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(view.list)), "changed",
                     G_CALLBACK(DialogView::OnSelect), &view);
    g_signal_connect(view.combo, "changed", G_CALLBACK(DialogView::OnChoose), &view);

    view.FillList();
    // Focus on OK, so Enter accepts; the list would otherwise take the
    // focus and select its first line on its own.
    gtk_window_set_focus(GTK_WINDOW(view.dialog), ok);
    gtk_window_set_default(GTK_WINDOW(view.dialog), ok);
    gtk_widget_show_all(view.dialog);

    bool accepted = false;
    // gtk_dialog_run does not destroy the dialog, so "continue" simply shows it again with the
    // user's choices intact.
    for (;;)
    {
        const int response = gtk_dialog_run(GTK_DIALOG(view.dialog));
        if (response != GTK_RESPONSE_OK)
            break; // Cancel, Escape or the window closed
        if (!m_renderSystem)
        {
            System::ShowWarningBox("OGRE", "Please choose a rendering system.");
            continue;
        }
        // Works on a copy, so a rebuild of the member table cannot disturb the loop. Every row is
        // written back, so settings the user never touched are handed to the store with their
        // defaults.
        const std::vector<DialogOption> table = RefreshOptions();
        for (const DialogOption& o : table)
            SetOption(o.name, o.currentValue);
        // An empty message means the options are valid. Otherwise the list is refilled, since
        // validation may have adjusted values, and the user gets another try.
        const Ogre::String message = m_renderSystem->validateConfigOptions();
        if (!message.empty())
        {
            view.FillList();
            System::ShowWarningBox("OGRE", message);
            continue;
        }
        Ogre::Root::getSingleton().setRenderSystem(m_renderSystem);
        accepted = true;
        break;
    }
    // Must come before the view goes out of scope, because the signal handlers hold its address.
    gtk_widget_destroy(view.dialog);
    // Drops the reference from gtk_list_store_new; the tree view held one of its own.
    g_object_unref(view.store);
    // No GTK main loop runs after this, so the events that take the window off the screen are
    // handled here.
    while (gtk_events_pending())
        gtk_main_iteration();
    return accepted;
}
} // namespace VX
