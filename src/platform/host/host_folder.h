// SPDX-License-Identifier: GPL-2.0-or-later
// Host files and folders reached through open folder handles, one name at a
// time and never through a symbolic link: what a name means cannot change
// between the check of an entry and its use, whatever another host process
// swaps meanwhile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vpc::host {

// The host's own value for an open file or folder: a descriptor, or a
// Windows handle; kNoHandle is none.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

// An open host file or folder, closed with this.
class Handle {
 public:
  Handle() = default;
  explicit Handle(NativeHandle value) : value_(value) {}
  ~Handle();
  Handle(Handle&& other) noexcept;
  Handle& operator=(Handle&& other) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool valid() const { return value_ != kNoHandle; }
  NativeHandle get() const { return value_; }
  // Hands the value over to a new owner.
  NativeHandle Release();

 private:
  NativeHandle value_ = kNoHandle;
};

enum class Kind : uint8_t { Missing, File, Folder, Link, Other };

// What the host says of one entry, a link itself rather than its target.
struct Entry {
  Kind kind = Kind::Missing;
  bool read_only = false;  // no owner write permission
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modified_ns = 0;  // last change of the entry's content, since 1970
  // Last change of the entry or its content as the file system stamped it,
  // which, unlike the modification time, no program can set back.
  int64_t changed_ns = 0;
  bool SameObject(const Entry& other) const {
    return kind != Kind::Missing && device == other.device && inode == other.inode;
  }
  // When it last changed: the status-change time follows every entry made
  // or removed even where a program (tar, cp -a, rsync -a) sets the
  // modification time back.
  int64_t LastChange() const { return std::max(modified_ns, changed_ns); }
};

enum class Access : uint8_t { Read, Write, ReadWrite };

// An open host folder. A name given to it is one entry of the folder: never
// a path, never followed when it is a link (such a call fails with "too many
// levels of links"). Files are regular files only: a pipe or a device node is
// opened without waiting, checked, and refused with "permission denied".
class Folder {
 public:
  Folder() = default;
  // The folder at `path`, links on the way followed (the user's mapping).
  static std::error_code Open(const std::filesystem::path& path, Folder& out);
  // The folder at the absolute `path`, entered one name at a time from the
  // host's root without following any link.
  static std::error_code OpenWithoutLinks(const std::filesystem::path& path, Folder& out);

  bool valid() const { return handle_.valid(); }
  // A second handle of the same folder.
  std::error_code Duplicate(Folder& out) const;
  Entry Stat() const;
  Entry StatEntry(const std::string& name) const;
  std::error_code OpenFolder(const std::string& name, Folder& out) const;
  // What the link `name` points to. On Windows no link (a reparse point:
  // symbolic link, junction, ...) is ever followed, and this is
  // "permission denied".
  std::error_code ReadLink(const std::string& name, std::string& target) const;
  // The entry names, "." and ".." left out.
  std::error_code List(std::vector<std::string>& names) const;
  // With `create`, a missing file is made and an existing one emptied.
  // `opened`, when given, gets what the host says of the open file.
  std::error_code OpenFile(const std::string& name, Access access, bool create, Handle& out,
                           Entry* opened = nullptr) const;
  // A regular file for starting it as a program; unlike every other handle
  // the program started inherits it, so that the program's interpreter (a
  // script's) can open it by HandlePath.
  std::error_code OpenProgram(const std::string& name, Handle& out) const;
  std::error_code MakeFolder(const std::string& name) const;
  std::error_code RemoveFolder(const std::string& name) const;
  std::error_code RemoveFile(const std::string& name) const;

  const Handle& handle() const { return handle_; }

 private:
  explicit Folder(Handle handle) : handle_(std::move(handle)) {}
  // One component of a host path as the UTF-8 name the calls above take.
  static std::string NameOf(const std::filesystem::path& part);
  Handle handle_;
};

// A host path that names the open file or folder itself for as long as it
// stays open (in this process and in a child started meanwhile), or nullopt
// when the host has no such names.
std::optional<std::filesystem::path> HandlePath(const Handle& handle);

}  // namespace vpc::host
