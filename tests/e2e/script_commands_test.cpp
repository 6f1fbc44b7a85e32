// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/cp866_literal.h"
#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

using e2e::LauncherFolder;

// The log is compared byte for byte, so the expected words must be in CP866 and not in the UTF-8
// of this source.
constexpr std::string_view kMakeFolder = u8"[script]: Создание каталога: "_cp866;
constexpr std::string_view kRemoveFolder = u8"[script]: Удаление каталога: "_cp866;
constexpr std::string_view kDeleteFile = u8"[script]: удаление файла: "_cp866;
constexpr std::string_view kShowSprite = u8"[script]: вывод спрайта: "_cp866;

TEST(ScriptCommands, AnInstallScriptLogsEachCommandAndChangesTheFiles) {
  const LauncherFolder folder("script_install");
  e2e::MenuFolder(folder, "logs\r\n");
  folder.Write("addon/level.dat", std::string(5000, 'L'));
  // A single pixel of colour 7: an 18-byte header and one byte of data.
  folder.Write("res/sprites/s.tga", e2e::MakeTga(1, 1, {7}));
  // The order matters: the copy needs its source before del takes it, and del empties addon before
  // rmdir.
  folder.Script("a.txt",
                "mkdir game\r\ncopy addon\\level.dat game\\level.dat\r\nsprite 1 2 0 s.tga\r\n"
                "del addon\\level.dat\r\nrmdir addon\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 3\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(folder.Read("game/level.dat"), std::string(5000, 'L'));
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "addon"));

  const std::string log = folder.Read("Vkstartr.log");
  // Searched for as one block, so the lines must come in this order with nothing logged in
  // between.
  const std::string expected =
      "[script]: Running Script: res\\script\\a.txt\r\n" + std::string(kMakeFolder) +
      "game\r\n[script]: copying file addon\\level.dat to game\\level.dat\r\n" +
      std::string(kShowSprite) + "s.tga\r\n" + std::string(kDeleteFile) + "addon\\level.dat\r\n" +
      std::string(kRemoveFolder) + "addon\r\n[script]: end\r\n";
  EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST(ScriptCommands, AFailedCopyWaitsForEnterInTextModeAndTheScriptGoesOn) {
  const LauncherFolder folder("script_copy_failure");
  e2e::MenuFolder(folder);
  folder.Script("a.txt", "copy none.dat x.dat\r\nmkdir after\r\n");
  // The first Enter starts the script. The screen is saved while the launcher waits, and only then
  // does the second Enter let the script go on to mkdir.
  const e2e::RunResult run =
      folder.Run("wait 3\nkey Enter\nwait 3\ntext console.txt\nkey Enter\nwait 3\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The line stands on the text screen while the launcher waits for Enter.
  EXPECT_NE(folder.Read("console.txt").find("error while copying file none.dat to x.dat"),
            std::string::npos);
  // The same line must also reach standard output, here with its line end.
  EXPECT_NE(run.out.find("error while copying file none.dat to x.dat\n"), std::string::npos)
      << run.out;
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "x.dat"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.root() / "after"));
}

TEST(ScriptCommands, RmdirOfAFolderThatStaysNonEmptyEndsTheProgramWithTheReport) {
  const LauncherFolder folder("script_rmdir_stop");
  e2e::MenuFolder(folder);
  // The file lies one level down, so addon holds a folder that is itself not empty.
  folder.Write("addon/sub/keep.dat", "k");
  folder.Script("a.txt", "rmdir addon\r\nmkdir after\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 3\nkey Esc\n");
  // Unlike the failed copy, this failure ends the launcher itself, so `after` is never made.
  // EXPECT lets the checks on the report and the files run even if the code differs.
  EXPECT_EQ(run.exit_code, 217) << run.err;
  // The text stops at the $ because the address behind it is not fixed.
  EXPECT_NE(run.out.find("An unhandled exception occurred at $"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder.root() / "addon/sub/keep.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "after"));
}

}  // namespace
