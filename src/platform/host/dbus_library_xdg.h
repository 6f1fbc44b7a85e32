// SPDX-License-Identifier: GPL-2.0-or-later
// libdbus, loaded when the desktop portal is first asked rather than at
// start: it and the libraries it brings (eight in all on Debian) would cost
// every run their loading, and only the library's folder chooser uses them.
#pragma once

#include <dbus/dbus.h>

namespace vpc::host {

// Each function of libdbus that the portal calls.
#define VK_DBUS_FUNCTIONS(F)                \
  F(dbus_address_escape_value)              \
  F(dbus_bus_add_match)                     \
  F(dbus_bus_get_unique_name)               \
  F(dbus_bus_register)                      \
  F(dbus_connection_close)                  \
  F(dbus_connection_flush)                  \
  F(dbus_connection_open_private)           \
  F(dbus_connection_pop_message)            \
  F(dbus_connection_read_write)             \
  F(dbus_connection_send)                   \
  F(dbus_connection_set_exit_on_disconnect) \
  F(dbus_connection_unref)                  \
  F(dbus_error_free)                        \
  F(dbus_error_init)                        \
  F(dbus_error_is_set)                      \
  F(dbus_free)                              \
  F(dbus_message_get_args)                  \
  F(dbus_message_get_reply_serial)          \
  F(dbus_message_get_type)                  \
  F(dbus_message_has_path)                  \
  F(dbus_message_is_signal)                 \
  F(dbus_message_iter_append_basic)         \
  F(dbus_message_iter_append_fixed_array)   \
  F(dbus_message_iter_close_container)      \
  F(dbus_message_iter_get_arg_type)         \
  F(dbus_message_iter_get_basic)            \
  F(dbus_message_iter_init)                 \
  F(dbus_message_iter_init_append)          \
  F(dbus_message_iter_next)                 \
  F(dbus_message_iter_open_container)       \
  F(dbus_message_iter_recurse)              \
  F(dbus_message_new_method_call)           \
  F(dbus_message_set_no_reply)              \
  F(dbus_message_unref)

struct DBusLibrary {
#define VK_DBUS_POINTER(name) decltype(&::name) name = nullptr;
  VK_DBUS_FUNCTIONS(VK_DBUS_POINTER)
#undef VK_DBUS_POINTER
};

// libdbus with every function found, loaded at the first call; nullptr,
// then and at every later call, where it is not installed or lacks one.
const DBusLibrary* LoadDBus();

}  // namespace vpc::host
