// SPDX-License-Identifier: GPL-2.0-or-later
// The user's own folders, as the host's conventions name them: the home
// folder that "~" stands for, and the folder of per-user configuration
// (XDG_CONFIG_HOME, or ~/.config; %APPDATA% on Windows). Empty when the
// environment names none.
#pragma once

#include <filesystem>

namespace vpc::host {

std::filesystem::path HomeFolder();
std::filesystem::path UserConfigFolder();

}  // namespace vpc::host
