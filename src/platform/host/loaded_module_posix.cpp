// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/loaded_module.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

namespace vpc::host {

// Loads shared objects with dlopen and looks up their symbols with dlsym. A LoadedModule holds one
// dlopen reference, which moves with it and is given back in its destructor; RTLD_NODELETE keeps
// the code mapped even then.
std::string_view ModuleFileSuffix() {
  return ".so";
}

LoadedModule LoadedModule::Open(const std::filesystem::path& path, std::string& error) {
  LoadedModule module;
  module.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (module.handle_ == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "cannot load " + path.string();
  }
  return module;
}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
  if (this != &other) {
    // Takes the old handle and closes it at the end of this block.
    LoadedModule gone(std::move(*this));
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* LoadedModule::Find(const char* name) const {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace vpc::host
