// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths taken to host places: the mapped drives, the current drive and
// each drive's current folder, and the walk from a drive's root to the entry
// a path names, one folder handle at a time, names matched blind to case (an
// exact match first). What this confines, and how, is told in
// platform/dos/dos_files.h, whose services ask here where a path leads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/folder_index.h"
#include "platform/dos/held_folders.h"
#include "platform/host/confined_walk.h"
#include "platform/host/host_folder.h"

namespace vpc {

struct DosStart;  // platform/dos/dos_runner.h

// What the host says of an entry. A device is a pipe, a device node or a
// socket: an entry that no DOS service uses. Opening one would wait for
// another process or read without end, so every service refuses it with
// AccessDenied, as DOS refuses a folder or a volume label that it finds but
// cannot open, and searches leave it out.
struct HostInfo {
  bool exists = false;
  bool is_dir = false;
  bool is_device = false;
  bool read_only = false;  // no owner write permission
  uint64_t size_bytes = 0;
  host::Entry entry;
};

HostInfo InfoOf(const host::Entry& entry);

// A DOS path taken to the host.
struct ResolvedPath {
  char drive = 'C';
  // The host folder that holds the entry, and the entry's host name in it
  // ("" for the folder itself: a drive's root).
  std::optional<host::ConfinedWalk> place;
  std::string leaf;
  std::filesystem::path host;  // for the host's messages and HostPath
  // Names from the drive's root, CP866: spelled as on the host where the
  // entry exists, as written where it does not.
  std::vector<std::string> names;
  HostInfo info;
  bool names_folder = false;
  // What the host has just said of the folder that holds the entry, when it
  // looked (Kind::Missing when not).
  host::Entry parent_entry;

  const host::Folder& parent() const { return place->folder(); }
  // The folder this names, opened.
  DosError OpenFolder(host::Folder& out) const;
};

class DosPaths {
 public:
  // `drives` maps drive letters (either case) to host folders; `start` is
  // the DOS folder to start in (drive C: when it names none).
  DosPaths(const std::map<char, std::filesystem::path>& drives, std::string_view start);
  DosPaths(const DosPaths&) = delete;
  DosPaths& operator=(const DosPaths&) = delete;

  // Takes a parsed path to the host. A folder on the way that does not
  // exist is PathNotFound, unless `lenient` (then the rest is joined as
  // written).
  DosError Resolve(const dos_path::ParsedPath& parsed, ResolvedPath& out,
                   bool lenient = false) const;
  DosError Resolve(std::string_view path, ResolvedPath& out) const;
  // The host folder that is current on the current drive.
  DosError CurrentFolder(ResolvedPath& out) const;
  // Whether `folder` is the current folder of some drive.
  bool IsCurrentFolder(const host::Entry& folder) const;

  // As the services of the same names in platform/dos/dos_files.h, `path`
  // already cut to its DOS length and not empty.
  DosError ChangeDir(std::string_view path);
  DosError SetDrive(uint8_t drive);
  uint8_t CurrentDrive() const;
  DosError GetCurrentDir(uint8_t drive, std::string& folder) const;
  std::optional<std::filesystem::path> HostPath(std::string_view dos_path) const;

  // The entry `r` names has just been made, or removed, by a service: the
  // index of its folder follows without listing it again.
  void Added(const ResolvedPath& r);
  void Removed(const ResolvedPath& r);
  // A program starts: it may remove or move any folder of the drives, so
  // none is held open while it runs (on Windows a folder held open stays
  // until it is let go, and another of its name cannot be made meanwhile).
  void ProgramStarting() { held_.Clear(); }
  // A started program has ended: what it changed is no change of the
  // services' own.
  void ProgramRan() { indexes_.Distrust(); }
  // How many times a folder was listed to look a name up, for the tests.
  size_t listings() const { return indexes_.listings(); }

  // What a DOS runner needs to set up the same drives and folders.
  DosStart StartOf(const ResolvedPath& program, std::string_view tail) const;
  // A runner mounts the drives by their host paths: each must still lead,
  // without a link, to the very folder mapped at the start.
  bool DrivesStillInPlace() const;

 private:
  struct Drive {
    std::filesystem::path root;    // canonical host folder
    host::Folder folder;           // the root, held open since the start
    std::vector<std::string> cwd;  // names from the root, CP866, as spelled on the host
  };

  DosError CurrentFolder(char letter, ResolvedPath& out) const;
  // The host name of the entry `name` matches in `dir`, with its spelling
  // (CP866); `seen` is what the host said of it when an exact match was
  // looked at (Kind::Missing when the index found it). `dir_now`, when
  // given, is what the host has just said of `dir`.
  std::optional<std::string> LookupEntry(const host::Folder& dir, const std::string& name,
                                         std::string& spelling, host::Entry& seen,
                                         const host::Entry* dir_now) const;

  std::map<char, Drive> drives_;
  char current_ = 'C';
  // Looking a name up is no change of the paths, but fills the index and
  // holds the folders on the way.
  mutable FolderIndexes indexes_;
  mutable HeldFolders held_;
};

}  // namespace vpc
