// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

using e2e::LauncherFolder;
using e2e::Rgb;
using e2e::Shown;

// The colours of the picture a script shows: unlike the menu's in every entry.
Rgb PictureColour(int i) {
  return {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(100)};
}

TEST(MenuScript, AfterALogoTheMenuBringsBackItsPictureColoursAndRampsButNot128To207) {
  const LauncherFolder folder("menu_after_logo");
  e2e::MenuFolder(folder);
  folder.Write("res/pic.bmp", e2e::MakeBmp(PictureColour, [](int x, int) { return uint8_t(x); }));
  folder.Script("a.txt", "logo pic.bmp\r\nwait 1\r\n");
  const e2e::RunResult run = folder.Run(
      "wait 3\nshot before.png\nkey Enter\nshot during.png\nwait 40\nshot after.png\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const e2e::Shot during = folder.ShotAt("during.png");
  ASSERT_TRUE(during.ok);
  ASSERT_EQ(during.palette.size(), 256u);
  EXPECT_EQ(during.At(7, 100), 7);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(during.palette[i], Shown(PictureColour(i))) << i;

  const e2e::Shot after = folder.ShotAt("after.png");
  ASSERT_TRUE(after.ok);
  ASSERT_EQ(after.palette.size(), 256u);
  EXPECT_EQ(after.At(100, 100), e2e::kBackgroundPixel);
  EXPECT_EQ(e2e::Highlighted(after), 0);
  for (int i = 0; i < 128; ++i)
    EXPECT_EQ(after.palette[i], Shown(e2e::MenuColour(i))) << i;
  for (int i = 128; i < 208; ++i)
    EXPECT_EQ(after.palette[i], Shown(PictureColour(i))) << i;
  // The red and yellow ramps as the menu had them before the script; the
  // white one pulses on, from black at 240.
  const e2e::Shot before = folder.ShotAt("before.png");
  ASSERT_EQ(before.palette.size(), 256u);
  EXPECT_EQ(before.palette[223], (Rgb{255, 0, 0}));
  for (int i = 208; i < 240; ++i)
    EXPECT_EQ(after.palette[i], before.palette[i]) << i;
  EXPECT_EQ(after.palette[240], (Rgb{0, 0, 0}));
  EXPECT_EQ(after.palette[255].r, after.palette[255].b);
}

TEST(MenuScript, Exec1RunsAHostProgramFromItsFolderAndComesBackToTheStartFolder) {
  const LauncherFolder folder("menu_exec1");
  e2e::MenuFolder(folder);
  folder.Write("game/run.sh", "#!/bin/sh\npwd > where.txt\necho \"$1\" >> where.txt\n");
  ASSERT_EQ(::chmod((folder.root() / "game/run.sh").c_str(), 0755), 0);
  // The folder made after the program names where the launcher came back to.
  folder.Script("a.txt", "exec1 game\\run.sh hello\r\nmkdir back\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nshot after.png\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const std::string where = folder.Read("game/where.txt");
  const std::string game = std::filesystem::canonical(folder.root() / "game").string();
  EXPECT_EQ(where, game + "\nhello\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder.root() / "back"));
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "game" / "back"));
  // Back in mode 13h with the menu drawn again.
  const e2e::Shot after = folder.ShotAt("after.png");
  ASSERT_TRUE(after.ok);
  EXPECT_TRUE(after.indexed);
  EXPECT_EQ(e2e::Highlighted(after), 0);
}

}  // namespace
