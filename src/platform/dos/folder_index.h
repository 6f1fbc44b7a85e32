// SPDX-License-Identifier: GPL-2.0-or-later
// The entries of host folders by their names folded to one case, so that a
// name that matches no entry exactly is looked up without listing the
// folder each time: a script that fills a folder would otherwise list it
// once for every entry it adds.
//
// A folder's index is filled from a listing on first use, kept up to date
// by the launcher's own changes (Added, Removed) and listed again when the
// folder's modification or status-change time (which follows every entry
// made or removed, even when a program sets the modification time back) or
// its identity is no longer the one it was taken at. A host file system stamps changes with a
// coarse clock, so two changes within one tick share a stamp: an index taken less than a second
// after the folder last changed is not trusted and the folder is listed again. After the launcher's
// own change it is trusted, for a second from its last listing; so a change another program makes
// in the same tick as one of the launcher's is seen at most a second late.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host/host_folder.h"

namespace vpc {

class FolderIndexes {
 public:
  // At most this many folders are indexed at once; the one used longest ago
  // makes room for another.
  static constexpr size_t kMaxFolders = 32;

  // The host name in `dir` that matches `folded` (a CP866 name folded with
  // dos_path::FoldCase), the first in host byte order of those that do;
  // `spelling` gets it in CP866.
  // `now`, when given, is what the host has just said of `dir`.
  std::optional<std::string> Find(const host::Folder& dir, const std::string& folded,
                                  std::string& spelling, const host::Entry* now = nullptr);
  // The launcher has made the entry `host_name` in the folder that the host
  // now describes as `now`, or removed it.
  void Added(const host::Entry& now, const std::string& host_name);
  void Removed(const host::Entry& now, const std::string& host_name);
  // The launcher has removed the folder `folder`.
  void Forget(const host::Entry& folder);

  // Changes may have been made by another program in the same tick as the
  // launcher's latest ones: each index is trusted again only once settled.
  void Distrust();

  // How many times a folder was listed, for the tests.
  size_t listings() const { return listings_; }

 private:
  struct Key {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return key.device * 1'000'003 ^ key.inode; }
  };
  struct Index {
    // Folded CP866 name to the host names that fold to it.
    std::unordered_map<std::string, std::vector<std::string>> names;
    int64_t stamp = 0;      // the folder's modification time the names hold for
    int64_t listed_at = 0;  // wall clock when the last listing began
    bool own_change = false;
    uint64_t used = 0;
  };

  Index* Current(const host::Folder& dir, const host::Entry* given);
  Index* Known(const host::Folder& dir, host::Entry& now);
  Index* Known(const host::Entry& now);
  void Fill(const host::Folder& dir, Index& index, const host::Entry& now);

  std::unordered_map<Key, Index, KeyHash> folders_;
  uint64_t uses_ = 0;
  size_t listings_ = 0;
};

}  // namespace vpc
