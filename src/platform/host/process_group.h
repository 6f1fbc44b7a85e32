// SPDX-License-Identifier: GPL-2.0-or-later
// Started programs and the processes they start in turn: each program leads
// a process group of its own (on Windows, is put in a job object of its
// own), so that the whole group can be ended with it.
#pragma once

#include <chrono>

#include "platform/host/host_folder.h"

namespace vpc::host {

// Ends every process of `group`, asking first and then making sure, and
// waits for them to go. On POSIX `group` is the process id of its leader (a
// child of this process, not yet reaped): asks with SIGTERM, waits up to
// `grace` for the group to go, then sends SIGKILL to what may be left; reaps
// the leader and the members orphaned meanwhile. On Windows it is the job
// object's handle: the windows of its processes are asked to close, and
// after up to `grace` what is left of the job is terminated.
void EndProcessGroup(NativeHandle group, std::chrono::milliseconds grace);

// While it lives, the terminal on standard input has the process group
// `group` in its foreground, as a shell hands it to the job it runs, so that
// a program reading or setting up the terminal works there. Does nothing
// unless standard input is a terminal whose foreground group is this
// process's own. POSIX only: a Windows console has no foreground group.
class TerminalForeground {
 public:
  explicit TerminalForeground(int group);
  ~TerminalForeground();
  TerminalForeground(const TerminalForeground&) = delete;
  TerminalForeground& operator=(const TerminalForeground&) = delete;

 private:
  int own_group_ = 0;  // 0: the terminal was not handed over
};

}  // namespace vpc::host
