/*
 * Finds the window module beside the running program, loads it and looks up its entry point. The
 * library and the function pointer travel together, since the pointer is good only while the
 * library stays loaded.
 */
#include "frontend/window_module.h"

#include <string>
#include <utility>

namespace frontend {

std::filesystem::path WindowModulePath() {
  return vpc::host::RunningProgramFile().parent_path() /
         ("vkstrt-window" + std::string(vpc::host::ModuleFileSuffix()));
}

WindowModule WindowModule::Load(const std::filesystem::path& path, std::string& error) {
  WindowModule module;
  module.library_ = vpc::host::LoadedModule::Open(path, error);
  if (!module.library_) return module;
  module.open_ = reinterpret_cast<OpenWindowFunction>(module.library_.Find(kOpenWindowSymbol));
  // The library stays held here, but the module tests false because open_ is null.
  if (module.open_ == nullptr) error = path.string() + " has no window in it";
  return module;
}

// Clearing the source's open_ makes a moved-from module test false.
WindowModule::WindowModule(WindowModule&& other) noexcept
    : library_(std::move(other.library_)), open_(std::exchange(other.open_, nullptr)) {}

WindowModule& WindowModule::operator=(WindowModule&& other) noexcept {
  if (this != &other) {
    library_ = std::move(other.library_);
    open_ = std::exchange(other.open_, nullptr);
  }
  return *this;
}

WindowModule::~WindowModule() = default;

}  // namespace frontend
