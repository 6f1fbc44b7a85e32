// SPDX-License-Identifier: GPL-2.0-or-later
// The folders that walks from a drive's root reached lately, held open, so
// that the next path through one of them starts there: a second name in
// the same folder costs a look at that folder and none at the folders on
// the way. A held folder is used only while the host says that it, and
// every held folder above it, is still the very folder the walk reached
// and unchanged but for the launcher's own changes: a folder moved,
// replaced or changed by another program is walked to again from the root,
// so what a held handle reaches is what a walk from the root would reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/confined_walk.h"
#include "platform/host/host_folder.h"

namespace vpc {

class HeldFolders {
 public:
  // At most this many folders are held at once; the one used longest ago
  // makes room for another.
  static constexpr size_t kMaxFolders = 32;

  // A held folder: `walk` stands in it, `spelled` are the names that lead
  // there from the root as the host spells them (CP866).
  struct Place {
    host::ConfinedWalk walk;
    std::vector<std::string> spelled;
  };

  // The deepest held folder that the first names of `names` (at most
  // `limit`) lead to on drive `drive`, with in `count` how many lead there;
  // nullptr when none does. Each held folder on the way is looked at once
  // (`now` is what the host said of the one returned); one that changed is
  // let go, with those below it.
  const Place* Deepest(char drive, const std::vector<std::string>& names, size_t limit,
                       size_t& count, host::Entry& now);
  // `walk` stands in the folder the first `count` of `names` lead to, which
  // the host described as `entry` on the way there.
  void Hold(char drive, const std::vector<std::string>& names, size_t count,
            const std::vector<std::string>& spelled, const host::ConfinedWalk& walk,
            const host::Entry& entry);
  // The launcher itself has changed an entry of the folder the host now
  // describes as `now`.
  void ChangedByTheLauncher(const host::Entry& now);
  // Lets every folder go (a folder was removed, or a program started by the
  // launcher may have changed any of them).
  void Clear() { held_.clear(); }

 private:
  struct Held {
    char drive = 'C';
    std::vector<std::string> names;  // as the path gave them: the key
    Place place;
    host::Entry entry;
    uint64_t used = 0;
  };
  std::vector<Held>::iterator Find(char drive, const std::vector<std::string>& names, size_t count);

  std::vector<Held> held_;
  uint64_t uses_ = 0;
};

}  // namespace vpc
