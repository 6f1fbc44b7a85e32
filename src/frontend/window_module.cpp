#include "frontend/window_module.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

namespace frontend {

std::filesystem::path WindowModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path{} : program.parent_path()) / "vkstrt-window.so";
}

WindowModule WindowModule::Load(const std::filesystem::path& path, std::string& error) {
  // Kept in memory once loaded: the libraries SDL brings register exit
  // handlers that must still find their code when the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "cannot load " + path.string();
    return {};
  }
  WindowModule module;
  module.handle_ = handle;
  module.open_ = reinterpret_cast<OpenWindowFunction>(dlsym(handle, kOpenWindowSymbol));
  if (module.open_ == nullptr) error = path.string() + " has no window in it";
  return module;
}

WindowModule::WindowModule(WindowModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), open_(std::exchange(other.open_, nullptr)) {}

WindowModule& WindowModule::operator=(WindowModule&& other) noexcept {
  if (this != &other) {
    WindowModule gone(std::move(*this));
    handle_ = std::exchange(other.handle_, nullptr);
    open_ = std::exchange(other.open_, nullptr);
  }
  return *this;
}

WindowModule::~WindowModule() {
  if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace frontend
