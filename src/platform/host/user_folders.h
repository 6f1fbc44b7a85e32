// SPDX-License-Identifier: GPL-2.0-or-later
// The user's own folders, as the host's conventions name them: the home
// folder that "~" stands for, the folder of per-user configuration
// (XDG_CONFIG_HOME, or ~/.config; %APPDATA% on Windows) and that of per-user
// state kept between runs (XDG_STATE_HOME, or ~/.local/state; %LOCALAPPDATA%
// on Windows). Empty when the environment names none.
#pragma once

#include <filesystem>
#include <vector>

namespace vpc::host {

std::filesystem::path HomeFolder();
std::filesystem::path UserConfigFolder();
std::filesystem::path UserStateFolder();
// Per-user data (XDG_DATA_HOME, or ~/.local/share; %LOCALAPPDATA% on Windows).
std::filesystem::path UserDataFolder();
// The machine's configuration folders, the most important first
// (XDG_CONFIG_DIRS, or /etc/xdg; %PROGRAMDATA% on Windows).
std::vector<std::filesystem::path> SystemConfigFolders();

}  // namespace vpc::host
