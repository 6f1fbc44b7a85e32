/*
 * Checks that a folder watch reports changes below its root and then falls silent until the next
 * one. The tests edit real files in a scratch folder and poll Changed, which compares against the
 * state last seen and takes the new state over. The watch has to be made after the starting files,
 * or they would count as changes themselves.
 */
#include "platform/host/folder_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "file_contents.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

TEST(FolderWatch, SeesEveryKindOfChangeBelowTheFolderOnce) {
  const test_support::ScratchFolder scratch;
  const fs::path root = scratch.Folder("menu");
  const fs::path outside = scratch.Folder("outside");
  fs::create_directories(root / "res" / "font");
  WriteFile(root / "vkstrt.ini", "menu 1 1 1 One quit\r\n");
  WriteFile(root / "res" / "font" / "g.tga", "glyph");
  WriteFile(outside / "far.txt", "far");
  fs::create_directory_symlink(outside, root / "link");

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases build on each other and must keep their order: the file removed is the one made just
  // before it.
  const Case cases[] = {
      {"a file grows", [&] { WriteFile(root / "vkstrt.ini", "menu 1 1 1 Two quit\r\ndebg\r\n"); }},
      {"a file keeps its size",
       [&] {
         // GLYPH is five bytes like the glyph it replaces, so the size gives nothing away and the
         // time has to.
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
  EXPECT_FALSE(watch.Changed());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_TRUE(watch.Changed());
    // The second poll shows that a change is reported once and then taken as known.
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
  // Extensions match in any case: .bmp also covers MMENU.BMP, while the log and the picture
  // written first go unnoticed.
  FolderWatch watch(root, {".ini", ".bmp"});
  WriteFile(root / "Vbe.log", "VESA 2.0");
  WriteFile(root / "vkstrt-0001.png", "PNG");
  EXPECT_FALSE(watch.Changed());
  WriteFile(root / "MMENU.BMP", "BM");
  EXPECT_TRUE(watch.Changed());
}

}  // namespace
}  // namespace vpc::host
