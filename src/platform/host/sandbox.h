// SPDX-License-Identifier: GPL-2.0-or-later
// What a program started for an add-on may reach. An add-on folder is
// untrusted, and so is what it starts: on Linux such a program runs in
// namespaces of its own (bubblewrap), seeing only the mapped drives, the
// system's programs and libraries read-only, a private empty home and
// temporary folder, a minimal /dev, no network, no terminal, and in a
// window run the display's and the sound server's sockets. On Windows it
// runs in a job object that forbids breaking away and reaching other
// processes' windows, with a token stripped of privileges; its file and
// network access are the user's (docs/robustness.md says what that means).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vpc::host {

struct Sandbox {
  // Bound read-write at their own paths: the mapped drives.
  std::vector<std::filesystem::path> folders;
  // Bound read-only at their own paths: what the start needs besides the
  // system's files (a runner's configuration, a runner installed elsewhere).
  std::vector<std::filesystem::path> read_only;
  // A window run: the display and the sound server are reachable.
  bool display = false;
};

// Whether this host can start a program at all (a web page cannot); when it
// cannot, `why` is the reason as a clause for the user.
bool CanStartPrograms(std::string& why);

// Whether this host can run a program in a sandbox; when it cannot, `why`
// is the reason as a clause for the user ("bwrap is not installed").
bool CanSandbox(std::string& why);

}  // namespace vpc::host
