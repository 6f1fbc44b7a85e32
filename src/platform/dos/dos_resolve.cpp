// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_resolve.h"

#include <utility>

#include "platform/board/cp866.h"
#include "platform/dos/dos_runner.h"

namespace vpc {
namespace fs = std::filesystem;

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined.push_back('\\');
    joined += name;
  }
  return joined;
}

// A host name (UTF-8) as a piece of a host path: one made from a char string
// would take its bytes in the system's code page on Windows.
fs::path HostPiece(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

HostInfo InfoOf(const host::Entry& entry) {
  HostInfo info;
  info.exists = entry.kind != host::Kind::Missing;
  info.is_dir = entry.kind == host::Kind::Folder;
  info.is_device =
      info.exists && entry.kind != host::Kind::Folder && entry.kind != host::Kind::File;
  info.read_only = entry.read_only;
  info.size_bytes = entry.size;
  info.entry = entry;
  return info;
}

// The host name of `name` (CP866) in `dir`: the exact name when it exists,
// else the first (in host byte order) that matches blind to case.
// `spelling` gets the host entry's name in CP866.
std::optional<std::string> DosPaths::LookupEntry(const host::Folder& dir, const std::string& name,
                                                 std::string& spelling, host::Entry& seen,
                                                 const host::Entry* dir_now) const {
  const std::string exact = Cp866ToUtf8(name);
  seen = dir.StatEntry(exact);
  if (seen.kind != host::Kind::Missing) {
    spelling = name;
    return exact;
  }
  return indexes_.Find(dir, dos_path::FoldCase(name), spelling, dir_now);
}

void DosPaths::Added(const ResolvedPath& r) {
  const host::Entry now = r.parent().Stat();
  indexes_.Added(now, r.leaf);
  held_.ChangedByTheLauncher(now);
}

void DosPaths::Removed(const ResolvedPath& r) {
  if (r.info.is_dir) {
    indexes_.Forget(r.info.entry);
    held_.Clear();
  }
  const host::Entry now = r.parent().Stat();
  indexes_.Removed(now, r.leaf);
  held_.ChangedByTheLauncher(now);
}

DosError ResolvedPath::OpenFolder(host::Folder& out) const {
  const std::error_code e = leaf.empty() ? parent().Duplicate(out) : parent().OpenFolder(leaf, out);
  return e ? FromHostError(e, DosError::PathNotFound) : DosError::None;
}

DosPaths::DosPaths(const std::map<char, fs::path>& drives, std::string_view start) {
  for (auto& [letter, folder] : drives) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec) root = fs::absolute(folder).lexically_normal();
    const char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 0x20 : letter);
    // A folder that cannot be opened leaves the drive without entries.
    host::Folder handle;
    host::Folder::Open(root, handle);
    drives_[upper] = Drive{std::move(root), std::move(handle), {}};
  }
  const dos_path::ParsedPath parsed = dos_path::Parse(start);
  current_ = parsed.drive.value_or('C');
  // A start folder that cannot be reached leaves the drive at its root.
  ResolvedPath r;
  if (Resolve(parsed, r) == DosError::None && r.info.is_dir) {
    drives_[r.drive].cwd = std::move(r.names);
  }
}

DosError DosPaths::Resolve(const dos_path::ParsedPath& parsed, ResolvedPath& out,
                           bool lenient) const {
  const char letter = parsed.drive.value_or(current_);
  const auto drive = drives_.find(letter);
  if (drive == drives_.end()) return DosError::InvalidDrive;
  for (const std::string& name : parsed.components) {
    if (name != "." && name != ".." && !dos_path::IsValidName(name)) {
      return DosError::InvalidFilename;
    }
  }
  std::vector<std::string> names;
  if (!parsed.absolute) names = drive->second.cwd;
  dos_path::ApplyComponents(names, parsed.components);
  const std::vector<std::string> written = names;

  host::ConfinedWalk walk(drive->second.folder, drive->second.root);
  std::string leaf;  // the entry named so far, in walk's folder; "" for the folder itself
  // The root is a folder; what the host says of it only counts when it is
  // what the path names.
  HostInfo info;
  if (walk.valid() && names.empty()) {
    info = InfoOf(walk.folder().Stat());
  } else if (walk.valid()) {
    info.exists = info.is_dir = true;
  }
  // The walk starts in the deepest folder on the way that is held, never in
  // the entry the path names itself.
  size_t at = 0;
  host::Entry held_now;  // what the host has just said of that folder
  const host::Folder* held_folder = nullptr;
  if (!names.empty()) {
    if (const HeldFolders::Place* held =
            held_.Deepest(letter, names, names.size() - 1, at, held_now)) {
      walk = held->walk;
      held_folder = &walk.folder();
      std::copy(held->spelled.begin(), held->spelled.end(), names.begin());
    }
  }
  fs::path rest;  // names below an entry that is no folder, as written
  for (; at < names.size(); ++at) {
    std::string& name = names[at];
    if (!info.is_dir) {
      if (!lenient) return DosError::PathNotFound;
      rest /= HostPiece(Cp866ToUtf8(name));
      continue;
    }
    // The folder named so far, which the host has just said is one (an
    // open that meets anything else now fails).
    if (!leaf.empty()) {
      if (const std::error_code e = walk.EnterLeaf(leaf)) {
        return FromHostError(e, DosError::PathNotFound);
      }
      held_.Hold(letter, written, at, names, walk, info.entry);
    }
    std::string spelling;
    host::Entry seen;
    const host::Entry* folder_now = &walk.folder() == held_folder ? &held_now : nullptr;
    if (const auto entry = LookupEntry(walk.folder(), name, spelling, seen, folder_now)) {
      name = std::move(spelling);
      host::Entry found;
      const host::Entry* known = seen.kind != host::Kind::Missing ? &seen : nullptr;
      if (const std::error_code e = walk.Leaf(*entry, leaf, found, known)) {
        return FromHostError(e, DosError::PathNotFound);
      }
      info = InfoOf(found);
    } else {
      leaf = Cp866ToUtf8(name);
      info = {};
    }
  }
  fs::path host = drive->second.root;
  for (const std::string& name : walk.names())
    host /= HostPiece(name);
  if (!leaf.empty()) host /= HostPiece(leaf);
  if (!rest.empty()) host /= rest;
  out.drive = letter;
  out.parent_entry = &walk.folder() == held_folder ? held_now : host::Entry{};
  out.place.emplace(std::move(walk));
  out.leaf = std::move(leaf);
  out.host = std::move(host);
  out.names = std::move(names);
  out.info = info;
  out.names_folder = parsed.names_folder;
  return DosError::None;
}

DosError DosPaths::Resolve(std::string_view path, ResolvedPath& out) const {
  return Resolve(dos_path::Parse(path), out);
}

DosError DosPaths::CurrentFolder(char letter, ResolvedPath& out) const {
  dos_path::ParsedPath parsed;
  parsed.drive = letter;
  parsed.absolute = true;
  parsed.names_folder = true;
  if (const auto drive = drives_.find(letter); drive != drives_.end()) {
    parsed.components = drive->second.cwd;
  }
  return Resolve(parsed, out);
}

DosError DosPaths::CurrentFolder(ResolvedPath& out) const {
  return CurrentFolder(current_, out);
}

bool DosPaths::IsCurrentFolder(const host::Entry& folder) const {
  for (const auto& [letter, drive] : drives_) {
    ResolvedPath cwd;
    if (CurrentFolder(letter, cwd) == DosError::None && cwd.info.entry.SameObject(folder)) {
      return true;
    }
  }
  return false;
}

DosError DosPaths::ChangeDir(std::string_view path) {
  ResolvedPath r;
  if (const DosError e = Resolve(path, r); e != DosError::None) return e;
  if (!r.info.exists || !r.info.is_dir) return DosError::PathNotFound;
  drives_[r.drive].cwd = std::move(r.names);
  return DosError::None;
}

DosError DosPaths::SetDrive(uint8_t drive) {
  const char letter = static_cast<char>('A' + drive);
  if (drive >= 26 || !drives_.contains(letter)) return DosError::InvalidDrive;
  current_ = letter;
  return DosError::None;
}

uint8_t DosPaths::CurrentDrive() const {
  return static_cast<uint8_t>(current_ - 'A');
}

DosError DosPaths::GetCurrentDir(uint8_t drive, std::string& folder) const {
  if (drive > 26) return DosError::InvalidDrive;
  const char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  const auto found = drives_.find(letter);
  if (found == drives_.end()) return DosError::InvalidDrive;
  folder = JoinNames(found->second.cwd);
  return DosError::None;
}

std::optional<fs::path> DosPaths::HostPath(std::string_view dos_path) const {
  ResolvedPath r;
  if (Resolve(dos_path::Parse(dos_path), r, /*lenient=*/true) != DosError::None) {
    return std::nullopt;
  }
  return r.host;
}

DosStart DosPaths::StartOf(const ResolvedPath& program, std::string_view tail) const {
  DosStart start;
  const auto host_names = [](const std::vector<std::string>& names) {
    std::vector<std::string> host;
    for (const std::string& name : names)
      host.push_back(Cp866ToUtf8(name));
    return host;
  };
  for (const auto& [letter, drive] : drives_) {
    start.drives[letter] = drive.root;
    start.current_folders[letter] = host_names(drive.cwd);
  }
  start.current_drive = current_;
  start.program_drive = program.drive;
  start.program = host_names(program.names);
  start.tail = std::string(tail);
  return start;
}

bool DosPaths::DrivesStillInPlace() const {
  for (const auto& [letter, drive] : drives_) {
    host::Folder now;
    if (host::Folder::OpenWithoutLinks(drive.root, now) ||
        !now.Stat().SameObject(drive.folder.Stat())) {
      return false;
    }
  }
  return true;
}

}  // namespace vpc
