// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "support/file_contents.h"
#include "support/full_disk.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// Tests that a file is replaced whole or not at all. ReplaceWholeFile takes all the bytes in one
// call; NewFile takes them piece by piece through Append, and one dropped before completion must
// leave the old file in place. The tests work in folder_ and use ExpectOnly to show that no
// temporary stays behind, while outside_ holds what links lead to, to show that a write does not
// pass through them.
class ReplaceFileTest : public testing::Test {
 protected:
  // Whatever the test did, only these names are in the folder: no temporary.
  void ExpectOnly(std::initializer_list<const char*> names) const {
    // Sets, because a directory is listed in no fixed order; a leftover or a missing name both
    // make them differ.
    std::set<std::string> expected(names.begin(), names.end());
    std::set<std::string> present;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
  }

  test_support::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.Folder("in");
  const fs::path outside_ = scratch_.Folder("outside");
};

TEST_F(ReplaceFileTest, ANewFileOrAnOldOneTakesTheWholeBytesAndKeepsItsMode) {
  std::string error;
  ASSERT_TRUE(ReplaceWholeFile(folder_ / "new.txt", "new", error)) << error;
  EXPECT_EQ(::ReadFile(folder_ / "new.txt"), "new");
  ::WriteFile(folder_ / "old.txt", "longer before");
  // With the common umask of 022 a new file would get 0644, so 0640 shows that the mode was
  // carried over from the old file.
  fs::permissions(folder_ / "old.txt", fs::perms(0640));
  ASSERT_TRUE(ReplaceWholeFile(folder_ / "old.txt", "after", error)) << error;
  EXPECT_EQ(::ReadFile(folder_ / "old.txt"), "after");
  EXPECT_EQ(fs::status(folder_ / "old.txt").permissions(), fs::perms(0640));
  ExpectOnly({"new.txt", "old.txt"});
}

TEST_F(ReplaceFileTest, ALinkAtTheNameIsReplacedAndWhatItLedToIsLeftAlone) {
  ::WriteFile(outside_ / "keep.txt", "keep");
  fs::create_symlink(outside_ / "keep.txt", folder_ / "shot.png");
  // The target does not exist. Writing through the link would create made.png, which the last
  // check of this test rules out.
  fs::create_symlink(outside_ / "made.png", folder_ / "dangling.png");
  std::string error;
  ASSERT_TRUE(ReplaceWholeFile(folder_ / "shot.png", "png", error)) << error;
  ASSERT_TRUE(ReplaceWholeFile(folder_ / "dangling.png", "gif", error)) << error;
  EXPECT_FALSE(fs::is_symlink(folder_ / "shot.png"));
  EXPECT_EQ(::ReadFile(folder_ / "shot.png"), "png");
  EXPECT_EQ(::ReadFile(folder_ / "dangling.png"), "gif");
  EXPECT_EQ(::ReadFile(outside_ / "keep.txt"), "keep");
  EXPECT_FALSE(fs::exists(outside_ / "made.png"));
}

TEST_F(ReplaceFileTest, WhatIsNoFileIsRefusedAtOnceWithoutBeingOpened) {
  // Opening a FIFO for writing normally waits until somebody reads from it. Nobody does here, so
  // code that opened the name before looking at its kind would hang.
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  struct Case {
    fs::path name;
    std::string error;
  };
  const Case cases[] = {
      {folder_ / "fifo", "not a regular file (a pipe, a device or a socket), which is left alone"},
      {"/dev/null", "not a regular file (a pipe, a device or a socket), which is left alone"},
      {folder_, "a folder, not a file"},
      {folder_ / "none" / "out.txt", "no such folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(ReplaceWholeFile(c.name, "x", error));
    // The exact words are compared, so a change to a message in the code has to be made in this
    // table too.
    EXPECT_EQ(error, c.error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
  EXPECT_TRUE(fs::is_fifo(folder_ / "fifo"));
  // Neither the refused FIFO nor the missing folder none may leave anything new behind.
  ExpectOnly({"fifo"});
}

TEST_F(ReplaceFileTest, AFileNotCompletedLeavesTheOldOneWholeAndNoTemporary) {
  ::WriteFile(folder_ / "trace.txt", "old");
  {
    std::string error;
    // Nothing completes this file: the unique_ptr destroys it at the end of the block, and that
    // has to clean up.
    const std::unique_ptr<NewFile> file = NewFile::Begin(folder_ / "trace.txt", error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Append("half", error)) << error;
    // Appended bytes must not show under the final name while the file is still being written.
    EXPECT_EQ(::ReadFile(folder_ / "trace.txt"), "old");
  }
  EXPECT_EQ(::ReadFile(folder_ / "trace.txt"), "old");
  ExpectOnly({"trace.txt"});
}

TEST(ReplaceFileFullDisk, AFullDiskLeavesTheOldFileWholeAndNoTemporary) {
  const std::unique_ptr<FullDisk> full = FullDisk::Make();
  if (!full) GTEST_SKIP() << "this host lets the test make no file system";
  const fs::path shot = full->folder() / "full";
  std::string error;
  // These 65,536 bytes are more than the file system has room for, so the write has to fail
  // partway.
  EXPECT_FALSE(ReplaceWholeFile(shot, std::string(1 << 16, 'x'), error));
  EXPECT_EQ(error, "No space left on device");
  // The old file is empty, so even one byte written into it directly would show in its size.
  EXPECT_EQ(fs::file_size(shot), 0u);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(full->folder()))
    ++entries;
  // A third entry would be a temporary left by the failed write.
  EXPECT_EQ(entries, 2u) << "full and filler only";
}

TEST_F(ReplaceFileTest, TheOwnerAndGroupStayAsTheyWere) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const fs::path file = folder_ / "script.txt";
  ::WriteFile(file, "old");
  // Owner and group get different numbers, so mixing up the two would show. Neither needs an
  // account to exist.
  ASSERT_EQ(chown(file.c_str(), 4321, 8765), 0);
  std::string error;
  ASSERT_TRUE(ReplaceWholeFile(file, "new", error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
}

}  // namespace
}  // namespace vpc::host
