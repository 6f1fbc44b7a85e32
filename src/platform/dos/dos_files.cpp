// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_files.h"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/board/cp866.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_faults.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_resolve.h"
#include "platform/dos/dos_runner.h"
#include "platform/dos/host_file_cache.h"
#include "platform/host/confined_walk.h"
#include "platform/host/host_folder.h"

namespace vpc {
namespace fs = std::filesystem;

namespace {

// Carries out DOS file, folder, search and program calls on host folders. A call that takes a path
// resolves it through DosPaths, makes the refusals DOS would make, and only then touches the host,
// mostly through the parent folder's handle; Open, Create and Delete ask the fault plan in
// between. Open and Create place the file in a fixed table, where Read, Write, Seek and Close find
// it by handle. Open files may hold cached data, so opens, searches and program starts settle them
// first.
constexpr uint16_t kFirstHandle = 5;  // 0-4 are the DOS standard devices
constexpr size_t kMaxOpenFiles = 15;

struct OpenFile {
  HostFile file;
  OpenAccess access = OpenAccess::Read;
  std::string name;  // bare DOS name, for the fault plan
  // Another open handle names the same host file: a read or write through
  // one settles the others first. Most handles are alone, and a copy's half
  // a million calls a second need not look.
  bool shared = false;
};

// A host folder without owner write permission is write-protected: nothing
// may be created or removed in it, also when the program runs as root.
// The folder that holds the entry `r` names.
bool IsWriteProtectedFolder(const ResolvedPath& r) {
  // The entry noted while resolving is used when there is one; otherwise the folder is looked up
  // now. A folder that is missing does not count as protected, which leaves the error to the host
  // call that follows.
  const host::Entry entry =
      r.parent_entry.kind != host::Kind::Missing ? r.parent_entry : r.parent().Stat();
  return entry.kind != host::Kind::Missing && entry.read_only;
}

// Holds the size at the 32-bit limit instead of letting it wrap: a file of 5 GiB is reported as
// 4294967295 bytes, not as 1 GiB.
uint32_t DosSize(uint64_t size_bytes) {
  return static_cast<uint32_t>(
      std::min<uint64_t>(size_bytes, std::numeric_limits<uint32_t>::max()));
}

// The view points into `r.names`, so it must not outlive `r`. It is empty for a drive's root,
// which has no name.
std::string_view BareName(const ResolvedPath& r) {
  return r.names.empty() ? std::string_view() : std::string_view(r.names.back());
}

// A file operation on a path that by its form names a folder.
DosError FolderAsFile(const ResolvedPath& r) {
  return r.info.exists && r.info.is_dir ? DosError::AccessDenied : DosError::PathNotFound;
}

}  // namespace

// State behind the public class: the path resolver, the open file table, and the settings that
// Exec and the fault checks read. A slot's index plus kFirstHandle is its handle, so a file must
// stay in its slot for as long as it is open.
struct Dos::Impl {
  Impl(const std::map<char, fs::path>& drives, std::string_view start) : paths(drives, start) {}

  DosPaths paths;
  std::array<std::optional<OpenFile>, kMaxOpenFiles> files;
  DosRunnerSetting runner;
  ProgramTrust programs = ProgramTrust::Sandboxed;
  Notice notice;
  std::shared_ptr<FaultPlan> faults;

  // The fault plan's verdict on a call that is about to reach the disk.
  DosError Fault(FaultOp op, std::string_view name) const {
    return faults ? faults->Check(op, name) : DosError::None;
  }
  bool FaultReadOnly(std::string_view name) const { return faults && faults->IsReadOnly(name); }

  // Takes the lowest free slot, so a closed handle's number is the next to be given out again if
  // no lower one is free. Slot 0 gives handle 5 and slot 14 gives handle 19.
  DosError AddFile(host::Handle fd, const host::Entry& entry, OpenAccess access,
                   std::string_view name, uint16_t& handle) {
    for (size_t i = 0; i < files.size(); ++i) {
      if (!files[i]) {
        files[i] = OpenFile{HostFile(std::move(fd), entry), access, std::string(name)};
        handle = static_cast<uint16_t>(kFirstHandle + i);
        MarkShared();
        return DosError::None;
      }
    }
    return DosError::TooManyOpenFiles;
  }

  // The handle must already have passed File(), because the index is not checked here. The marks
  // are worked out again since a file that shared its host file with this one may now be alone.
  void CloseFile(uint16_t handle) {
    files[handle - kFirstHandle].reset();
    MarkShared();
  }

  // Few handles are open at a time: each is compared with every other.
  void MarkShared() {
    for (auto& file : files) {
      if (!file) continue;
      file->shared = std::any_of(files.begin(), files.end(), [&](const auto& other) {
        return other && &*other != &*file && other->file.SameFile(file->file);
      });
    }
  }

  // Writes waiting in the cache go to the host, and read-ahead is dropped,
  // before anything else looks at the file: another handle (`except`, which
  // then is the only one left as it is), a search, a started program.
  void SettleFiles(const OpenFile* except = nullptr) {
    // With `except` given, only other handles on the same host file are settled, and a handle that
    // is not shared returns at once. Without it every open file is settled.
    if (except && !except->shared) return;
    for (auto& file : files) {
      if (file && &*file != except && (!except || file->file.SameFile(except->file))) {
        file->file.Settle();
      }
    }
  }

  bool HasFreeHandle() const {
    return std::any_of(files.begin(), files.end(), [](const auto& f) { return !f; });
  }

  // Returns nullptr for the standard devices 0-4, for numbers past the table and for empty slots.
  // The pointer leads into the table and is good only until the handle is closed.
  OpenFile* File(uint16_t handle) {
    if (handle < kFirstHandle || handle >= kFirstHandle + files.size()) return nullptr;
    auto& slot = files[handle - kFirstHandle];
    return slot ? &*slot : nullptr;
  }
};

Dos::Dos(const std::map<char, std::filesystem::path>& drives, std::string_view start)
    : impl_(std::make_unique<Impl>(drives, start)) {}

Dos::~Dos() = default;

DosError Dos::Open(std::string_view path, OpenAccess access, uint16_t& handle) {
  path = DosName(path);
  impl_->SettleFiles();
  if (path.empty()) return DosError::FileNotFound;
  ResolvedPath r;
  if (const DosError e = impl_->paths.Resolve(path, r); e != DosError::None) return e;
  if (r.names_folder) return FolderAsFile(r);
  if (!r.info.exists) return DosError::FileNotFound;
  if (r.info.is_dir || r.info.is_device) return DosError::AccessDenied;
  const std::string_view name = BareName(r);
  // Checked here and not left to the host, since a process running as root could write to the file
  // in spite of its permissions. The fault plan can make a file read-only without changing it on
  // the host.
  if (access != OpenAccess::Read && (r.info.read_only || impl_->FaultReadOnly(name))) {
    return DosError::AccessDenied;
  }
  // The table is checked before the fault plan, so that an open refused for want of a handle is
  // not counted as a call that reached the disk.
  if (!impl_->HasFreeHandle()) return DosError::TooManyOpenFiles;
  if (const DosError e = impl_->Fault(FaultOp::Open, name); e != DosError::None) return e;
  const host::Access mode = access == OpenAccess::Read    ? host::Access::Read
                            : access == OpenAccess::Write ? host::Access::Write
                                                          : host::Access::ReadWrite;
  host::Handle fd;
  host::Entry opened;
  if (const std::error_code e = r.parent().OpenFile(r.leaf, mode, false, fd, &opened)) {
    return FromHostError(e, DosError::FileNotFound);
  }
  // The entry passed on is the one reported for the file actually opened, not the one found while
  // resolving, as the name may have come to mean another file in between.
  return impl_->AddFile(std::move(fd), opened, access, name, handle);
}

DosError Dos::Create(std::string_view path, uint16_t& handle) {
  path = DosName(path);
  impl_->SettleFiles();
  if (path.empty()) return DosError::PathNotFound;
  ResolvedPath r;
  if (const DosError e = impl_->paths.Resolve(path, r); e != DosError::None) return e;
  if (r.names_folder) return FolderAsFile(r);
  const std::string_view name = BareName(r);
  // Creating over an existing file empties it, so the file's own read-only state matters here just
  // as it does for a delete.
  if (r.info.exists &&
      (r.info.is_dir || r.info.is_device || r.info.read_only || impl_->FaultReadOnly(name))) {
    return DosError::AccessDenied;
  }
  if (IsWriteProtectedFolder(r)) return DosError::AccessDenied;
  // This has to come before the host call: without a free handle the create would still empty an
  // existing file, or leave a new one behind, and then fail.
  if (!impl_->HasFreeHandle()) return DosError::TooManyOpenFiles;
  if (const DosError e = impl_->Fault(FaultOp::Create, name); e != DosError::None) return e;
  host::Handle fd;
  host::Entry opened;
  if (const std::error_code e =
          r.parent().OpenFile(r.leaf, host::Access::ReadWrite, true, fd, &opened)) {
    return FromHostError(e, DosError::PathNotFound);
  }
  // Only a new name is reported to the resolver; emptying an existing file leaves the folder's
  // names as they were.
  if (!r.info.exists) impl_->paths.Added(r);
  return impl_->AddFile(std::move(fd), opened, OpenAccess::ReadWrite, name, handle);
}

DosError Dos::Read(uint16_t handle, void* buffer, uint32_t count, uint32_t& got) {
  // Set before any check, so a failed read reports 0 bytes.
  got = 0;
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  if (file->access == OpenAccess::Write) return DosError::AccessDenied;
  if (const DosError e = impl_->Fault(FaultOp::Read, file->name); e != DosError::None) return e;
  // Another handle may hold writes for this file that have not reached the host; they must go out
  // before this read, or it would return old data.
  impl_->SettleFiles(file);
  return file->file.Read(buffer, count, got);
}

DosError Dos::Write(uint16_t handle, const void* buffer, uint32_t count, uint32_t& written) {
  written = 0;
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  if (file->access == OpenAccess::Read) return DosError::AccessDenied;
  impl_->SettleFiles(file);
  // Handled before the fault plan is asked, so setting the end of the file is not counted as a
  // write. It also must come before the quota below can lower the count: a full disk that leaves
  // room for 0 bytes then gives a short write and does not cut the file off.
  if (count == 0) return file->file.Truncate();
  if (const DosError e = impl_->Fault(FaultOp::Write, file->name); e != DosError::None) return e;
  // Asked only after Check has let the write through, so a write failed by a rule uses up none of
  // the quota.
  if (impl_->faults) count = impl_->faults->Room(file->name, count);
  return file->file.Write(buffer, count, written);
}

DosError Dos::Seek(uint16_t handle, uint32_t offset_from_start) {
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  return file->file.Seek(offset_from_start);
}

DosError Dos::Close(uint16_t handle) {
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  // The plan is asked first because it needs the name, which goes away with the slot. Its verdict
  // does not stop the close: the file is closed and the handle freed in either case, and the
  // plan's error takes precedence over the host's.
  const DosError fault = impl_->Fault(FaultOp::Close, file->name);
  const DosError closed = file->file.Close();
  impl_->CloseFile(handle);
  if (fault != DosError::None) return fault;
  return closed;
}

DosError Dos::Delete(std::string_view path) {
  path = DosName(path);
  if (path.empty()) return DosError::FileNotFound;
  ResolvedPath r;
  if (const DosError e = impl_->paths.Resolve(path, r); e != DosError::None) return e;
  if (r.names_folder) return FolderAsFile(r);
  if (!r.info.exists) return DosError::FileNotFound;
  const std::string_view name = BareName(r);
  // The same refusals as for a create over an existing file. They come before the fault plan is
  // asked, so a delete refused here is not counted.
  if (r.info.is_dir || r.info.is_device || r.info.read_only || impl_->FaultReadOnly(name)) {
    return DosError::AccessDenied;
  }
  if (IsWriteProtectedFolder(r)) return DosError::AccessDenied;
  if (const DosError e = impl_->Fault(FaultOp::Delete, name); e != DosError::None) return e;
  if (const std::error_code e = r.parent().RemoveFile(r.leaf)) {
    return FromHostError(e, DosError::FileNotFound);
  }
  // Reported only after the host has removed the file; on a failure the resolver's view stays as
  // it was.
  impl_->paths.Removed(r);
  return DosError::None;
}

DosError Dos::MakeDir(std::string_view path) {
  path = DosName(path);
  if (path.empty()) return DosError::PathNotFound;
  ResolvedPath r;
  if (const DosError e = impl_->paths.Resolve(path, r); e != DosError::None) return e;
  // An empty name list is a drive's root, which always exists. A file of the same name refuses the
  // call just as a folder does.
  if (r.names.empty() || r.info.exists) return DosError::AccessDenied;
  if (IsWriteProtectedFolder(r)) return DosError::AccessDenied;
  if (const std::error_code e = r.parent().MakeFolder(r.leaf)) {
    return FromHostError(e, DosError::PathNotFound);
  }
  impl_->paths.Added(r);
  return DosError::None;
}

DosError Dos::RemoveDir(std::string_view path) {
  path = DosName(path);
  if (path.empty()) return DosError::PathNotFound;
  ResolvedPath r;
  if (const DosError e = impl_->paths.Resolve(path, r); e != DosError::None) return e;
  if (!r.info.exists || !r.info.is_dir) return DosError::PathNotFound;
  // Compared by host entry and not by the path text, so the spelling used to reach the folder does
  // not matter. This comes before the root test, so a root that is a current folder gives
  // CurrentDirectory.
  if (impl_->paths.IsCurrentFolder(r.info.entry)) return DosError::CurrentDirectory;
  if (r.leaf.empty()) return DosError::AccessDenied;  // a drive's root
  if (IsWriteProtectedFolder(r)) return DosError::AccessDenied;
  if (const std::error_code e = r.parent().RemoveFolder(r.leaf)) {
    return FromHostError(e, DosError::PathNotFound);
  }
  impl_->paths.Removed(r);
  return DosError::None;
}

DosError Dos::ChangeDir(std::string_view path) {
  path = DosName(path);
  if (path.empty()) return DosError::PathNotFound;
  return impl_->paths.ChangeDir(path);
}

DosError Dos::SetDrive(uint8_t drive) {
  return impl_->paths.SetDrive(drive);
}

uint8_t Dos::CurrentDrive() const {
  return impl_->paths.CurrentDrive();
}

DosError Dos::GetCurrentDir(uint8_t drive, std::string& folder) const {
  return impl_->paths.GetCurrentDir(drive, folder);
}

DosError Dos::FindFirst(std::string_view pattern, uint8_t attributes, DosSearch& search) {
  pattern = DosName(pattern);
  impl_->SettleFiles();
  search = DosSearch{};
  dos_path::ParsedPath parsed = dos_path::Parse(pattern);
  std::string name_pattern;
  // The last component is the pattern and the rest is the folder: "GAME\*.BMP" searches GAME for
  // "*.BMP", and a bare "*.BMP" leaves no components.
  if (!parsed.components.empty() && !parsed.names_folder) {
    name_pattern = std::move(parsed.components.back());
    parsed.components.pop_back();
  } else if (!parsed.components.empty()) {
    // "DIR\" or "DIR\..": a folder with no name to look for.
    parsed.components.push_back(".");
  }
  parsed.names_folder = true;
  ResolvedPath folder;
  if (const DosError e = impl_->paths.Resolve(parsed, folder); e != DosError::None) return e;
  // The folder is judged before the pattern, so a missing folder gives PathNotFound even when the
  // pattern is empty or malformed.
  if (!folder.info.is_dir) return DosError::PathNotFound;
  if (name_pattern.empty()) return DosError::FileNotFound;
  if (!dos_path::IsValidName(name_pattern, true)) return DosError::InvalidFilename;

  const bool want_folders = (attributes & kAttrDirectory) != 0;
  // Kept apart from the other entries so that the sort below cannot move them from the front. A
  // root has neither.
  std::vector<DosFoundEntry> dots;
  if (want_folders && !folder.names.empty()) {
    for (const char* dot : {".", ".."}) {
      if (dos_path::MatchesWildcard(name_pattern, dot)) dots.push_back({dot, kAttrDirectory, 0});
    }
  }
  // The walk goes into the folder listed, so that links in it are followed
  // from there.
  host::ConfinedWalk walk = *folder.place;
  // An empty leaf means the folder is a drive's root, where the walk already stands.
  if (!folder.leaf.empty()) {
    if (const std::error_code e = walk.Enter(folder.leaf)) {
      return FromHostError(e, DosError::PathNotFound);
    }
  }
  std::vector<std::string> listing;
  if (const std::error_code e = walk.folder().List(listing)) {
    return FromHostError(e, DosError::PathNotFound);
  }
  std::vector<DosFoundEntry> found;
  for (const std::string& host_name : listing) {
    // Host names that have no CP866 form or are not valid DOS names are left out, since a program
    // could not open them by the name it was given.
    const auto name = Utf8ToCp866(host_name);
    if (!name || !dos_path::IsValidName(*name) || !dos_path::MatchesWildcard(name_pattern, *name)) {
      continue;
    }
    host::Entry entry = walk.folder().StatEntry(host_name);
    if (entry.kind == host::Kind::Link) {
      // The link is followed on a copy, so the walk stays in the listed folder for the names that
      // follow. A link that cannot be followed is left out and does not end the search.
      host::ConfinedWalk follow(walk);
      std::string leaf;
      if (follow.Leaf(host_name, leaf, entry)) continue;
    }
    const HostInfo info = InfoOf(entry);
    // Folders appear only when the caller asks for them, while files appear whatever attributes
    // were asked for.
    if (!info.exists || info.is_device || (info.is_dir && !want_folders)) continue;
    const uint8_t attr =
        info.is_dir ? kAttrDirectory
                    : static_cast<uint8_t>(kAttrArchive | (info.read_only ? kAttrReadOnly : 0));
    found.push_back({*name, attr, info.is_dir ? 0 : DosSize(info.size_bytes)});
  }
  // The host lists names in no fixed order. Sorting by folded name, then by the exact bytes, gives
  // the same order each time, even where the host has both "a.txt" and "A.TXT".
  std::sort(found.begin(), found.end(), [](const DosFoundEntry& a, const DosFoundEntry& b) {
    const std::string fa = dos_path::FoldCase(a.name);
    const std::string fb = dos_path::FoldCase(b.name);
    return fa != fb ? fa < fb : a.name < b.name;
  });
  search.entries = std::move(dots);
  search.entries.insert(search.entries.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
  if (search.entries.empty()) return DosError::FileNotFound;
  // The whole result is gathered by now, so the first match is handed out just like the later
  // ones, and changes made to the folder during the search do not show in it.
  return FindNext(search);
}

// Steps through the list that FindFirst stored. At the end the position stays put, so further
// calls keep giving NoMoreFiles and leave the last match's fields alone.
DosError Dos::FindNext(DosSearch& search) {
  if (search.next >= search.entries.size()) return DosError::NoMoreFiles;
  const DosFoundEntry& entry = search.entries[search.next++];
  search.name = entry.name;
  search.attributes = entry.attributes;
  search.size = entry.size;
  return DosError::None;
}

DosError Dos::Exec(std::string_view program, std::string_view tail, int& exit_code,
                   const WhileWaiting& while_waiting) {
  program = DosName(program);
  impl_->SettleFiles();
  if (program.empty()) return DosError::FileNotFound;
  ResolvedPath r;
  if (const DosError e = impl_->paths.Resolve(program, r); e != DosError::None) return e;
  if (r.names_folder) return FolderAsFile(r);
  if (!r.info.exists) return DosError::FileNotFound;
  if (r.info.is_dir || r.info.is_device) return DosError::AccessDenied;
  ResolvedPath working;
  if (const DosError e = impl_->paths.CurrentFolder(working); e != DosError::None) {
    return e;
  }
  if (!working.info.is_dir) return DosError::PathNotFound;
  host::Folder working_folder;
  if (const DosError e = working.OpenFolder(working_folder); e != DosError::None) return e;
  // This handle and the one for the working folder are locals that must stay open until RunAndWait
  // returns, because the launch may name both by handle.
  host::Handle program_file;
  if (const std::error_code e = r.parent().OpenProgram(r.leaf, program_file)) {
    return FromHostError(e, DosError::FileNotFound);
  }
  // A DOS program is started with the drives' host paths, so those must still lead to the folders
  // that were mapped.
  if (IsDosProgram(r.host) && !impl_->paths.DrivesStillInPlace()) return DosError::AccessDenied;

  std::vector<std::string> args;
  // The tail is split as CP866 bytes first and each argument converted afterwards, as a host
  // program expects UTF-8.
  for (const std::string& arg : SplitCommandTail(tail))
    args.push_back(Cp866ToUtf8(arg));
  // Used for refusals that come before planning. The user is told only when a notice is set, but
  // the caller gets AccessDenied either way.
  const auto refuse = [&](const std::string& why) {
    if (impl_->notice) impl_->notice("cannot start " + Cp866ToUtf8(program) + ": " + why);
    return DosError::AccessDenied;
  };
  std::string why;
  if (!host::CanStartPrograms(why)) return refuse(why);
  if (impl_->programs == ProgramTrust::Refused) {
    return refuse("programs are refused (see --programs)");
  }
  const bool sandboxed = impl_->programs == ProgramTrust::Sandboxed;
  if (sandboxed && !host::CanSandbox(why)) return refuse(why + " (see --programs)");
  const DosStart start = impl_->paths.StartOf(r, tail);
  HostLaunch launch;
  std::string refusal;
  if (const DosError e = PlanLaunch(r.host, args, start, impl_->runner, launch, refusal);
      e != DosError::None) {
    // The refusal already names the program, so it is passed on as it is. When it is empty the
    // error alone is returned.
    if (!refusal.empty() && impl_->notice) impl_->notice(refusal);
    return e;
  }
  fs::path folder = working.host;
  if (sandboxed) {
    // The sandbox sees the drives at their host paths and nothing beside
    // them, so a name that has come to lead elsewhere leads nowhere there.
    host::Sandbox& sandbox = launch.sandbox.emplace();
    for (const auto& [letter, root] : start.drives)
      sandbox.folders.push_back(root);
    if (launch.scratch) sandbox.read_only.push_back(launch.scratch->path());
    // A runner installed outside the system's folders is seen where it is.
    const fs::path executable = fs::absolute(launch.executable);
    const bool in_a_drive =
        std::any_of(start.drives.begin(), start.drives.end(), [&](const auto& d) {
          // For a drive at /srv/c, /srv/c/GAME/TOOL becomes GAME/TOOL and lies inside, while
          // /usr/bin/tool becomes ../../usr/bin/tool and lies outside. An empty result means the
          // two paths cannot be related.
          const fs::path relative = executable.lexically_relative(d.second);
          return !relative.empty() && *relative.begin() != "..";
        });
    if (!in_a_drive) sandbox.read_only.push_back(executable);
    sandbox.display = !impl_->runner.headless;
  } else {
    // The program file and the folder it starts in are handed over by their
    // handles, so that what was checked is what starts, wherever the names
    // lead by now.
    if (launch.executable == r.host) {
      if (const auto by_handle = host::HandlePath(program_file)) launch.executable = *by_handle;
    }
    // Falls back to the resolved host path when the handle has no path of its own.
    folder = host::HandlePath(working_folder.handle()).value_or(working.host);
  }
  impl_->paths.ProgramStarting();
  const DosError ran = RunAndWait(launch, folder, exit_code, while_waiting);
  // Called whether or not the start succeeded, to pair with ProgramStarting above.
  impl_->paths.ProgramRan();
  return ran;
}

void Dos::SetDosRunner(std::string command, bool headless) {
  impl_->runner = DosRunnerSetting{std::move(command), headless};
}

void Dos::SetPrograms(ProgramTrust programs) {
  impl_->programs = programs;
}

void Dos::SetNotice(Notice notice) {
  impl_->notice = std::move(notice);
}

// The plan is shared, so a test that keeps its own pointer can add rules or read the failure count
// while the services use it.
void Dos::SetFaultPlan(std::shared_ptr<FaultPlan> plan) {
  impl_->faults = std::move(plan);
}

std::optional<std::filesystem::path> Dos::HostPath(std::string_view dos_path) const {
  return impl_->paths.HostPath(dos_path);
}

bool Dos::IsOpenAs(uint16_t handle, std::string_view path) const {
  const OpenFile* file = impl_->File(handle);
  if (file == nullptr) return false;
  // Through the confined walk, as the copy opens it: no host path is looked
  // at, and a link is what it leads to.
  ResolvedPath r;
  // A path that cannot be resolved names no open file, so the answer is false and not an error.
  if (impl_->paths.Resolve(DosName(path), r) != DosError::None) return false;
  return r.info.exists && file->file.Is(r.info.entry);
}

}  // namespace vpc
