// SPDX-License-Identifier: GPL-2.0-or-later
// The window module's entry point, which the program looks up by name.
#include "frontend/window/window.h"
#include "frontend/window_module.h"

#include <string>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) vpc::FrontendHooks* vkstrt_open_window(
    const frontend::WindowOptions& options, frontend::HeadlessFrontend* script,
    std::string& error) {
  static_assert(std::is_same_v<decltype(&vkstrt_open_window), frontend::OpenWindowFunction>);
  return frontend::WindowFrontend::Open(options, script, error).release();
}
