// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/folder_index.h"

#include <algorithm>
#include <utility>

#include "platform/board/cp866.h"
#include "platform/dos/dos_path.h"
#include "platform/host/local_time.h"

namespace vpc {
namespace {

// Longer than the coarsest tick of the file systems a drive is likely on.
constexpr int64_t kStampTick = 1'000'000'000;

// A host name without a CP866 form gives nullopt; Fill then leaves it out of the index, so Find
// cannot return it.
std::optional<std::string> Folded(const std::string& host_name) {
  const auto cp866 = Utf8ToCp866(host_name);
  if (!cp866) return std::nullopt;
  return dos_path::FoldCase(*cp866);
}

}  // namespace

FolderIndexes::Index* FolderIndexes::Known(const host::Folder& dir, host::Entry& now) {
  now = dir.Stat();
  return Known(now);
}

// The index returned may be out of date, since only Current compares stamps. Each hit counts as a
// use and so puts off the folder's eviction.
FolderIndexes::Index* FolderIndexes::Known(const host::Entry& now) {
  if (now.kind != host::Kind::Folder) return nullptr;
  const auto found = folders_.find(Key{now.device, now.inode});
  if (found == folders_.end()) return nullptr;
  found->second.used = ++uses_;
  return &found->second;
}

void FolderIndexes::Fill(const host::Folder& dir, Index& index, const host::Entry& now) {
  ++listings_;
  index.names.clear();
  // Clock and stamp both date from before the listing. A change made while List runs leaves a
  // newer stamp on the host, or the same one with the index not yet settled.
  index.listed_at = host::WallClockNanoseconds();
  index.stamp = now.LastChange();
  index.own_change = false;
  std::vector<std::string> listing;
  dir.List(listing);
  for (std::string& host_name : listing) {
    if (auto folded = Folded(host_name)) index.names[*folded].push_back(std::move(host_name));
  }
}

FolderIndexes::Index* FolderIndexes::Current(const host::Folder& dir, const host::Entry* given) {
  host::Entry now;
  Index* index = given != nullptr ? Known(now = *given) : Known(dir, now);
  if (!index) {
    if (now.kind != host::Kind::Folder) return nullptr;
    if (folders_.size() >= kMaxFolders) {
      folders_.erase(std::min_element(folders_.begin(), folders_.end(), [](auto& a, auto& b) {
        return a.second.used < b.second.used;
      }));
    }
    index = &folders_[Key{now.device, now.inode}];
    index->used = ++uses_;
    Fill(dir, *index, now);
    return index;
  }
  // In seconds: for a folder changed at 5.0, a listing begun at 5.4 is not settled, one begun at
  // 6.1 is. If the launcher changes a folder at 10.3 that was listed at 10.0, the index is still
  // used at 10.8 but filled again from 11.0 on.
  const bool settled = index->listed_at > index->stamp + kStampTick;
  const bool recently_own =
      index->own_change && host::WallClockNanoseconds() < index->listed_at + kStampTick;
  if (index->stamp != now.LastChange() || !(settled || recently_own)) Fill(dir, *index, now);
  return index;
}

std::optional<std::string> FolderIndexes::Find(const host::Folder& dir, const std::string& folded,
                                               std::string& spelling, const host::Entry* now) {
  Index* index = Current(dir, now);
  if (!index) return std::nullopt;
  const auto found = index->names.find(folded);
  if (found == index->names.end()) return std::nullopt;
  // Host names that differ only in case share a key: of "Readme" and "README" the second wins, as
  // 45h sorts before 65h. The list has at least one name, because Removed drops emptied keys.
  const std::string& best = *std::min_element(found->second.begin(), found->second.end());
  spelling = Utf8ToCp866(best).value_or(std::string());
  return best;
}

void FolderIndexes::Added(const host::Entry& now, const std::string& host_name) {
  Index* index = Known(now);
  if (!index) return;
  const auto folded = Folded(host_name);
  if (!folded) return;
  std::vector<std::string>& names = index->names[*folded];
  if (std::find(names.begin(), names.end(), host_name) == names.end()) names.push_back(host_name);
  // Without the new stamp the next Current would take the launcher's own change for a foreign one
  // and list the folder again.
  index->stamp = now.LastChange();
  index->own_change = true;
}

void FolderIndexes::Removed(const host::Entry& now, const std::string& host_name) {
  Index* index = Known(now);
  if (!index) return;
  if (const auto folded = Folded(host_name)) {
    if (const auto found = index->names.find(*folded); found != index->names.end()) {
      std::erase(found->second, host_name);
      if (found->second.empty()) index->names.erase(found);
    }
  }
  index->stamp = now.LastChange();
  index->own_change = true;
}

void FolderIndexes::Distrust() {
  for (auto& [key, index] : folders_)
    index.own_change = false;
}

void FolderIndexes::Forget(const host::Entry& folder) {
  // The host may give a removed folder's inode number to a new folder, which would then find the
  // old names under its key.
  folders_.erase(Key{folder.device, folder.inode});
}

}  // namespace vpc
