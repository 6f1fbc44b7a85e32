// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/dbus_library_xdg.h"

#include <string>

#include "platform/host/loaded_module.h"

namespace vpc::host {
namespace {

// The soname of the libdbus ABI that every release since 1.0 keeps.
constexpr const char* kDBusLibrary = "libdbus-1.so.3";

// Every function, or none.
bool Resolve(const LoadedModule& module, DBusLibrary& library) {
  bool all = true;
#define VK_DBUS_RESOLVE(name)                                             \
  library.name = reinterpret_cast<decltype(&::name)>(module.Find(#name)); \
  all = all && library.name != nullptr;
  VK_DBUS_FUNCTIONS(VK_DBUS_RESOLVE)
#undef VK_DBUS_RESOLVE
  return all;
}

}  // namespace

const DBusLibrary* LoadDBus() {
  static const DBusLibrary* const loaded = []() -> const DBusLibrary* {
    std::string error;
    static const LoadedModule module = LoadedModule::Open(kDBusLibrary, error);
    static DBusLibrary library;
    return module && Resolve(module, library) ? &library : nullptr;
  }();
  return loaded;
}

}  // namespace vpc::host
