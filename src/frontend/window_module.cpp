// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window_module.h"

#include <string>
#include <utility>

namespace frontend {

std::filesystem::path WindowModulePath() {
  const std::string module = "vkstrt-window" + std::string(vpc::host::ModuleFileSuffix());
  const std::filesystem::path folder = vpc::host::RunningProgramFile().parent_path();
  // Beside the program in the build tree; installed, where a game's private
  // files go: lib/games/vkstrt/ beside games/.
  std::error_code ec;
  if (std::filesystem::exists(folder / module, ec)) return folder / module;
  return folder.parent_path() / "lib" / "games" / "vkstrt" / module;
}

WindowModule WindowModule::Load(const std::filesystem::path& path, std::string& error) {
  WindowModule module;
  module.library_ = vpc::host::LoadedModule::Open(path, error);
  if (!module.library_) {
    error = "cannot load the window module: " + error;
    return module;
  }
  module.open_ = reinterpret_cast<OpenWindowFunction>(module.library_.Find(kOpenWindowSymbol));
  if (module.open_ == nullptr) error = path.string() + " has no window in it";
  return module;
}

}  // namespace frontend
