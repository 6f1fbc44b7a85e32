// SPDX-License-Identifier: GPL-2.0-or-later
// The window lives in a module of its own, vkstrt-window.so (.dll on
// Windows) beside the program or in ../lib/vkstrt/ from it, which the program
// loads only when a window is wanted: a headless run never loads SDL and the
// many libraries it needs.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "frontend/window_options.h"
#include "platform/host/loaded_module.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

class HeadlessFrontend;

// The module's entry point, found by this name: opens the window (`script`
// as for WindowFrontend::Open), or returns nullptr with `error` set. The
// caller owns the window; it must be gone before the module is.
inline constexpr char kOpenWindowSymbol[] = "vkstrt_open_window";
using OpenWindowFunction = vpc::FrontendHooks* (*)(const WindowOptions& options,
                                                   HeadlessFrontend* script, std::string& error);

// Where the module is: next to the running program if it is there, else in
// lib/vkstrt/ of the folder above the program's (an installed vkstrt).
std::filesystem::path WindowModulePath();

// A loaded window module.
class WindowModule {
 public:
  WindowModule() = default;
  // Loads the module at `path`; an empty one, with `error` set, when it
  // cannot be loaded or has no entry point.
  static WindowModule Load(const std::filesystem::path& path, std::string& error);
  WindowModule(WindowModule&& other) noexcept
      : library_(std::move(other.library_)), open_(std::exchange(other.open_, nullptr)) {}
  WindowModule& operator=(WindowModule&& other) noexcept {
    if (this != &other) {
      library_ = std::move(other.library_);
      open_ = std::exchange(other.open_, nullptr);
    }
    return *this;
  }
  WindowModule(const WindowModule&) = delete;
  WindowModule& operator=(const WindowModule&) = delete;
  ~WindowModule() = default;

  explicit operator bool() const { return open_ != nullptr; }
  OpenWindowFunction open() const { return open_; }

 private:
  vpc::host::LoadedModule library_;
  OpenWindowFunction open_ = nullptr;
};

}  // namespace frontend
