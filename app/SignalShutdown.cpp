#include "app/SignalShutdown.h"

#include "app/BrixoFrame.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <dlfcn.h>
#include <glib-object.h>
#include <glib-unix.h>

#include <csignal>
#include <utility>

namespace brixo {

namespace {

constexpr int kRetryMs = 50;

gboolean onSignal(gpointer data)
{
    static_cast<SignalShutdown*>(data)->request();
    return G_SOURCE_CONTINUE;
}

// The few GTK calls needed for its native dialogs, taken from the toolkit already loaded.
struct NativeDialogs {
    using ListToplevels = GList* (*)();
    using TypeOfDialog = GType (*)();
    using IsVisible = gboolean (*)(void*);
    using Respond = void (*)(void*, int);
    using IsA = gboolean (*)(GTypeInstance*, GType);
    ListToplevels listToplevels = reinterpret_cast<ListToplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    TypeOfDialog dialogType = reinterpret_cast<TypeOfDialog>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_type"));
    IsVisible isVisible = reinterpret_cast<IsVisible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    Respond respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    IsA isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    bool available() const { return listToplevels && dialogType && isVisible && respond && isA; }
};
constexpr int kGtkResponseCancel = -6;

// Ends every modal dialog: those of the toolkit's own event loop, and the native ones (message
// boxes) that run one of GTK's. True when there was one.
bool endOpenDialogs()
{
    bool found = false;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window); // wxDynamicCast casts before it checks
        if (dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            found = true;
        }
    }
    static const NativeDialogs gtk;
    if (!gtk.available()) return found;
    GList* windows = gtk.listToplevels();
    for (GList* item = windows; item; item = item->next) {
        auto* instance = static_cast<GTypeInstance*>(item->data);
        if (gtk.isA(instance, gtk.dialogType()) && gtk.isVisible(instance)) {
            gtk.respond(instance, kGtkResponseCancel);
            found = true;
        }
    }
    g_list_free(windows);
    return found;
}

} // namespace

SignalShutdown::SignalShutdown(std::function<BrixoFrame*()> frame) : mainFrame(std::move(frame))
{
    // GLib delivers the signals to the main loop, where the shutdown may run. A signal that
    // comes before the window exists is handled once the loop runs.
    sources[0] = g_unix_signal_add(SIGTERM, onSignal, this);
    sources[1] = g_unix_signal_add(SIGINT, onSignal, this);
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { step(); });
}

SignalShutdown::~SignalShutdown()
{
    timer.Stop();
    for (unsigned source : sources)
        if (source != 0) g_source_remove(source);
}

void SignalShutdown::request()
{
    if (!requested) {
        requested = true;
        timer.Start(kRetryMs);
    }
    step();
}

void SignalShutdown::step()
{
    // A dialog that the end of another one opens is ended at the next step.
    if (endOpenDialogs()) return;
    // Inside a dialog's event loop the window must not go: the dialog's caller still uses it.
    if (g_main_depth() > 1) return;
    if (BrixoFrame* frame = mainFrame()) {
        if (!frame->isClosing()) frame->exitApplication();
    } else {
        timer.Stop();
        wxTheApp->ExitMainLoop();
    }
    // The window is deleted in the toolkit's idle time, which a timer or a signal source
    // would not otherwise bring about.
    wxWakeUpIdle();
}

} // namespace brixo
