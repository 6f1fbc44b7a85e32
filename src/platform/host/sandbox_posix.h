// SPDX-License-Identifier: GPL-2.0-or-later
// What the POSIX process start asks of its host's sandbox. On Linux a
// started program is wrapped in bubblewrap (bwrap, sandbox_linux.cpp).
#pragma once

#include "platform/host/process.h"

namespace vpc::host {

// `start` as a start of bwrap that runs it confined by `start.sandbox`, with
// `bwrap` the found bwrap program. The program's path and working folder
// must be host paths inside the bound folders (or the system's).
ProcessStart InSandbox(const ProcessStart& start, const std::filesystem::path& bwrap);

// bwrap on the host's PATH, when it is there and can make the namespaces
// (found out once, by starting it); otherwise nullopt and `why` says why.
std::optional<std::filesystem::path> SandboxProgram(std::string& why);

}  // namespace vpc::host
