// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/confined_walk.h"

#include <utility>

namespace vpc::host {
namespace {

std::error_code Denied() {
  return std::make_error_code(std::errc::permission_denied);
}

}  // namespace

ConfinedWalk::ConfinedWalk(const Folder& root, const std::filesystem::path& root_path)
    : root_(&root), root_path_(root_path), folder_(Root()) {}

std::shared_ptr<const Folder> ConfinedWalk::Root() const {
  return {std::shared_ptr<const Folder>(), root_};
}

std::error_code ConfinedWalk::Leaf(const std::string& name, std::string& leaf, Entry& entry,
                                   const Entry* seen) {
  if (!valid()) return std::make_error_code(std::errc::no_such_file_or_directory);
  entry = seen != nullptr ? *seen : folder_->StatEntry(name);
  if (entry.kind != Kind::Link) {
    leaf = name;
    return {};
  }
  if (++links_ > kMaxLinks) return Denied();
  std::string target;
  if (const std::error_code e = folder_->ReadLink(name, target)) return e;
  return FollowTarget(target, leaf, entry);
}

std::error_code ConfinedWalk::Enter(const std::string& name) {
  std::string leaf;
  Entry entry;
  if (const std::error_code e = Leaf(name, leaf, entry)) return e;
  if (entry.kind == Kind::Missing)
    return std::make_error_code(std::errc::no_such_file_or_directory);
  if (entry.kind != Kind::Folder) return std::make_error_code(std::errc::not_a_directory);
  if (leaf.empty()) return {};  // the root itself, where the walk already is
  return EnterExact(leaf);
}

std::error_code ConfinedWalk::EnterLeaf(const std::string& leaf) {
  if (leaf.empty()) return {};
  return EnterExact(leaf);
}

std::error_code ConfinedWalk::EnterExact(const std::string& leaf) {
  auto next = std::make_shared<Folder>();
  if (const std::error_code e = folder_->OpenFolder(leaf, *next)) return e;
  folder_ = std::move(next);
  names_.push_back(leaf);
  return {};
}

// The parent is reopened from the root, name by name, rather than through
// "..": that way it is the folder the names lead to now.
std::error_code ConfinedWalk::Up() {
  if (names_.empty()) return Denied();
  names_.pop_back();
  std::shared_ptr<const Folder> folder = Root();
  for (const std::string& name : names_) {
    auto next = std::make_shared<Folder>();
    if (const std::error_code e = folder->OpenFolder(name, *next)) return e;
    folder = std::move(next);
  }
  folder_ = std::move(folder);
  return {};
}

std::error_code ConfinedWalk::FollowTarget(const std::string& target, std::string& leaf,
                                           Entry& entry) {
  const std::filesystem::path path(target);
  std::vector<std::string> parts;
  for (const auto& part : path.relative_path()) {
    if (!part.empty() && part != ".") parts.push_back(part.string());
  }
  if (path.is_absolute()) {
    // An absolute target counts only when it is spelled from the root's own
    // path; the walk then starts over at the root.
    auto at = parts.begin();
    for (const auto& root_part : root_path_.relative_path()) {
      if (root_part.empty()) continue;
      if (at == parts.end() || *at != root_part.string()) return Denied();
      ++at;
    }
    parts.erase(parts.begin(), at);
    names_.clear();
    folder_ = Root();
  }
  // The target ends in the folder it names itself ("..", "", "."): that
  // folder is the leaf.
  const bool names_folder = parts.empty() || parts.back() == "..";
  for (size_t i = 0; i + (names_folder ? 0 : 1) < parts.size(); ++i) {
    const std::error_code e = parts[i] == ".." ? Up() : Enter(parts[i]);
    if (e) return e;
  }
  if (!names_folder) return Leaf(parts.back(), leaf, entry);
  if (names_.empty()) {
    leaf.clear();
    entry = folder_->Stat();
    return {};
  }
  leaf = names_.back();
  if (const std::error_code e = Up()) return e;
  entry = folder_->StatEntry(leaf);
  return {};
}

}  // namespace vpc::host
