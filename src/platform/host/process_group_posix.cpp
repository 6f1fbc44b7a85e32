// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/process_group.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/host/adopting_orphans_posix.h"

namespace vpc::host {
namespace {

constexpr auto kGroupPollInterval = std::chrono::milliseconds(5);

// Reaps every child of this process in the group that has ended, without
// blocking; true once none is left.
bool NoneLeft(pid_t group) {
  for (;;) {
    const pid_t r = waitpid(-group, nullptr, WNOHANG);
    if (r > 0) continue;
    if (r == 0) return false;
    if (errno != EINTR) return true;  // ECHILD: nothing of the group is ours any more
  }
}

// A background process that sets the terminal's foreground group gets
// SIGTTOU unless it ignores it; ignored only around the call, so that
// programs started later do not inherit it.
class IgnoringSigttou {
 public:
  IgnoringSigttou() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &old_);
  }
  ~IgnoringSigttou() { sigaction(SIGTTOU, &old_, nullptr); }
  IgnoringSigttou(const IgnoringSigttou&) = delete;
  IgnoringSigttou& operator=(const IgnoringSigttou&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace

void EndProcessGroup(NativeHandle group, std::chrono::milliseconds grace) {
  const auto id = static_cast<pid_t>(group);
  const AdoptingOrphans adopting;
  kill(-id, SIGTERM);
  // A member stopped by job control would never see the SIGTERM.
  kill(-id, SIGCONT);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!NoneLeft(id) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kGroupPollInterval);
  // Always: members orphaned before the end began are init's, so their end
  // cannot be seen here.
  kill(-id, SIGKILL);
  for (;;) {
    const pid_t r = waitpid(-id, nullptr, 0);
    if (r < 0 && errno != EINTR) break;
  }
}

TerminalForeground::TerminalForeground(int group) {
  if (isatty(STDIN_FILENO) == 0 || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  {
    const IgnoringSigttou quiet;
    if (tcsetpgrp(STDIN_FILENO, group) != 0) return;
  }
  own_group_ = getpgrp();
  // One that touched the terminal before it was handed over was stopped.
  kill(-group, SIGCONT);
}

TerminalForeground::~TerminalForeground() {
  if (own_group_ == 0) return;
  const IgnoringSigttou quiet;
  tcsetpgrp(STDIN_FILENO, own_group_);
}

}  // namespace vpc::host
