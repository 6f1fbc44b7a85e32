// SPDX-License-Identifier: GPL-2.0-or-later
#include <stdlib.h>

#include "platform/host/user_folders.h"

namespace vpc::host {
namespace {

std::filesystem::path Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path HomeFolder() {
  return Variable("HOME");
}

// A relative XDG_CONFIG_HOME is to be ignored, as the base directory
// convention says.
std::filesystem::path UserConfigFolder() {
  std::filesystem::path config = Variable("XDG_CONFIG_HOME");
  if (config.is_absolute()) return config;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / ".config";
}

std::filesystem::path UserDataFolder() {
  std::filesystem::path data = Variable("XDG_DATA_HOME");
  if (data.is_absolute()) return data;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / ".local" / "share";
}

std::filesystem::path UserStateFolder() {
  std::filesystem::path state = Variable("XDG_STATE_HOME");
  if (state.is_absolute()) return state;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / ".local" / "state";
}

}  // namespace vpc::host
