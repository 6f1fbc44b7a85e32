// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cwctype>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/host/command_line.h"
#include "platform/host/native_open_win.h"
#include "platform/host/process.h"
#include "platform/host/process_group.h"
#include "platform/host/wide_text_win.h"
#include "platform/host/windows_error.h"

namespace vpc::host {
namespace fs = std::filesystem;

struct Process::Running {
  Handle process;
  Handle job;
};

namespace {

// A program ended by Ctrl+C or Ctrl+Break.
constexpr DWORD kControlCExit = 0xC000013A;

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

std::wstring_view NameOf(std::wstring_view entry) {
  // A leading "=" belongs to the name (the "=C:" entries of the current
  // folders).
  return entry.substr(0, entry.find(L'=', 1));
}

// The host environment with `overrides` ("NAME=value") in place of their
// names (Windows' names know no case), as one block for CreateProcessW.
std::wstring ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::wstring> replacing;
  for (const std::string& entry : overrides)
    replacing.push_back(WideFromUtf8(entry));
  std::wstring block;
  const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> strings(
      GetEnvironmentStringsW(), FreeEnvironmentStringsW);
  for (const wchar_t* at = strings.get(); at != nullptr && *at != L'\0'; at += wcslen(at) + 1) {
    const std::wstring_view entry(at);
    const bool replaced = std::any_of(replacing.begin(), replacing.end(), [&](const auto& r) {
      return SameName(NameOf(r), NameOf(entry));
    });
    if (!replaced) block.append(entry).push_back(L'\0');
  }
  for (const std::wstring& entry : replacing)
    block.append(entry).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// Jobs of programs that have ended but left processes running: kept open,
// as a process group on Linux goes on, until the launcher ends and with it
// the last handle of each job, whose processes then end too.
void KeepUntilExit(Handle job) {
  static std::mutex mutex;
  static std::vector<Handle> kept;
  const std::lock_guard lock(mutex);
  std::erase_if(kept, [](const Handle& j) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    return QueryInformationJobObject(Native(j), JobObjectBasicAccountingInformation, &info,
                                     sizeof info, nullptr) != 0 &&
           info.ActiveProcesses == 0;
  });
  kept.push_back(std::move(job));
}

// A job that ends with its last handle; no process of it may break away
// (the breakaway flags are left unset). A sandboxed one's processes may not
// use other processes' windows, hooks or the clipboard, change the
// system's settings or the display's, or end the session.
std::error_code MakeJob(Handle& out, bool sandboxed) {
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return LastWin32Error();
  out = Owned(job);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ==
      0) {
    return LastWin32Error();
  }
  if (!sandboxed) return {};
  JOBOBJECT_BASIC_UI_RESTRICTIONS ui{};
  ui.UIRestrictionsClass = JOB_OBJECT_UILIMIT_HANDLES | JOB_OBJECT_UILIMIT_READCLIPBOARD |
                           JOB_OBJECT_UILIMIT_WRITECLIPBOARD | JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS |
                           JOB_OBJECT_UILIMIT_DISPLAYSETTINGS | JOB_OBJECT_UILIMIT_GLOBALATOMS |
                           JOB_OBJECT_UILIMIT_DESKTOP | JOB_OBJECT_UILIMIT_EXITWINDOWS;
  if (SetInformationJobObject(job, JobObjectBasicUIRestrictions, &ui, sizeof ui) == 0) {
    return LastWin32Error();
  }
  return {};
}

// This process's token without its privileges (all but the one to be
// notified of folder changes), for a sandboxed program.
std::error_code RestrictedToken(Handle& out) {
  HANDLE own = nullptr;
  if (OpenProcessToken(GetCurrentProcess(),
                       TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_QUERY | TOKEN_ADJUST_DEFAULT,
                       &own) == 0) {
    return LastWin32Error();
  }
  const Handle owned = Owned(own);
  HANDLE restricted = nullptr;
  if (CreateRestrictedToken(own, DISABLE_MAX_PRIVILEGE, 0, nullptr, 0, nullptr, 0, nullptr,
                            &restricted) == 0) {
    return LastWin32Error();
  }
  out = Owned(restricted);
  return {};
}

// A copy of this process's standard handle `which` that the child inherits;
// none when there is no such handle.
Handle Inheritable(DWORD which) {
  const HANDLE own = GetStdHandle(which);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return {};
  HANDLE copy = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS) == 0) {
    return {};
  }
  return Owned(copy);
}

Handle Discarding() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr);
  return nowhere == INVALID_HANDLE_VALUE ? Handle() : Owned(nowhere);
}

// A file made or emptied for the child's answer on its standard output.
Handle AnswerFile(const fs::path& file) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return made == INVALID_HANDLE_VALUE ? Handle() : Owned(made);
}

// The list of the handles a child may inherit, and nothing else of this
// process's.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (handles_.empty() || InitializeProcThreadAttributeList(list, 1, 0, &size) == 0) return;
    list_ = list;
    if (UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                  handles_.size() * sizeof(HANDLE), nullptr, nullptr) == 0) {
      DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritedHandles() {
    if (list_ != nullptr) DeleteProcThreadAttributeList(list_);
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

// A Windows program is one by its content, not by its name (CreateProcessW
// starts an image whatever it is called): a file that starts as one does.
// A .BAT or .CMD is none, as it would need cmd.exe, which is never used.
ProgramFile ExamineProgram(const fs::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ProgramFile::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ProgramFile::NotAFile;
  const HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return ProgramFile::NotExecutable;
  const Handle owned = Owned(opened);
  char start[2] = {};
  DWORD got = 0;
  const bool image = GetFileType(opened) == FILE_TYPE_DISK &&
                     ReadFile(opened, start, sizeof start, &got, nullptr) != 0 &&
                     got == sizeof start && start[0] == 'M' && start[1] == 'Z';
  return image ? ProgramFile::Executable : ProgramFile::NotExecutable;
}

// A name without an extension is looked for as it is, then with ".exe".
std::optional<fs::path> FindOnPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto runnable = [](const fs::path& file) -> std::optional<fs::path> {
    if (ExamineProgram(file) == ProgramFile::Executable) return file;
    if (file.has_extension()) return std::nullopt;
    fs::path with_extension = file;
    with_extension += L".exe";
    if (ExamineProgram(with_extension) == ProgramFile::Executable) return with_extension;
    return std::nullopt;
  };
  const std::wstring wide = WideFromUtf8(name);
  if (wide.find_first_of(L"/\\:") != std::wstring::npos) return runnable(fs::path(wide));
  std::wstring folders(GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
  folders.resize(GetEnvironmentVariableW(L"PATH", folders.data(), folders.size()));
  std::wstring_view rest = folders;
  while (!rest.empty()) {
    const size_t semicolon = rest.find(L';');
    std::wstring_view folder = rest.substr(0, semicolon);
    rest = semicolon == std::wstring_view::npos ? std::wstring_view() : rest.substr(semicolon + 1);
    // A folder may stand in quotes.
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    if (folder.empty()) continue;
    if (auto found = runnable(fs::path(folder) / wide)) return found;
  }
  return std::nullopt;
}

Process::Process(const ProcessStart& start, std::error_code& error) {
  error.clear();
  const std::optional<std::string> line = QuoteCommandLine(start.argv);
  if (!line) {
    error = std::make_error_code(std::errc::invalid_argument);
    return;
  }
  std::wstring command_line = WideFromUtf8(*line);
  std::wstring environment = ChildEnvironment(start.environment);
  auto running = std::make_unique<Running>();
  if ((error = MakeJob(running->job, start.sandbox.has_value()))) return;
  Handle token;
  if (start.sandbox && (error = RestrictedToken(token))) return;

  const Handle input = Inheritable(STD_INPUT_HANDLE);
  const Handle output = !start.output_to.empty() ? AnswerFile(start.output_to)
                        : start.discard_output   ? Discarding()
                                                 : Inheritable(STD_OUTPUT_HANDLE);
  const Handle errors = start.discard_errors ? Discarding() : Inheritable(STD_ERROR_HANDLE);
  std::vector<HANDLE> handed;
  for (const Handle* h : {&input, &output, &errors}) {
    if (h->valid()) handed.push_back(Native(*h));
  }
  const InheritedHandles inherited(handed);
  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof info;
  info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  info.StartupInfo.hStdInput = input.valid() ? Native(input) : nullptr;
  info.StartupInfo.hStdOutput = output.valid() ? Native(output) : nullptr;
  info.StartupInfo.hStdError = errors.valid() ? Native(errors) : nullptr;
  info.lpAttributeList = inherited.get();
  // Suspended until it is in its job, so that nothing it starts escapes it.
  const DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                      (inherited.get() != nullptr ? EXTENDED_STARTUPINFO_PRESENT : 0);
  PROCESS_INFORMATION started{};
  const BOOL inherit = inherited.get() != nullptr ? TRUE : FALSE;
  const BOOL made =
      token.valid()
          ? CreateProcessAsUserW(Native(token), start.executable.c_str(), command_line.data(),
                                 nullptr, nullptr, inherit, flags, environment.data(),
                                 start.working_folder.c_str(), &info.StartupInfo, &started)
          : CreateProcessW(start.executable.c_str(), command_line.data(), nullptr, nullptr, inherit,
                           flags, environment.data(), start.working_folder.c_str(),
                           &info.StartupInfo, &started);
  if (made == 0) {
    error = LastWin32Error();
    return;
  }
  running->process = Owned(started.hProcess);
  const Handle thread = Owned(started.hThread);
  if (AssignProcessToJobObject(Native(running->job), started.hProcess) == 0) {
    error = LastWin32Error();
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, INFINITE);
    return;
  }
  ResumeThread(started.hThread);
  running_ = std::move(running);
}

Process::~Process() {
  if (!running_) return;
  EndProcessGroup(running_->job.get(), kGraceBeforeKill);
}

bool Process::Ended(int& exit_code) {
  if (!running_) return true;
  if (WaitForSingleObject(Native(running_->process), 0) == WAIT_TIMEOUT) return false;
  DWORD code = 0;
  if (GetExitCodeProcess(Native(running_->process), &code) == 0) code = 0;
  exit_code = code == kControlCExit ? 128 + SIGINT : static_cast<int>(code);
  KeepUntilExit(std::move(running_->job));
  running_.reset();
  return true;
}

}  // namespace vpc::host
