// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/dosbox_place.h"

#include "platform/host/process.h"

namespace vpc::host {

std::optional<std::filesystem::path> FindDosbox() {
  return FindOnPath("dosbox");
}

}  // namespace vpc::host
