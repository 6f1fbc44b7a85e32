// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/user_folders.h"

#include <algorithm>
#include <string>

#include "platform/host/environment_posix.h"

namespace vpc::host {

// Finds folders through environment variables and keeps no state between calls. Each user folder
// takes its own XDG variable if that holds an absolute path, and otherwise a fixed place below
// HomeFolder. HOME itself is passed on unchecked, so callers may get an empty or relative path.
std::filesystem::path HomeFolder() {
  return EnvironmentVariable("HOME");
}

// A relative XDG_CONFIG_HOME is to be ignored, as the base directory
// convention says.
std::filesystem::path UserConfigFolder() {
  std::filesystem::path config = EnvironmentVariable("XDG_CONFIG_HOME");
  if (config.is_absolute()) return config;
  const std::filesystem::path home = HomeFolder();
  // Joined to an empty home, this would be the relative path .config, which depends on the current
  // folder.
  return home.empty() ? home : home / ".config";
}

std::filesystem::path UserDataFolder() {
  std::filesystem::path data = EnvironmentVariable("XDG_DATA_HOME");
  if (data.is_absolute()) return data;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / ".local" / "share";
}

std::filesystem::path UserStateFolder() {
  std::filesystem::path state = EnvironmentVariable("XDG_STATE_HOME");
  if (state.is_absolute()) return state;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / ".local" / "state";
}

// Relative entries are to be ignored, as the base directory convention says.
std::vector<std::filesystem::path> SystemConfigFolders() {
  std::vector<std::filesystem::path> folders;
  const std::string list = EnvironmentVariable("XDG_CONFIG_DIRS");
  for (size_t at = 0, end; at <= list.size(); at = end + 1) {
    // The last entry has no colon, so npos is cut to the size: "/a:b" gives 0 to 2, then 3 to 4,
    // and at 5 the loop ends.
    end = std::min(list.find(':', at), list.size());
    const std::filesystem::path folder = list.substr(at, end - at);
    if (folder.is_absolute()) folders.push_back(folder);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  return folders;
}

}  // namespace vpc::host
