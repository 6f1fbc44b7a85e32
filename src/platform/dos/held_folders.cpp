// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/held_folders.h"

#include <algorithm>
#include <utility>

namespace vpc {
namespace {

// Compares whole names, not characters, and a list counts as its own prefix, so dropping what lies
// below a changed folder drops that folder too.
bool StartsWith(const std::vector<std::string>& names, const std::vector<std::string>& prefix) {
  return names.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), names.begin());
}

}  // namespace

// Names must match byte for byte, so one folder reached by two spellings has two entries.
std::vector<HeldFolders::Held>::iterator HeldFolders::Find(char drive,
                                                           const std::vector<std::string>& names,
                                                           size_t count) {
  return std::find_if(held_.begin(), held_.end(), [&](const Held& held) {
    return held.drive == drive && held.names.size() == count &&
           std::equal(held.names.begin(), held.names.end(), names.begin());
  });
}

const HeldFolders::Place* HeldFolders::Deepest(char drive, const std::vector<std::string>& names,
                                               size_t limit, size_t& count, host::Entry& now) {
  count = 0;
  const Place* deepest = nullptr;
  // Goes from the root down and stops at the first folder not held: with A and A\B\C held but not
  // A\B, the result is A with a count of 1.
  for (size_t k = 1; k <= std::min(limit, names.size()); ++k) {
    const auto held = Find(drive, names, k);
    if (held == held_.end()) break;
    const host::Entry seen = held->place.walk.folder().Stat();
    if (seen.kind != host::Kind::Folder || !seen.SameObject(held->entry) ||
        seen.LastChange() != held->entry.LastChange()) {
      // A copy, because erase_if moves and destroys the very elements this name list lives in.
      const std::vector<std::string> changed = held->names;
      std::erase_if(held_, [&](const Held& below) {
        return below.drive == drive && StartsWith(below.names, changed);
      });
      break;
    }
    // Refreshes the upper folders as well; if one were evicted, those held below it could not be
    // reached.
    held->used = ++uses_;
    deepest = &held->place;
    count = k;
    now = seen;
  }
  return deepest;
}

void HeldFolders::Hold(char drive, const std::vector<std::string>& names, size_t count,
                       const std::vector<std::string>& spelled, const host::ConfinedWalk& walk,
                       const host::Entry& entry) {
  auto held = Find(drive, names, count);
  if (held == held_.end()) {
    if (held_.size() >= kMaxFolders) {
      held_.erase(std::min_element(held_.begin(), held_.end(),
                                   [](const Held& a, const Held& b) { return a.used < b.used; }));
    }
    // The insertion may move the vector's storage, so `held` is taken anew from its result.
    held = held_.insert(
        held_.end(),
        Held{drive, {names.begin(), names.begin() + std::ptrdiff_t(count)}, {walk, {}}, {}, 0});
  } else {
    held->place.walk = walk;
  }
  held->place.spelled.assign(spelled.begin(), spelled.begin() + std::ptrdiff_t(count));
  held->entry = entry;
  held->used = ++uses_;
}

void HeldFolders::ChangedByTheLauncher(const host::Entry& now) {
  // Goes through all entries, as the same folder may be held under several spellings or drives.
  // With the new times taken over, Deepest does not see the launcher's change as a foreign one.
  for (Held& held : held_) {
    if (held.entry.SameObject(now)) held.entry = now;
  }
}

}  // namespace vpc
