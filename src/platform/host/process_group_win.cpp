// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <thread>

#include "platform/host/native_open_win.h"
#include "platform/host/process_group.h"

namespace vpc::host {
namespace {

constexpr auto kGroupPollInterval = std::chrono::milliseconds(5);
// The exit code of what the end terminates: as of a SIGKILL on Linux.
constexpr UINT kKilledExitCode = 128 + 9;

bool Empty(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
  if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                nullptr) == 0) {
    return true;  // nothing more to learn of it: terminated below all the same
  }
  return info.ActiveProcesses == 0;
}

struct Asking {
  HANDLE job;
  bool asked = false;
};

// Each window is asked whether its process is in the job (rather than the
// job for the list of its processes, which Wine leaves empty).
BOOL CALLBACK AskToClose(HWND window, LPARAM data) {
  // EnumWindows hands its data over as an integer.
  auto& asking = *reinterpret_cast<Asking*>(data);  // NOLINT(performance-no-int-to-ptr)
  if (IsWindowVisible(window) == 0) return TRUE;
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return TRUE;
  BOOL in_job = FALSE;
  if (IsProcessInJob(process, asking.job, &in_job) != 0 && in_job != 0) {
    asking.asked |= PostMessageW(window, WM_CLOSE, 0, 0) != 0;
  }
  CloseHandle(process);
  return TRUE;
}

}  // namespace

// Windows has no SIGTERM: a program is asked to end by a close of its
// windows, and one without a window (a console program) cannot be asked and
// is terminated at once.
void EndProcessGroup(NativeHandle group, std::chrono::milliseconds grace) {
  const HANDLE job = Native(group);
  Asking asking{job};
  EnumWindows(AskToClose, reinterpret_cast<LPARAM>(&asking));
  if (asking.asked) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!Empty(job) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kGroupPollInterval);
  }
  if (TerminateJobObject(job, kKilledExitCode) == 0) return;
  while (!Empty(job))
    std::this_thread::sleep_for(kGroupPollInterval);
}

}  // namespace vpc::host
