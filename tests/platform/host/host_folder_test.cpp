// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/host/file.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

// What every host's folder handles must do alike, since the DOS services
// above them word their errors and listings from these answers.
class HostFolderTest : public testing::Test {
 protected:
  // Lays out what the tests count on: an empty sub, a full with one file in it, and file.txt of
  // ten bytes. The calls return a std::error_code, which is false on success, hence ASSERT_FALSE
  // throughout.
  void SetUp() override {
    ASSERT_FALSE(Folder::Open(scratch_.path(), folder_));
    ASSERT_FALSE(folder_.MakeFolder("sub"));
    ASSERT_FALSE(folder_.MakeFolder("full"));
    Folder full;
    ASSERT_FALSE(folder_.OpenFolder("full", full));
    Handle file;
    // The third argument asks for the file to be made when it is missing; without it, opening a
    // missing name is an error.
    ASSERT_FALSE(full.OpenFile("inside.txt", Access::Write, true, file));
    Write("file.txt", "0123456789");
  }

  // Makes the file, or empties one that is there, and hands its handle over to a File for writing.
  // A failed ASSERT here leaves only this helper, not the test that called it.
  void Write(const std::string& name, const std::string& text) {
    Handle handle;
    ASSERT_FALSE(folder_.OpenFile(name, Access::Write, true, handle));
    File file(std::move(handle));
    uint32_t written = 0;
    ASSERT_FALSE(file.Write(text.data(), static_cast<uint32_t>(text.size()), written));
    ASSERT_FALSE(file.Close());
  }

  test_support::ScratchFolder scratch_;
  Folder folder_;
};

TEST_F(HostFolderTest, EachRefusalComesBackAsItsOwnError) {
  struct Case {
    const char* what;
    // Held as a function so that the call runs in the loop below, not while the table is being
    // built.
    std::function<std::error_code()> call;
    std::errc expected;
  };
  // Targets for calls that are all expected to fail; the lambdas hold them by reference, so they
  // must outlive the table.
  Folder out;
  Handle handle;
  const std::vector<Case> cases = {
      {"make an existing folder", [&] { return folder_.MakeFolder("sub"); },
       std::errc::file_exists},
      {"remove a folder with a file in it", [&] { return folder_.RemoveFolder("full"); },
       std::errc::directory_not_empty},
      {"open a missing folder", [&] { return folder_.OpenFolder("none", out); },
       std::errc::no_such_file_or_directory},
      {"open a file as a folder", [&] { return folder_.OpenFolder("file.txt", out); },
       std::errc::not_a_directory},
      {"open a missing file", [&] { return folder_.OpenFile("none", Access::Read, false, handle); },
       std::errc::no_such_file_or_directory},
      {"open a folder as a file",
       [&] { return folder_.OpenFile("sub", Access::Read, false, handle); },
       std::errc::permission_denied},
      {"start a folder", [&] { return folder_.OpenProgram("sub", handle); },
       std::errc::permission_denied},
      {"remove a missing file", [&] { return folder_.RemoveFile("none"); },
       std::errc::no_such_file_or_directory},
  };
  for (const Case& c : cases) {
    // Comparing an error_code with a std::errc goes by meaning, not by number, so a host's own
    // system code can match the portable one.
    EXPECT_EQ(c.call(), c.expected) << c.what;
  }
  // Any error will do here, so this check stays out of the table, where each case names one.
  EXPECT_TRUE(folder_.RemoveFile("sub")) << "a folder removed as a file";
}

TEST_F(HostFolderTest, ListsEveryNameAsStoredAndSaysWhatEachIs) {
  ASSERT_FALSE(folder_.MakeFolder("Жук Mixed"));
  std::vector<std::string> names;
  ASSERT_FALSE(folder_.List(names));
  // Sorted so that the test does not depend on the order in which the host lists names. The
  // Cyrillic name comes last, since its UTF-8 bytes are above all of ASCII.
  std::sort(names.begin(), names.end());
  // List goes one level deep: inside.txt, which lies in full, is not among the names.
  EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "full", "sub", "Жук Mixed"}));
  EXPECT_EQ(folder_.StatEntry("Жук Mixed").kind, Kind::Folder);
  const Entry file = folder_.StatEntry("file.txt");
  EXPECT_EQ(file.kind, Kind::File);
  EXPECT_EQ(file.size, 10U);
  EXPECT_EQ(folder_.StatEntry("none").kind, Kind::Missing);

  Folder again;
  ASSERT_FALSE(folder_.Duplicate(again));
  // Identity is compared, not the path: the duplicate must stand for the very same folder.
  EXPECT_TRUE(again.Stat().SameObject(folder_.Stat()));
  Folder without_links;
  ASSERT_FALSE(Folder::OpenWithoutLinks(std::filesystem::absolute(scratch_.path()), without_links));
  EXPECT_TRUE(without_links.Stat().SameObject(folder_.Stat()));
}

TEST_F(HostFolderTest, AFileMadeAgainIsEmptiedAndARemovedOneIsGone) {
  Handle handle;
  // Asking to make a file that exists empties it, so the ten bytes from SetUp are gone and the
  // size is 0.
  ASSERT_FALSE(folder_.OpenFile("file.txt", Access::ReadWrite, true, handle));
  File file(std::move(handle));
  EXPECT_EQ(file.Stat().size, 0U);
  uint32_t written = 0;
  ASSERT_FALSE(file.Write("abcdef", 6, written));
  ASSERT_FALSE(file.Truncate(2));
  // The write left the position at 6, past the new end at 2, so without going back the read would
  // get nothing. From 0 it asks for eight bytes and gets two.
  ASSERT_FALSE(file.Seek(0));
  char read[8] = {};
  uint32_t got = 0;
  ASSERT_FALSE(file.Read(read, sizeof read, got));
  EXPECT_EQ(std::string(read, got), "ab");
  ASSERT_FALSE(file.Close());

  ASSERT_FALSE(folder_.RemoveFile("file.txt"));
  EXPECT_EQ(folder_.StatEntry("file.txt").kind, Kind::Missing);
  ASSERT_FALSE(folder_.RemoveFolder("sub"));
  std::vector<std::string> names;
  ASSERT_FALSE(folder_.List(names));
  // Both sub and file.txt are removed above, which leaves full as the one name from SetUp.
  EXPECT_EQ(names, std::vector<std::string>{"full"});
}

}  // namespace
}  // namespace vpc::host
