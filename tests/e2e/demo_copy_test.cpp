// SPDX-License-Identifier: GPL-2.0-or-later
// vkstrt-demo's first start: the installed demo copied once into the
// player's data folder, whatever else starts at the same time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/cli_process.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// An installed tree of vkstrt-demo with a stand-in vkstrt that says where
// it was started, and a demo of two files.
class DemoCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix_ / "bin");
    fs::create_directories(prefix_ / "share" / "vkstrt" / "demo" / "res");
    fs::copy_file(VK_SOURCE_DIR "/packaging/vkstrt-demo", prefix_ / "bin" / "vkstrt-demo");
    e2e::WriteFile(prefix_ / "bin" / "vkstrt", "#!/bin/sh\npwd\nprintf '%s\\n' \"$@\"\n");
    fs::permissions(prefix_ / "bin" / "vkstrt", fs::perms::owner_all);
    e2e::WriteFile(prefix_ / "share" / "vkstrt" / "demo" / "vkstrt.ini", "dir res\r\n");
    e2e::WriteFile(prefix_ / "share" / "vkstrt" / "demo" / "res" / "menu.txt", "menu");
  }

  std::string Command(const std::string& data_home) const {
    return "XDG_DATA_HOME=" + data_home + " HOME=" + home_.string() + " '" +
           (prefix_ / "bin" / "vkstrt-demo").string() + "'";
  }

  test_support::ScratchFolder scratch_;
  const fs::path prefix_ = scratch_.Folder("prefix");
  const fs::path home_ = scratch_.Folder("home");
};

TEST_F(DemoCopyTest, FirstStartsAtOnceMakeOneWholeCopy) {
  const fs::path data = scratch_.Folder("data");
  const std::string one = Command(data.string()) + " > /dev/null";
  const e2e::RunResult run =
      e2e::RunProgram("/bin/sh", {"-c", one + " & " + one + " & " + one + " & wait"}, home_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(data / "vkstrt"))
    ++entries;
  // demo, demo.lock, and in the copy vkstrt.ini, res, res/menu.txt.
  EXPECT_EQ(entries, 5u);
  EXPECT_EQ(e2e::ReadFile(data / "vkstrt" / "demo" / "res" / "menu.txt"), "menu");
}

// vkstrt plays the copy as its add-on folder from the folder vkstrt-demo
// was started in, so that a relative path in the options means what it says.
TEST_F(DemoCopyTest, ARelativeDataHomeIsIgnoredAndRelativeOptionsKeepTheirFolder) {
  const e2e::RunResult run =
      e2e::RunProgram("/bin/sh", {"-c", Command("relative") + " --input tour.txt"}, home_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const fs::path copy = home_ / ".local" / "share" / "vkstrt" / "demo";
  EXPECT_EQ(run.out,
            fs::canonical(home_).string() + "\n" + copy.string() + "\n--input\ntour.txt\n");
  EXPECT_FALSE(fs::exists(home_ / "relative"));
}

}  // namespace
