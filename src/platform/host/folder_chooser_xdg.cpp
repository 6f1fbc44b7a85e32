// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/folder_chooser.h"

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/host/desktop_portal_xdg.h"
#include "platform/host/host_file.h"
#include "platform/host/process.h"
#include "platform/host/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// A chooser's answer is one path; more than this is not one.
constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

// zenity's or kdialog's folder chooser, where one is installed: it prints
// the folder chosen and ends with 0, or ends otherwise when cancelled.
ChooserAnswer AskChooserProgram(const std::string& title, const fs::path& from,
                                const std::function<void()>& while_waiting) {
  std::vector<std::string> argv;
  std::optional<fs::path> program = FindOnPath("zenity");
  if (program) {
    // Joining an empty name adds the trailing separator, so "/home/a" is passed as "/home/a/".
    // zenity then opens inside that folder rather than preselecting it in its parent.
    argv = {"zenity", "--file-selection", "--directory", "--title=" + title,
            "--filename=" + (from / "").string()};
  } else if ((program = FindOnPath("kdialog"))) {
    argv = {"kdialog", "--getexistingdirectory", from.string(), "--title", title};
  } else {
    return {};
  }
  // The program's output goes to a file in here, so the loop below only has to wait for the end
  // and needs no pipe emptied meanwhile. No chooser has been shown yet, so a failure up to the
  // start reports not asked.
  const std::unique_ptr<ScratchFolder> scratch = ScratchFolder::Make("vkstrt-chooser-");
  if (!scratch) return {};
  ProcessStart start;
  start.executable = *program;
  start.argv = argv;
  start.working_folder = from;
  start.output_to = scratch->path() / "answer";
  std::error_code error;
  Process chooser(start, error);
  if (error) return {};
  int exit_code = 1;
  while (!chooser.Ended(exit_code)) {
    // With a 20 ms sleep after each call this runs at most about 50 times a second.
    while_waiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // From here the answer counts as asked, even when the output can't be read, so the caller
  // doesn't offer a second chooser.
  ChooserAnswer answer{true, std::nullopt};
  std::string text;
  std::string why;
  if (exit_code != 0 || !ReadWholeFile(start.output_to, kMaxAnswerBytes, text, why)) return answer;
  // Only line ends are cut: "/a/b \n" gives "/a/b " with its space kept.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  if (!text.empty()) answer.folder = fs::path(text);
  return answer;
}

}  // namespace

ChooserAnswer AskForFolder(const std::string& title, const fs::path& from,
                           const std::function<void()>& while_waiting) {
  ChooserAnswer portal = AskPortalForFolder(title, from, while_waiting);
  // A cancelled portal dialog is asked too and stops here; otherwise the player would have to
  // cancel twice.
  if (portal.asked) return portal;
  return AskChooserProgram(title, from, while_waiting);
}

}  // namespace vpc::host
