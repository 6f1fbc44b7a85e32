// SPDX-License-Identifier: GPL-2.0-or-later
// In a page the window is the page's canvas, and its front-end is linked in:
// the window module a desktop loads is this one, found without loading.
#include <string>

#include "frontend/page/page_frontend.h"
#include "frontend/window_module.h"

namespace frontend {
namespace {

vpc::FrontendHooks* OpenPage(const WindowOptions& options, HeadlessFrontend* script,
                             std::string& error) {
  if (script != nullptr) {
    error = "a page takes its keys from the page, not from an input script";
    return nullptr;
  }
  return new PageFrontend(options);
}

}  // namespace

std::filesystem::path WindowModulePath() {
  return "the page";
}

WindowModule WindowModule::Load(const std::filesystem::path&, std::string&) {
  WindowModule module;
  module.open_ = &OpenPage;
  return module;
}

}  // namespace frontend
