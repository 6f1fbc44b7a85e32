// SPDX-License-Identifier: GPL-2.0-or-later
// A page starts no process, so none is left to adopt.
#include "platform/host/adopting_orphans_posix.h"

namespace vpc::host {

AdoptingOrphans::AdoptingOrphans() = default;
AdoptingOrphans::~AdoptingOrphans() = default;

}  // namespace vpc::host
