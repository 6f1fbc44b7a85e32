// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/folder_watch.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <utility>

#include "platform/host/local_time.h"

namespace vpc::host {
namespace {

// Longer than the coarsest tick of the file systems a folder is likely on:
// a listing taken within it of the folder's last change is taken again.
constexpr int64_t kStampTick = 2'000'000'000;

}  // namespace

FolderWatch::FolderWatch(std::filesystem::path folder, std::vector<std::string> extensions)
    : folder_(std::move(folder)), extensions_(std::move(extensions)), last_(Look()) {}

bool FolderWatch::Watched(const std::string& name) const {
  if (extensions_.empty()) return true;
  // The extension is the last one with its dot: "Font.INI" gives ".ini" and "a.tar.gz" gives
  // ".gz". A file named just ".ini" has none and is not matched.
  std::string extension = std::filesystem::path(name).extension().string();
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end();
}

bool FolderWatch::Changed() {
  Snapshot now = Look();
  if (now == last_) return false;
  last_ = std::move(now);
  return true;
}

const FolderWatch::Listed& FolderWatch::ListIfChanged(const std::string& relative,
                                                      const Folder& folder) {
  // Read before the listing: a change made while the names are being read then leaves an older
  // stamp here, and the next look lists again.
  const int64_t stamp = folder.Stat().LastChange();
  Listed& listed = listed_[relative];
  // For a folder changed at 10 s, a listing at 11 s is not settled (11 > 12 fails) and is repeated
  // at the next look, while one at 13 s is kept until the stamp moves.
  const bool settled = listed.listed_at > listed.stamp + kStampTick;
  // A listing time of 0 marks the entry that operator[] has just made, with nothing listed yet.
  if (listed.listed_at != 0 && listed.stamp == stamp && settled) return listed;
  listed = Listed{stamp, WallClockNanoseconds(), {}, {}};
  ++listings_;
  std::vector<std::string> names;
  folder.List(names);
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    // Links, other kinds and names gone since the listing go into neither list.
    const Kind kind = folder.StatEntry(name).kind;
    if (kind == Kind::Folder) {
      listed.folders.push_back(std::move(name));
    } else if (kind == Kind::File && Watched(name)) {
      listed.files.push_back(std::move(name));
    }
  }
  return listed;
}

FolderWatch::Snapshot FolderWatch::Look() {
  Snapshot seen;
  limited_.clear();
  struct Due {
    std::string relative;  // "" for the folder itself, "res/font" below it
    Folder folder;
    size_t depth = 0;
  };
  std::deque<Due> due;
  Folder root;
  // A folder that cannot be read, or goes meanwhile, gives what was seen.
  if (Folder::Open(folder_, root)) return seen;
  due.push_back({"", std::move(root), 0});
  size_t folders = 0;
  std::map<std::string, Listed> still;
  while (!due.empty()) {
    // Taken from the front while subfolders join at the back, so the walk goes level by level and
    // a limit cuts off the deepest folders first.
    Due here = std::move(due.front());
    due.pop_front();
    // The 2001st folder ends the walk, after 2000 were looked at.
    if (++folders > kMaxFolders) {
      limited_ = "watching only the first " + std::to_string(kMaxFolders) + " folders of " +
                 folder_.string();
      break;
    }
    const Listed& listed = ListIfChanged(here.relative, here.folder);
    still[here.relative] = listed;
    const std::string prefix = here.relative.empty() ? "" : here.relative + "/";
    // Makes an entry of zeros under the folder's path, so that even an empty folder made or
    // removed alters the snapshot.
    seen[here.relative];  // the folder's own names count
    for (const std::string& name : listed.files) {
      if (seen.size() >= kMaxFiles) {
        limited_ = "watching only the first " + std::to_string(kMaxFiles) + " files of " +
                   folder_.string();
        break;
      }
      // Done at every look, also when the listing was reused, because an edit in place need not
      // touch the folder's own stamps. A file that has gone gets no entry and so shows as removed.
      const Entry entry = here.folder.StatEntry(name);
      if (entry.kind == Kind::File) seen[prefix + name] = Seen{entry.size, entry.modified_ns};
    }
    for (const std::string& name : listed.folders) {
      // The root has depth 0; folders at depth 16 are still looked at, but 16 + 1 > 16 keeps
      // theirs out.
      if (here.depth + 1 > kMaxDepth) {
        limited_ = "watching only " + std::to_string(kMaxDepth) + " levels of folders below " +
                   folder_.string();
        break;
      }
      Folder below;
      if (here.folder.OpenFolder(name, below)) continue;  // gone, or now a link
      due.push_back({prefix + name, std::move(below), here.depth + 1});
    }
  }
  // Folders no longer there are forgotten.
  listed_ = std::move(still);
  return seen;
}

}  // namespace vpc::host
