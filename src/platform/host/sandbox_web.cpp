// SPDX-License-Identifier: GPL-2.0-or-later
// A page has no programs to start and so no sandbox for them: a start is
// refused with why, and the script goes on.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/host/sandbox.h"
#include "platform/host/sandbox_posix.h"

namespace vpc::host {
namespace {

constexpr const char* kNoPrograms = "a web page cannot start programs";

}  // namespace

ProcessStart InSandbox(const ProcessStart& start, const std::filesystem::path&) {
  return start;
}

std::optional<std::filesystem::path> SandboxProgram(std::string& why) {
  why = kNoPrograms;
  return std::nullopt;
}

bool CanStartPrograms(std::string& why) {
  why = kNoPrograms;
  return false;
}

bool CanSandbox(std::string& why) {
  why = kNoPrograms;
  return false;
}

}  // namespace vpc::host
