// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/dosbox_place.h"

#include <utility>

#include "platform/host/process.h"

namespace vpc::host {

// Looks for "dosbox" on the PATH only, so whatever it finds is marked `on_path`; finding none
// gives nullopt.
std::optional<FoundDosbox> FindDosbox() {
  std::optional<std::filesystem::path> program = FindOnPath("dosbox");
  if (!program) return std::nullopt;
  return FoundDosbox{std::move(*program), true};
}

}  // namespace vpc::host
