// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's own folder chooser. On Linux the XDG desktop portal's, else
// zenity's or kdialog's where one is installed; on Windows the shell's
// folder dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vpc::host {

struct ChooserAnswer {
  bool asked = false;                           // a chooser was shown to the player
  std::optional<std::filesystem::path> folder;  // what the player chose (none: cancelled)
};

// Shows the desktop's folder chooser with `title`, starting in `from`, and
// waits for the player's answer, calling `while_waiting` every few
// milliseconds meanwhile so that a window of the program keeps answering
// (on Windows the dialog's own message loop does that). Not asked when the
// desktop has no chooser: the caller offers its own.
ChooserAnswer AskForFolder(const std::string& title, const std::filesystem::path& from,
                           const std::function<void()>& while_waiting);

}  // namespace vpc::host
