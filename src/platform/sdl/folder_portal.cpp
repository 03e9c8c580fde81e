/*
 * Asks the desktop portal for a folder over D-Bus without blocking on the player's choice. Ask
 * subscribes to the request's Response signal and then sends OpenFile; OnCalled takes the call's
 * own reply, and OnResponse the player's answer. Both callbacks are tied to a private
 * GMainContext, so they run only while Poll or the destructor iterates it, and the state in Impl
 * needs no lock. Finish stores the answer, which Poll then hands out.
 */
#include "platform/sdl/folder_portal.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quillo {

namespace {
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// How long the call itself may take before the portal counts as absent;
// the player's choosing afterwards takes as long as it takes.
constexpr int kCallTimeoutMs = 5000;

// Whether a session bus is there to ask on, without GLib starting one of
// its own (it would launch a bus for an X display that has none).
bool SessionBusNamed() {
  // A non-empty address is taken at its word; otherwise the socket must exist, for example
  // /run/user/1000/bus when XDG_RUNTIME_DIR is /run/user/1000.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::string socket = std::string(runtime) + "/bus";
  return ::access(socket.c_str(), F_OK) == 0;
}
}  // namespace

// GLib holds a raw pointer to this struct as callback data, so it must stay at one address and
// outlive the call and the subscription.
struct FolderPortal::Impl {
  GMainContext* context = nullptr;
  GDBusConnection* bus = nullptr;
  GCancellable* cancel = nullptr;
  bool calling = false;  // the call has not returned yet
  guint subscription = 0;
  std::string handle;  // the request's object path
  bool asking = false;
  std::optional<Answer> answer;

  void Unsubscribe() {
    if (subscription && bus) g_dbus_connection_signal_unsubscribe(bus, subscription);
    subscription = 0;
  }
  void Finish(Answer a) {
    Unsubscribe();
    asking = false;
    answer = std::move(a);
  }

  static void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                         gpointer data) {
    auto* m = static_cast<Impl*>(data);
    // Starts as a code other than 0, the only one that counts as a choice. A choice whose URI
    // gives no local path also ends as kCancelled.
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(params, "(u@a{sv})", &response, &results);
    Answer a;
    a.kind = Answer::Kind::kCancelled;
    const gchar** uris = nullptr;
    if (response == 0 && results && g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
      if (gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr)) {
        a.kind = Answer::Kind::kChosen;
        a.folder = path;
        g_free(path);
      }
    }
    // Frees the array alone: its strings belong to results, which is therefore released
    // afterwards.
    g_free(uris);
    if (results) g_variant_unref(results);
    m->Finish(std::move(a));
  }

  static void OnCalled(GObject* source, GAsyncResult* result, gpointer data) {
    auto* m = static_cast<Impl*>(data);
    m->calling = false;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {
      g_error_free(error);
      // A failed or timed-out call answers kNoPortal, unless a response has already settled the
      // request.
      if (m->asking) m->Finish(Answer{});
      return;
    }
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    if (handle && m->handle != handle && m->asking) {
      // An older portal picks its own path: listen there instead.
      m->Unsubscribe();
      m->handle = handle;
      m->Subscribe();
    }
    g_variant_unref(reply);
  }

  void Subscribe() {
    // With no match rule added at the bus, this relies on the portal addressing the signal to this
    // connection directly.
    subscription = g_dbus_connection_signal_subscribe(bus, kPortalName, kRequest, "Response", handle.c_str(), nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnResponse, this, nullptr);
  }
};

FolderPortal::FolderPortal() : impl_(std::make_unique<Impl>()) {
  impl_->context = g_main_context_new();
  impl_->cancel = g_cancellable_new();
}

FolderPortal::~FolderPortal() {
  Impl& m = *impl_;
  m.Unsubscribe();
  // With asking false, a late OnCalled neither stores an answer nor subscribes again.
  m.asking = false;
  // A call still out is cancelled; its callback comes through the context.
  g_cancellable_cancel(m.cancel);
  g_main_context_push_thread_default(m.context);
  while (m.calling) g_main_context_iteration(m.context, TRUE);
  if (m.bus) g_object_unref(m.bus);
  // Runs what is still queued on the context before it is released.
  while (g_main_context_iteration(m.context, FALSE)) {
  }
  g_main_context_pop_thread_default(m.context);
  g_object_unref(m.cancel);
  g_main_context_unref(m.context);
}

bool FolderPortal::Ask(const std::string& parent, const std::string& title) {
  Impl& m = *impl_;
  m.answer.reset();
  if (!SessionBusNamed()) {
    m.answer = Answer{};
    return false;
  }
  g_main_context_push_thread_default(m.context);
  // Connected once and kept for later requests.
  if (!m.bus) m.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!m.bus) {
    g_main_context_pop_thread_default(m.context);
    m.answer = Answer{};
    return false;
  }
  // The request's path is known before the call, so its answer cannot come
  // before the program listens for it.
  static int requests = 0;
  std::string token = "quillo" + std::to_string(::getpid()) + "_" + std::to_string(++requests);
  // A unique name of :1.42 becomes 1_42, so the first request of process 812 gets the path
  // /org/freedesktop/portal/desktop/request/1_42/quillo812_1.
  std::string sender = g_dbus_connection_get_unique_name(m.bus) + 1;  // without the ':'
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  m.handle = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  m.asking = true;
  m.calling = true;
  m.Subscribe();
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  // g_variant_new uses up the options builder, so it needs no clearing. A failure from here on is
  // reported through Poll, not by the return value.
  g_dbus_connection_call(m.bus, kPortalName, kPortalPath, kChooser, "OpenFile",
                         g_variant_new("(ssa{sv})", parent.c_str(), title.c_str(), &options), G_VARIANT_TYPE("(o)"),
                         G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, m.cancel, Impl::OnCalled, &m);
  g_main_context_pop_thread_default(m.context);
  return true;
}

bool FolderPortal::asking() const { return impl_->asking; }

std::optional<FolderPortal::Answer> FolderPortal::Poll() {
  Impl& m = *impl_;
  // Pushed because OnCalled may subscribe again, and a subscription delivers to the context that
  // is the thread's default when it is made.
  g_main_context_push_thread_default(m.context);
  while (g_main_context_iteration(m.context, FALSE)) {
  }
  g_main_context_pop_thread_default(m.context);
  std::optional<Answer> a = std::move(m.answer);
  // A moved-from optional still holds a value; without the reset the next Poll would report an
  // answer again.
  m.answer.reset();
  return a;
}

}  // namespace quillo
