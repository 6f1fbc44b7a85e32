// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <mutex>

namespace frontend {
namespace {

// The handler OnXError replaced; it still gets every error not swallowed there.
XErrorHandler previous_handler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void IgnoreMessagesToWindowsThatAreGone() {
  static std::once_flag once;
  // Installing twice would save OnXError as its own predecessor, and a forwarded error would then
  // recurse without end.
  std::call_once(once, [] { previous_handler = XSetErrorHandler(OnXError); });
}

}  // namespace frontend
