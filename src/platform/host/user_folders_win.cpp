// SPDX-License-Identifier: GPL-2.0-or-later
#include <stdlib.h>

#include "platform/host/user_folders.h"

namespace vpc::host {
namespace {

// Finds the folders through environment variables, an unset one giving an empty path. Except for
// HomeFolder, a relative value counts as no folder too.
std::filesystem::path Variable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path HomeFolder() {
  return Variable(L"USERPROFILE");
}

std::filesystem::path UserConfigFolder() {
  const std::filesystem::path roaming = Variable(L"APPDATA");
  return roaming.is_absolute() ? roaming : std::filesystem::path();
}

std::filesystem::path UserDataFolder() {
  // Data and state are the same folder here, so files of both kinds need names that differ.
  return UserStateFolder();
}

std::filesystem::path UserStateFolder() {
  const std::filesystem::path local = Variable(L"LOCALAPPDATA");
  return local.is_absolute() ? local : std::filesystem::path();
}

std::vector<std::filesystem::path> SystemConfigFolders() {
  const std::filesystem::path machine = Variable(L"PROGRAMDATA");
  // An empty list, not a list holding an empty path.
  if (!machine.is_absolute()) return {};
  return {machine};
}

}  // namespace vpc::host
