// SPDX-License-Identifier: GPL-2.0-or-later
// Shared libraries loaded while the program runs, so that a part with heavy
// dependencies of its own is loaded only when it is wanted.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vpc::host {

// The file of the running program; empty when the host cannot say.
std::filesystem::path RunningProgramFile();

// How the host's loadable modules' file names end (".so", ".dll").
std::string_view ModuleFileSuffix();

// A loaded module. It stays mapped once loaded, also after it is closed:
// libraries it brings may register exit handlers that must still find their
// code when the process ends.
class LoadedModule {
 public:
  LoadedModule() = default;
  // Loads the module at `path` with every symbol bound at once; an empty
  // one, with `error` set to the loader's reason, when it cannot be loaded.
  static LoadedModule Open(const std::filesystem::path& path, std::string& error);
  LoadedModule(LoadedModule&& other) noexcept;
  LoadedModule& operator=(LoadedModule&& other) noexcept;
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  ~LoadedModule();

  explicit operator bool() const { return handle_ != nullptr; }
  // The address of the module's symbol `name`; nullptr when it has none.
  void* Find(const char* name) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace vpc::host
