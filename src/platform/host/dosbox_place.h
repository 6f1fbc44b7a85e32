// SPDX-License-Identifier: GPL-2.0-or-later
// Where this host keeps the DOSBox that runs DOS programs when the player
// names none.
#pragma once

#include <filesystem>
#include <optional>

namespace vpc::host {

struct FoundDosbox {
  std::filesystem::path program;
  bool on_path = false;  // found as "dosbox" on the PATH
};

// The DOSBox program to start: on POSIX hosts "dosbox" on the PATH; on
// Windows DOSBox.exe beside this program, else dosbox on the PATH, else the
// newest DOSBox* folder's DOSBox.exe in the Program Files folders. nullopt
// when there is none.
std::optional<FoundDosbox> FindDosbox();

}  // namespace vpc::host
