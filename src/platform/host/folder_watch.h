// SPDX-License-Identifier: GPL-2.0-or-later
// A watch on a host folder and everything below it, by polling: each look
// compares the watched files' size and modification time, and the names
// present, with the look before. An editor's way of saving (in place, or a
// new file renamed over the old one) shows either way, and the same code
// serves every host; the looks are as frequent as the caller makes them.
//
// A look costs in proportion to the folders and the watched files, not to
// the other files beside them: a folder is listed again only when its own
// time stamps have moved (or were too recent to trust, on a file system
// with a coarse clock), and otherwise only its watched files are looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/host/host_folder.h"

namespace vpc::host {

class FolderWatch {
 public:
  // At most this many folders, this many levels below the folder, and this
  // many watched files are looked at; what lies beyond is not watched.
  static constexpr size_t kMaxFolders = 2000;
  static constexpr size_t kMaxDepth = 16;
  static constexpr size_t kMaxFiles = 20000;

  // Takes the first look now. Links are not followed (nothing outside the
  // folder is watched). `extensions` (".ini", in lower case; compared in
  // any case), when not empty, limits the watch to files of these kinds.
  explicit FolderWatch(std::filesystem::path folder, std::vector<std::string> extensions = {});

  // True when something below the folder was made, removed or changed since
  // the last look (or the first one).
  bool Changed();

  // The last look met one of the limits above: a line for the user saying
  // which, empty when it did not.
  const std::string& Limited() const { return limited_; }

  const std::filesystem::path& folder() const { return folder_; }
  // How many times a folder was listed, for the tests.
  size_t listings() const { return listings_; }

 private:
  struct Seen {
    uint64_t size = 0;
    int64_t modified = 0;
    bool operator==(const Seen&) const = default;
  };
  // A folder as its last listing found it.
  struct Listed {
    int64_t stamp = 0;      // its modification and status-change times then
    int64_t listed_at = 0;  // wall clock of that listing
    std::vector<std::string> folders;
    std::vector<std::string> files;  // the watched ones
  };
  using Snapshot = std::map<std::string, Seen>;
  Snapshot Look();
  const Listed& ListIfChanged(const std::string& relative, const Folder& folder);

  bool Watched(const std::string& name) const;

  std::filesystem::path folder_;
  std::vector<std::string> extensions_;
  // Look() fills these two, so they come before last_, which it makes.
  std::map<std::string, Listed> listed_;
  std::string limited_;
  size_t listings_ = 0;
  Snapshot last_;
};

}  // namespace vpc::host
