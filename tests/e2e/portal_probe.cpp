// A stand-in for the desktop's file chooser portal on a private session bus:
// it owns org.freedesktop.portal.Desktop, and answers each OpenFile with the
// next folder of its command line, as the portal answers once the player has
// chosen. Each request is written to the log (its title and whether it asked
// for a folder). Runs until killed.
//   portal_probe LOG FOLDER...
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

std::string log_file;  // where each request is written
std::vector<std::string> folders;
size_t next_folder = 0;

void Log(const std::string& line) {
  if (FILE* f = std::fopen(log_file.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
            GVariant* params, GDBusMethodInvocation* invocation, gpointer) {
  if (std::string(method) != "OpenFile") return;
  const gchar* parent = nullptr;
  const gchar* title = nullptr;
  GVariant* options = nullptr;
  g_variant_get(params, "(&s&s@a{sv})", &parent, &title, &options);
  gboolean directory = FALSE;
  const gchar* token = "t";
  g_variant_lookup(options, "directory", "b", &directory);
  g_variant_lookup(options, "handle_token", "&s", &token);
  std::string who = sender + 1;
  for (char& c : who) {
    if (c == '.') c = '_';
  }
  std::string handle = std::string("/org/freedesktop/portal/desktop/request/") + who + "/" + token;
  Log(std::string("OpenFile title=") + title + " directory=" + (directory ? "true" : "false") +
      " parent=" + (parent[0] ? "set" : "none"));
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  guint32 response = 1;  // cancelled, once the folders are used up
  if (next_folder < folders.size()) {
    gchar* uri = g_filename_to_uri(folders[next_folder++].c_str(), nullptr, nullptr);
    const gchar* uris[] = {uri, nullptr};
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
    g_free(uri);
    response = 0;
  }
  g_dbus_connection_emit_signal(bus, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(ua{sv})", response, &results), nullptr);
  g_variant_unref(options);
}

void OnBus(GDBusConnection* bus, const gchar*, gpointer) {
  static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", info->interfaces[0], &vtable, nullptr,
                                    nullptr, nullptr);
  g_dbus_node_info_unref(info);
}

void OnName(GDBusConnection*, const gchar*, gpointer) { Log("ready"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  log_file = argv[1];
  for (int i = 2; i < argc; ++i) folders.push_back(argv[i]);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE, OnBus, OnName,
                 nullptr, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
