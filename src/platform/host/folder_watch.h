// A watch on a host folder and everything below it, by polling: each look
// compares every file's size and modification time, and the names present,
// with the look before. An editor's way of saving (in place, or a new file
// renamed over the old one) shows either way, and the same code serves every
// host; the looks are as frequent as the caller makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vpc::host {

class FolderWatch {
 public:
  // Takes the first look now. Links are not followed (nothing outside the
  // folder is watched) and at most kMaxWatchedEntries entries are looked at,
  // so that a look costs no more than a folder of that size.
  // `extensions` (".ini", in lower case; compared in any case), when not
  // empty, limits the watch to files of these kinds.
  explicit FolderWatch(std::filesystem::path folder, std::vector<std::string> extensions = {});

  // True when something below the folder was made, removed or changed since
  // the last look (or the first one).
  bool Changed();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct Seen {
    uint64_t size = 0;
    int64_t modified = 0;  // the host's file time, in its own unit
    bool operator==(const Seen&) const = default;
  };
  using Snapshot = std::map<std::string, Seen>;
  Snapshot Look() const;

  bool Watched(const std::filesystem::path& file) const;

  std::filesystem::path folder_;
  std::vector<std::string> extensions_;
  Snapshot last_;
};

constexpr size_t kMaxWatchedEntries = 20000;

}  // namespace vpc::host
