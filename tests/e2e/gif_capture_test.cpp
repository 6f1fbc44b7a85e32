// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/folder_builder.h"
#include "e2e/gif_file.h"
#include "e2e/menu_fixture.h"

namespace {

using e2e::LauncherFolder;

TEST(GifCapture, EachTickOfTheMenuPulseMatchesAShotTakenAtThatTick) {
  const LauncherFolder folder("gif_pulse");
  e2e::MenuFolder(folder);
  constexpr int kTicks = 30;
  // The capture starts with the picture that a shot in its place shows, and
  // the shots of each tick after it follow; a key half-way moves the
  // highlight, so that the pixels change as well as the palette.
  const e2e::RunResult run =
      folder.Run("wait 5\ngif pulse.gif " + std::to_string(kTicks) + "\nshot start.png\n" +
                 e2e::ShotsPerTick("p", 12) + "wait 1\nkey Down\n" + e2e::ShotsPerTick("q", 12) +
                 "wait 10\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const e2e::GifMovie movie = e2e::ReadGif(folder.root() / "pulse.gif");
  ASSERT_TRUE(movie.ok);
  EXPECT_EQ(movie.width, 320);
  EXPECT_EQ(movie.height, 200);
  EXPECT_EQ(movie.total_ticks, kTicks);
  // The pulse changes the palette at every tick: one frame a tick.
  EXPECT_GE(movie.frames.size(), 20u);
  EXPECT_EQ(e2e::Highlighted(folder.ShotAt("p0.png")), 0);
  EXPECT_EQ(e2e::Highlighted(folder.ShotAt("q0.png")), 1);
  for (int i = -1; i < 24; ++i) {
    const std::string name = i < 0    ? std::string("start")
                             : i < 12 ? "p" + std::to_string(i)
                                      : "q" + std::to_string(i - 12);
    SCOPED_TRACE(name);
    const e2e::Shot shot = folder.ShotAt(name + ".png");
    ASSERT_TRUE(shot.ok);
    // The key comes in the tick after the last shot's, and the shots after
    // it count from there.
    const e2e::GifFrame* frame = movie.At(i < 12 ? i + 1 : i + 2);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->picture.palette == shot.palette);
    EXPECT_TRUE(frame->picture.pixels == shot.pixels);
  }
}

TEST(GifCapture, AnUnwritableFileEndsTheRunNamingTheStep) {
  const LauncherFolder folder("gif_unwritable");
  e2e::MenuFolder(folder);
  const e2e::RunResult run = folder.Run("gif missing/folder/a.gif 3\nwait 5\nkey Esc\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(":1: cannot write gif "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("a.gif: "), std::string::npos) << run.err;
}

}  // namespace

namespace {

// A capture writes its frames as they come: 8,000 ticks of the pulse, a
// frame each, cost no more memory than a short one.
TEST(GifCapture, ALongCaptureHoldsNoMoreThanAShortOne) {
  const LauncherFolder folder("gif_long");
  e2e::MenuFolder(folder);
  const auto run = [&](const std::string& input) {
    const std::filesystem::path script = folder.root().parent_path() / "gif_long.input";
    e2e::WriteFile(script, input);
    return e2e::RunVkstrt({"--video", "headless", "--input", script.string()}, folder.root(),
                          std::chrono::seconds(120), {e2e::MemoryAsHeld()});
  };
  const e2e::RunResult short_run = run("wait 5\ngif short.gif 10\nwait 20\nkey Esc\n");
  ASSERT_EQ(short_run.exit_code, 0) << short_run.err;
  const e2e::RunResult long_run = run("wait 5\ngif long.gif 8000\nwait 8010\nkey Esc\n");
  ASSERT_EQ(long_run.exit_code, 0) << long_run.err;
  EXPECT_GT(std::filesystem::file_size(folder.root() / "long.gif"), size_t{4} << 20);
  EXPECT_LT(long_run.peak_rss_kb - short_run.peak_rss_kb, 4 * 1024)
      << "peak " << long_run.peak_rss_kb << " KiB against " << short_run.peak_rss_kb << " KiB";
}

TEST(GifCapture, AScriptCannotPileUpCaptures) {
  const LauncherFolder folder("gif_many");
  e2e::MenuFolder(folder);
  std::string script = "wait 5\n";
  for (int i = 0; i < 5; ++i)
    script += "gif g" + std::to_string(i) + ".gif 100\n";
  const e2e::RunResult run = folder.Run(script + "wait 200\nkey Esc\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(":6: more than 4 gif captures at once"), std::string::npos) << run.err;
}

}  // namespace
