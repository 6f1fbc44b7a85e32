// SPDX-License-Identifier: GPL-2.0-or-later
// DOS file, folder and program services on host folders. DOS drives are
// mapped to host folders; a DOS path takes "\" and "/" as separators, a drive
// letter, "." and ".." (never above a drive's root, symbolic links included),
// and each drive has its own current folder. Names are CP866 bytes here and
// UTF-8 on the host, matched case-insensitively (an exact match first).
//
// Confinement: a symbolic link in a mapped folder stands for its target when
// that lies inside the same mapped folder (at most 40 links in one path);
// any other link is AccessDenied. Paths are taken one name at a time through
// open folder handles, links never followed by the host, so a folder that
// another host process swaps for a link meanwhile leads nowhere outside.
// Only regular files and folders are used: a pipe, device node or socket in
// a mapped folder is AccessDenied to every service and left out of searches.
// The DOS read-only attribute is a host file without owner write permission
// and a host folder without it is write-protected; both are enforced here,
// whatever rights the host process has. At most 15 files are open at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_types.h"
#include "platform/dos/notice.h"
#include "platform/dos/program_trust.h"

namespace vpc {

class FaultPlan;  // platform/dos/dos_faults.h

class Dos {
 public:
  Dos(const std::map<char, std::filesystem::path>& drives, std::string_view start);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Files. Handles are small numbers as DOS gives them (5 and up).
  DosError Open(std::string_view path, OpenAccess access, uint16_t& handle);
  DosError Create(std::string_view path, uint16_t& handle);  // create or truncate; read-write
  DosError Read(uint16_t handle, void* buffer, uint32_t count, uint32_t& got);
  // A short count with DosError::None is a full disk, as DOS reports it; a
  // count of 0 sets the end of the file at the current position, as DOS does.
  DosError Write(uint16_t handle, const void* buffer, uint32_t count, uint32_t& written);
  DosError Seek(uint16_t handle, uint32_t offset_from_start);
  DosError Close(uint16_t handle);
  DosError Delete(std::string_view path);

  // Folders.
  DosError MakeDir(std::string_view path);
  DosError RemoveDir(std::string_view path);
  // Changes the current folder of the drive the path names (or of the
  // current drive); it does not change the current drive.
  DosError ChangeDir(std::string_view path);
  DosError SetDrive(uint8_t drive);  // 0 = A:
  uint8_t CurrentDrive() const;      // 0 = A:
  // The current folder of a drive (0 = current, 1 = A:), without drive and
  // leading backslash ("" at the root, "GAME\DATA" below it), as INT 21h 47h.
  DosError GetCurrentDir(uint8_t drive, std::string& folder) const;

  // Searches. "." and ".." come first in a folder other than a root.
  DosError FindFirst(std::string_view pattern, uint8_t attributes, DosSearch& search);
  DosError FindNext(DosSearch& search);

  // Load and execute (INT 21h 4Bh): the program's DOS path is resolved
  // through the drives (not searched on a path); a host executable is started
  // directly with the tail split into arguments as a DOS C runtime splits it,
  // in the host folder of the current DOS folder. `exit_code` is set when the
  // program ran.
  DosError Exec(std::string_view program, std::string_view tail, int& exit_code,
                const WhileWaiting& while_waiting);
  // The host command that Exec starts DOS programs (.EXE, .COM, .BAT) with,
  // split into words without a shell ("" for none), and whether the run has
  // no display. See platform/dos/dos_runner.h.
  void SetDosRunner(std::string command, bool headless);
  // How Exec runs what it starts (see ProgramTrust).
  void SetPrograms(ProgramTrust programs);
  // Where Exec says why a DOS program has no runner to start it; without
  // one it says nothing.
  void SetNotice(Notice notice);

  // The host file that a DOS path names (whether or not it exists), or
  // nullopt when the path lies outside every mapped drive. The path is taken
  // whole: this is no DOS service but the host's view, for checking options.
  std::optional<std::filesystem::path> HostPath(std::string_view dos_path) const;
  // Whether the DOS path names the host file open as `handle` (a copy onto
  // itself would empty it before its first read).
  bool IsOpenAs(uint16_t handle, std::string_view path) const;

  // Faults to meet from now on (tests); nullptr for none.
  void SetFaultPlan(std::shared_ptr<FaultPlan> plan);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vpc
