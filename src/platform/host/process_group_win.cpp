#include <windows.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/host/process_group.h"

namespace vpc::host {
namespace {

constexpr auto kGroupPollInterval = std::chrono::milliseconds(5);
// The exit code of what the end terminates: as of a SIGKILL on Linux.
constexpr UINT kKilledExitCode = 128 + 9;

// The ids of the job's processes (at most the first thousand or so).
std::vector<DWORD> Members(HANDLE job) {
  // The list's header is two DWORDs; ULONG_PTR entries follow.
  std::vector<ULONG_PTR> buffer(1024);
  auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
  const auto bytes = static_cast<DWORD>(buffer.size() * sizeof(ULONG_PTR));
  if (QueryInformationJobObject(job, JobObjectBasicProcessIdList, list, bytes, nullptr) == 0) {
    return {};
  }
  std::vector<DWORD> ids;
  for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i)
    ids.push_back(static_cast<DWORD>(list->ProcessIdList[i]));
  return ids;
}

bool Empty(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
  if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                nullptr) == 0) {
    return true;  // nothing more to learn of it: terminated below all the same
  }
  return info.ActiveProcesses == 0;
}

struct Asking {
  std::vector<DWORD> ids;
  bool asked = false;
};

BOOL CALLBACK AskToClose(HWND window, LPARAM data) {
  auto& asking = *reinterpret_cast<Asking*>(data);
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  if (std::find(asking.ids.begin(), asking.ids.end(), id) != asking.ids.end() &&
      IsWindowVisible(window) != 0) {
    asking.asked |= PostMessageW(window, WM_CLOSE, 0, 0) != 0;
  }
  return TRUE;
}

}  // namespace

// Windows has no SIGTERM: a program is asked to end by a close of its
// windows, and one without a window (a console program) cannot be asked and
// is terminated at once.
void EndProcessGroup(NativeHandle group, std::chrono::milliseconds grace) {
  const auto job = reinterpret_cast<HANDLE>(group);
  Asking asking{Members(job)};
  if (!asking.ids.empty()) EnumWindows(AskToClose, reinterpret_cast<LPARAM>(&asking));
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
