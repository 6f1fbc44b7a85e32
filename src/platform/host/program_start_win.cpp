// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include <memory>

#include "platform/host/program_start.h"
#include "platform/host/wide_text_win.h"

namespace vpc::host {
namespace {

struct FreeLocal {
  void operator()(wchar_t** list) const { LocalFree(list); }
};

bool HasStream(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A windowed program (vkstrt.exe) has no console of its own, so that a
// double click opens none. Started from a console (cmd.exe, PowerShell), it
// writes to that one whatever standard stream the parent did not send
// elsewhere (a file, a pipe). A console program has its streams already.
void UseTheParentsConsole() {
  const bool out = HasStream(STD_OUTPUT_HANDLE);
  const bool err = HasStream(STD_ERROR_HANDLE);
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const auto reopen = [](FILE* stream, DWORD which) {
    if (freopen("CONOUT$", "w", stream) == nullptr) return;
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
  };
  if (!out) reopen(stdout, STD_OUTPUT_HANDLE);
  if (!err) reopen(stderr, STD_ERROR_HANDLE);
}

}  // namespace

// main()'s argv is in the ANSI code page, which loses what it cannot say:
// the wide command line has every character.
std::vector<std::string> StartProgram(int argc, char** argv) {
  UseTheParentsConsole();
  SetConsoleOutputCP(CP_UTF8);
  // The same bytes as on other hosts: no CR before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int count = 0;
  const std::unique_ptr<wchar_t*, FreeLocal> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i)
    args.push_back(Utf8FromWide(wide.get()[i]));
  return args;
}

}  // namespace vpc::host
