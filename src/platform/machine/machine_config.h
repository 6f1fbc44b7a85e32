// SPDX-License-Identifier: GPL-2.0-or-later
// What the host options choose for one virtual PC.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/bios/clock.h"
#include "platform/bios/vbe_bios.h"
#include "platform/dos/notice.h"
#include "platform/dos/program_trust.h"

namespace vpc {

struct MachineConfig {
  // Drive letter ('C' ...) to host folder. Drive C: is the host's current
  // folder unless the options map it elsewhere.
  std::map<char, std::filesystem::path> drives;
  // Current drive and folder at start, a DOS path such as "C:\GAME".
  std::string start = "C:\\";
  ClockKind clock = ClockKind::Virtual;
  // The local time at start; the host's when not given.
  std::optional<DateTime> start_time;
  VbeLevel vbe = VbeLevel::V20;
  uint32_t video_memory_bytes = 4u * 1024 * 1024;
  // Host command that starts DOS programs (.EXE, .COM, .BAT), split into
  // words without a shell; empty: none.
  std::string dos_runner;
  // No display: programs started through the DOS runner get SDL's dummy
  // video and audio drivers.
  bool headless = false;
  ProgramTrust programs = ProgramTrust::Sandboxed;
  // Where the machine tells the user what does not end the run.
  Notice notice;
};

}  // namespace vpc
