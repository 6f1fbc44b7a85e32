// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/folder_index.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "support/dos_test_fixture.h"
#include "support/file_contents.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;

using FolderIndex = DosTest;

// A folder last changed long ago: its index is trusted as soon as it is
// taken, as in a folder an add-on brought.
void Settle(const fs::path& folder) {
  fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::seconds(10));
}

bool Opens(Dos& dos, std::string_view path) {
  uint16_t handle = 0;
  if (dos.Open(path, OpenAccess::Read, handle) != DosError::None) return false;
  return dos.Close(handle) == DosError::None;
}

// Another program's changes reach the services, in any case of the name,
// both within the tick the index was taken in and once the folder settled.
TEST_F(FolderIndex, AnotherProgramsChangesAreSeenBlindToCase) {
  for (const bool settled : {false, true}) {
    SCOPED_TRACE(settled ? "settled folder" : "folder changed just now");
    const fs::path sub = c_ / (settled ? "old" : "new");
    fs::create_directory(sub);
    if (settled) Settle(sub);
    const std::string dir = settled ? "C:\\OLD\\" : "C:\\NEW\\";
    EXPECT_FALSE(Opens(dos(), dir + "NEWFILE.TXT"));  // the index is taken

    WriteFile(sub / "NewFile.txt", "made elsewhere");
    EXPECT_EQ(ReadDos(dir + "NEWFILE.TXT"), "made elsewhere");
    EXPECT_EQ(ReadDos(dir + "newfile.txt"), "made elsewhere");

    fs::remove(sub / "NewFile.txt");
    EXPECT_FALSE(Opens(dos(), dir + "NEWFILE.TXT"));
    uint16_t handle = 0;
    EXPECT_EQ(dos().Open(dir + "newfile.txt", OpenAccess::Read, handle), DosError::FileNotFound);
  }
}

// tar, cp -a and rsync -a set a folder's time back after filling it, and a
// coarse file system stamps many changes alike: the file another program
// made is found all the same, and a script's create opens it rather than
// making a second file of the same DOS name.
TEST_F(FolderIndex, AFileMadeWhileTheFolderKeptItsTimeIsFoundBeforeANewOneIsMade) {
  const fs::path sub = c_ / "kept";
  fs::create_directory(sub);
  Settle(sub);
  const fs::file_time_type kept = fs::last_write_time(sub);
  EXPECT_FALSE(Opens(dos(), "C:\\KEPT\\FOO.TXT"));  // the index is taken

  WriteFile(sub / "FOO.TXT", "unpacked");
  fs::last_write_time(sub, kept);
  uint16_t handle = 0;
  ASSERT_EQ(dos().Create("C:\\KEPT\\foo.txt", handle), DosError::None);
  ASSERT_EQ(dos().Close(handle), DosError::None);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(sub))
    ++files;
  EXPECT_EQ(files, 1u) << "a second file of the same DOS name";
}

// The services' own creates, folders and deletes are found (or not) through
// the index with no listing; a started program's changes are not trusted.
TEST(FolderIndexes, OwnChangesNeedNoListingAndOthersAreListedAgain) {
  test_support::ScratchFolder scratch;
  Settle(scratch.path());
  host::Folder dir;
  ASSERT_FALSE(host::Folder::Open(scratch.path(), dir));
  FolderIndexes indexes;
  std::string spelling;
  const auto find = [&](const std::string& name) {
    return indexes.Find(dir, dos_path::FoldCase(name), spelling);
  };

  EXPECT_FALSE(find("MADE.TXT"));
  EXPECT_EQ(indexes.listings(), 1u);
  host::Handle file;
  ASSERT_FALSE(dir.OpenFile("Made.txt", host::Access::Write, true, file));
  indexes.Added(dir.Stat(), "Made.txt");
  ASSERT_FALSE(dir.MakeFolder("Sub"));
  indexes.Added(dir.Stat(), "Sub");
  EXPECT_EQ(find("MADE.TXT").value_or(""), "Made.txt");
  EXPECT_EQ(spelling, "Made.txt");
  EXPECT_EQ(find("sub").value_or(""), "Sub");
  EXPECT_FALSE(find("OTHER.TXT"));
  ASSERT_FALSE(dir.RemoveFile("Made.txt"));
  indexes.Removed(dir.Stat(), "Made.txt");
  EXPECT_FALSE(find("made.txt"));
  EXPECT_EQ(indexes.listings(), 1u);

  // As a program started meanwhile would, in the same tick.
  WriteFile(scratch.path() / "Other.TXT", "");
  indexes.Distrust();
  EXPECT_EQ(find("other.txt").value_or(""), "Other.TXT");
  EXPECT_EQ(indexes.listings(), 2u);
}

}  // namespace
}  // namespace vpc::testing
