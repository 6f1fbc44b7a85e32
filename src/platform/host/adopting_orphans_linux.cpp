// SPDX-License-Identifier: GPL-2.0-or-later
#include <sys/prctl.h>

#include "platform/host/adopting_orphans_posix.h"

namespace vpc::host {

// Sets the process-wide child-subreaper flag unless it is already on, so a nested instance leaves
// the outer one's setting alone.
AdoptingOrphans::AdoptingOrphans() {
  int was = 0;
  if (prctl(PR_GET_CHILD_SUBREAPER, &was) == 0 && was == 0) {
    set_ = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  }
}

AdoptingOrphans::~AdoptingOrphans() {
  if (set_) prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace vpc::host
