// SPDX-License-Identifier: GPL-2.0-or-later
// Where a shared input script may write: links on the way and absolute
// host paths, which only a POSIX host's tests make.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/input_script.h"
#include "support/scratch_folder.h"

namespace frontend {
namespace {

TEST(InputScript, WritesOnlyBelowItsOwnFolderOrTheScreenshotFolder) {
  const test_support::ScratchFolder scratch;
  const std::filesystem::path scripts = scratch.Folder("scripts");
  const std::filesystem::path shots = scratch.Folder("shots");
  scratch.Folder("outside");
  std::filesystem::create_directory_symlink(scratch.path() / "outside", scripts / "out");
  struct Case {
    std::string line;
    bool allowed;
  };
  const Case cases[] = {
      {"shot menu.png", true},
      {"text dumps/menu.txt", true},
      {"gif " + (shots / "pulse.gif").string() + " 10", true},
      {"shot ../outside/menu.png", false},
      {"shot " + (scratch.path() / "outside" / "menu.png").string(), false},
      {"text out/menu.txt", false},  // through a link out of the folder
      {"shot /etc/menu.png", false},
      {"shot ../scripts/../shots/x.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<Step> steps = ParseInputScript("wait 1\n" + c.line + "\n", "shared.txt");
    if (c.allowed) {
      EXPECT_NO_THROW(CheckOutputPlaces(steps, "shared.txt", scripts, {scripts, shots}));
    } else {
      try {
        CheckOutputPlaces(steps, "shared.txt", scripts, {scripts, shots});
        ADD_FAILURE() << "taken";
      } catch (const InputScriptError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("shared.txt:2: ")) << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace frontend
