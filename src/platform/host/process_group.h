// Started programs and the processes they start in turn: each program leads
// a process group of its own, so that the whole group can be ended with it.
#pragma once

#include <chrono>

namespace vpc::host {

// Ends every process of the group that the child `leader` leads (a child of
// this process, not yet reaped): asks with SIGTERM, waits up to `grace` for
// the group to go, then sends SIGKILL to what may be left; reaps the leader
// and the members orphaned meanwhile.
void EndProcessGroup(int leader, std::chrono::milliseconds grace);

// While it lives, the terminal on standard input has the process group
// `group` in its foreground, as a shell hands it to the job it runs, so that
// a program reading or setting up the terminal works there. Does nothing
// unless standard input is a terminal whose foreground group is this
// process's own.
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
