// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/host/dosbox_place.h"
#include "platform/host/loaded_module.h"
#include "platform/host/process.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// Finds a DOSBox by trying places in a fixed order and stopping at the first hit: beside the
// running program, the PATH, then each Program Files folder, whose location comes from the
// environment. Only a hit on the PATH is marked as such. An unset variable reads as empty and its
// folder is skipped.
std::wstring Variable(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

// DOSBox's own installer makes "DOSBox-0.74-3" and the like: the last in
// name order is the newest.
std::optional<fs::path> InstalledIn(const fs::path& programs) {
  // With an error_code, a folder that is missing or cannot be opened gives an empty range instead
  // of an exception.
  std::error_code error;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(programs, error)) {
    const std::wstring name = entry.path().filename().wstring();
    // Compares the first 6 characters without regard to case, so "dosbox-0.74" counts as well.
    if (name.size() < 6 || _wcsnicmp(name.c_str(), L"DOSBox", 6) != 0) continue;
    if (fs::is_regular_file(entry.path() / L"DOSBox.exe", error))
      found.push_back(entry.path() / L"DOSBox.exe");
  }
  if (found.empty()) return std::nullopt;
  // The candidates share their parent, so the folder name decides: "DOSBox-0.74-3" comes after
  // "DOSBox-0.74".
  return *std::max_element(found.begin(), found.end());
}

}  // namespace

std::optional<FoundDosbox> FindDosbox() {
  std::error_code error;
  const fs::path beside = RunningProgramFile().parent_path() / L"DOSBox.exe";
  if (fs::is_regular_file(beside, error)) return FoundDosbox{beside, false};
  if (std::optional<fs::path> on_path = FindOnPath("dosbox")) {
    return FoundDosbox{*on_path, true};
  }
  // The order counts: a DOSBox in the x86 folder wins over any in the other, whatever their names.
  for (const wchar_t* name : {L"ProgramFiles(x86)", L"ProgramFiles"}) {
    const std::wstring programs = Variable(name);
    if (programs.empty()) continue;
    if (std::optional<fs::path> installed = InstalledIn(programs)) {
      return FoundDosbox{*installed, false};
    }
  }
  return std::nullopt;
}

}  // namespace vpc::host
