// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <string>
#include <utility>

#include "platform/host/loaded_module.h"
#include "platform/host/wide_text_win.h"

namespace vpc::host {
namespace {

// Loads DLLs, finds their exports and asks Windows for the running program's path. When a load
// fails, LastErrorText reads the error code before its own calls can change it, and gives the bare
// number if the system has no text for it. A LoadedModule holds one library reference, which moves
// with it and goes back through FreeLibrary.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  LocalFree(text);
  // System messages end in a full stop and a line break, which would split the text they are put
  // into.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : Utf8FromWide(message);
}

}  // namespace

std::filesystem::path RunningProgramFile() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the length returned equals the buffer's size, so only a
    // smaller length means a whole path. Otherwise the buffer doubles: 260, 520, 1040.
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);
  }
}

std::string_view ModuleFileSuffix() {
  return ".dll";
}

LoadedModule LoadedModule::Open(const std::filesystem::path& path, std::string& error) {
  LoadedModule module;
  // Only the module's own folder and the system's are searched for the
  // DLLs it needs (SDL2.dll beside it), never the current folder; a module
  // named without a folder is one of the system's.
  const DWORD search = path.is_absolute()
                           ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
                           : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  HMODULE handle = LoadLibraryExW(path.c_str(), nullptr, search);
  if (handle == nullptr) {
    error = path.string() + ": " + LastErrorText();
    return module;
  }
  // Pinned: it stays mapped until the process ends, as on other hosts.
  HMODULE pinned = nullptr;
  // An HMODULE is the module's base address, so it can serve as the address to look up.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<const wchar_t*>(handle), &pinned);
  module.handle_ = handle;
  return module;
}

LoadedModule::LoadedModule(LoadedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LoadedModule& LoadedModule::operator=(LoadedModule&& other) noexcept {
  if (this != &other) {
    // Takes the old handle and frees it at the end of this block.
    LoadedModule gone(std::move(*this));
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* LoadedModule::Find(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace vpc::host
