// SPDX-License-Identifier: GPL-2.0-or-later
// Faults that the DOS file services can be made to meet, for tests of what a
// program does when a disk misbehaves: the n-th open, create, read, write,
// close or delete fails; a disk fills after so many bytes; a file turns
// read-only. The plan acts at the DOS service calls themselves, so it acts
// the same whatever buffering the host's input and output use.
//
// Files are picked by a DOS wildcard on their bare name ("VKSTARTR.LOG",
// "*.BMP"), blind to case; an empty pattern picks every file. Counts start
// when a rule is added and take only the calls that would reach the disk:
// a call that DOS refuses first (a missing file, a bad handle) is not
// counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"

namespace vpc {

enum class FaultOp : uint8_t { Open, Create, Read, Write, Close, Delete };

// The error a failing call of `op` gives unless a rule names another one:
// AccessDenied for an open, create or delete, ReadFault for a read and
// WriteFault for a write or close.
DosError DefaultFaultError(FaultOp op);

class FaultPlan {
 public:
  // The `nth` call of `op` (counted from 1) on a file matching `pattern`
  // fails with `error`, and so do the `times - 1` matching calls after it
  // (times 0: every one after it). A failing close still releases the
  // handle, as a host close does.
  FaultPlan& Fail(FaultOp op, uint32_t nth, std::string pattern = {}, uint32_t times = 1);
  FaultPlan& Fail(FaultOp op, uint32_t nth, DosError error, std::string pattern = {},
                  uint32_t times = 1);

  // The disk is full once `bytes` more have been written to files matching
  // `pattern`: a write then places what still fits and reports the short
  // count, as DOS does.
  FaultPlan& DiskFullAfter(uint64_t bytes, std::string pattern = {});

  // Files matching `target` turn read-only right after the `nth` call of
  // `op` on a file matching `pattern`: from then on an open for writing, a
  // create or a delete of them is AccessDenied, while a handle opened before
  // keeps its access.
  FaultPlan& ReadOnlyAfter(FaultOp op, uint32_t nth, std::string pattern, std::string target);
  // Files matching `target` turn read-only after their own `nth` open
  // (Open or Create).
  FaultPlan& ReadOnlyAfterOpens(uint32_t nth, const std::string& target);
  // Files matching `target` are read-only from now on.
  FaultPlan& MakeReadOnly(std::string target);

  // For the DOS services: called when a call of `op` on the file `name` is
  // about to reach the disk; the error to fail it with, or None.
  DosError Check(FaultOp op, std::string_view name);
  // How many of `count` bytes a write to `name` may place before the disk is
  // full; the plan counts them as written.
  uint32_t Room(std::string_view name, uint32_t count);
  bool IsReadOnly(std::string_view name) const;

  // How many calls have failed by the plan so far.
  uint32_t failures() const { return failures_; }

 private:
  struct Rule {
    FaultOp op;
    std::string pattern;
    uint32_t nth;
    uint32_t times;  // 0: no end
    DosError error;  // None: the rule turns `target` read-only instead
    std::string target;
    bool any_open = false;  // Open and Create both count as `op`
    uint32_t seen = 0;
  };
  struct Quota {
    std::string pattern;
    uint64_t bytes_left;
  };

  std::vector<Rule> rules_;
  std::vector<Quota> quotas_;
  std::vector<std::string> read_only_;
  uint32_t failures_ = 0;
};

}  // namespace vpc
