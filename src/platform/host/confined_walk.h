// SPDX-License-Identifier: GPL-2.0-or-later
// A place below a root folder, reached from the root one name at a time
// through folder handles. A symbolic link met on the way stands for its
// target when that lies below the same root, and is followed here, name by
// name, with a bound on the number of links; any other link, and ".." above
// the root, is "permission denied". So nothing this walk reaches is outside
// the root, however the folders change meanwhile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/host/host_folder.h"

namespace vpc::host {

class ConfinedWalk {
 public:
  // At most this many links are followed in one walk.
  static constexpr int kMaxLinks = 40;

  // Starts at `root`, whose absolute host path is `root_path`; both must
  // outlive the walk. An invalid walk (`root` not open) reaches nothing.
  ConfinedWalk(const Folder& root, const std::filesystem::path& root_path);
  // A copy is another walk at the same place, sharing the folder's handle
  // until one of them moves on: a walk never changes a folder it holds.
  ConfinedWalk(const ConfinedWalk&) = default;
  ConfinedWalk& operator=(const ConfinedWalk&) = default;
  ConfinedWalk(ConfinedWalk&&) noexcept = default;
  ConfinedWalk& operator=(ConfinedWalk&&) noexcept = default;

  bool valid() const { return folder_->valid(); }
  // The folder the walk is in.
  const Folder& folder() const { return *folder_; }
  // The host names from the root to that folder.
  const std::vector<std::string>& names() const { return names_; }

  // Where the entry `name` of the current folder leads: a link is followed,
  // and the walk moves to the folder that holds what it names. `leaf` is
  // then that entry's name there (never a link; missing when it does not
  // exist) and `entry` what the host says of it; an empty `leaf` is the root
  // itself.
  // `seen`, when given, is what the host has just said of `name`.
  std::error_code Leaf(const std::string& name, std::string& leaf, Entry& entry,
                       const Entry* seen = nullptr);
  // Goes into the folder `name` of the current folder, a link followed.
  std::error_code Enter(const std::string& name);
  // Goes into the folder `leaf` that Leaf gave (no link; "" is the folder
  // the walk is in), without looking at it again: the folder is opened
  // without following links, so an entry changed meanwhile fails.
  std::error_code EnterLeaf(const std::string& leaf);

 private:
  std::error_code Up();
  std::error_code FollowTarget(const std::string& target, std::string& leaf, Entry& entry);
  std::error_code EnterExact(const std::string& leaf);

  // The root, not owned (the walk's caller keeps it open).
  std::shared_ptr<const Folder> Root() const;

  const Folder* root_;
  std::filesystem::path root_path_;
  std::shared_ptr<const Folder> folder_;
  std::vector<std::string> names_;
  int links_ = 0;
};

}  // namespace vpc::host
