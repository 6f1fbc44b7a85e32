// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/folder_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// Tests FolderWatch on real folders: a watch is built over a tree, the tree is changed, and
// Changed() must tell whether anything differs since the last look. Each look becomes the base for
// the next, so a second call straight after a change must say no. The later tests give the watch a
// list of file endings, count its listings to show that idle looks stay cheap, and check that
// folders too deep are left out and reported by Limited().
TEST(FolderWatch, SeesEveryKindOfChangeBelowTheFolderOnce) {
  const test_support::ScratchFolder scratch;
  const fs::path root = scratch.Folder("menu");
  const fs::path outside = scratch.Folder("outside");
  fs::create_directories(root / "res" / "font");
  WriteFile(root / "vkstrt.ini", "menu 1 1 1 One quit\r\n");
  WriteFile(root / "res" / "font" / "g.tga", "glyph");
  WriteFile(outside / "far.txt", "far");
  // The link gives the watch a way out of its root, so that the last write of this test can show
  // it is not followed.
  fs::create_directory_symlink(outside, root / "link");

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in order and lean on one another: the file removed in the fourth is the one made
  // in the third.
  const Case cases[] = {
      {"a file grows", [&] { WriteFile(root / "vkstrt.ini", "menu 1 1 1 Two quit\r\ndebg\r\n"); }},
      {"a file keeps its size",
       [&] {
         // Five bytes replace five bytes, so the size tells nothing and only the write time can
         // give the change away.
         WriteFile(root / "res" / "font" / "g.tga", "GLYPH");
         // Another time than the write before, on any file system.
         fs::last_write_time(root / "res" / "font" / "g.tga",
                             fs::file_time_type::clock::now() + std::chrono::seconds(5));
       }},
      {"a file is made in a subfolder", [&] { WriteFile(root / "res" / "new.bmp", "BM"); }},
      {"a file is removed", [&] { fs::remove(root / "res" / "new.bmp"); }},
      {"a file is renamed", [&] { fs::rename(root / "vkstrt.ini", root / "VKSTRT.INI"); }},
  };
  FolderWatch watch(root);
  // Building the watch already takes the base state, so the files that were there before are no
  // change.
  EXPECT_FALSE(watch.Changed());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
  }
  // Nothing outside, also where a link leads there.
  WriteFile(outside / "far.txt", "farther away");
  EXPECT_FALSE(watch.Changed());
}

TEST(FolderWatch, GivenKindsOfFilesItSeesThoseAlone) {
  const test_support::ScratchFolder scratch;
  const fs::path& root = scratch.path();
  WriteFile(root / "vkstrt.ini", "dir res\r\n");
  FolderWatch watch(root, {".ini", ".bmp"});
  WriteFile(root / "Vbe.log", "VESA 2.0");
  WriteFile(root / "vkstrt-0001.png", "PNG");
  EXPECT_FALSE(watch.Changed());
  // The ending is matched without regard to case: .BMP counts as the .bmp asked for, while .log
  // and .png above do not count.
  WriteFile(root / "MMENU.BMP", "BM");
  EXPECT_TRUE(watch.Changed());
}

}  // namespace
}  // namespace vpc::host

namespace vpc::host {
namespace {

// A look lists only the folders whose stamps moved: with 2,000 files of
// other kinds beside the watched one, looks do not list them again, and a
// change to those is no change.
TEST(FolderWatch, OtherFilesAreNotListedAgainAndDeepTreesAreCut) {
  const test_support::ScratchFolder scratch;
  const fs::path root = scratch.Folder("menu");
  WriteFile(root / "vkstrt.ini", "dir res\r\n");
  fs::create_directory(root / "junk");
  for (int i = 0; i < 2000; ++i)
    WriteFile(root / "junk" / (std::to_string(i) + ".dat"), "");
  // Past the coarsest file-system tick, after which a listing is trusted.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  FolderWatch watch(root, {".ini"});
  EXPECT_EQ(watch.Limited(), "");
  // The count after construction is the base: fifty looks at an unchanged tree must add nothing to
  // it.
  const size_t first = watch.listings();
  for (int look = 0; look < 50; ++look)
    EXPECT_FALSE(watch.Changed());
  EXPECT_EQ(watch.listings(), first);
  // A new file moves the stamp of junk, so this folder may be listed again, but .dat is not a
  // watched ending.
  WriteFile(root / "junk" / "more.dat", "");
  EXPECT_FALSE(watch.Changed());
  WriteFile(root / "vkstrt.ini", "dir res\r\ndebg\r\n");
  EXPECT_TRUE(watch.Changed());

  fs::path deep = root;
  // Four levels more than the watch goes down, so far.ini lies where it does not look.
  for (size_t level = 0; level < FolderWatch::kMaxDepth + 4; ++level)
    deep /= "d";
  fs::create_directories(deep);
  WriteFile(deep / "far.ini", "x");
  FolderWatch cut(root, {".ini"});
  EXPECT_NE(cut.Limited().find("levels of folders"), std::string::npos) << cut.Limited();
  WriteFile(deep / "far.ini", "changed");
  EXPECT_FALSE(cut.Changed());
}

}  // namespace
}  // namespace vpc::host
