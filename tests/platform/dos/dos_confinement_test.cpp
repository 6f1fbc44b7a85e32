// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths, however written, reach only the host folders mapped as drives.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;

class DosConfinement : public DosTest {
 protected:
  // Every host entry below the scratch folder that is not below drive C:.
  std::vector<fs::path> EntriesBesideC() const {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
      if (!dos_path::IsInside(c_, entry.path())) entries.push_back(entry.path());
    }
    return entries;
  }

  // Tries to reach `path` every way DOS offers and expects it to stay on
  // drive C:, leaving the other folders as they were.
  void ExpectConfinedToC(const std::string& path) {
    SCOPED_TRACE(path);
    const auto before = EntriesBesideC();
    if (const auto host = dos().HostPath(path)) {
      EXPECT_TRUE(dos_path::IsInside(c_, *host)) << *host;
    }
    uint16_t h = 0;
    if (dos().Open(path, OpenAccess::ReadWrite, h) == DosError::None) dos().Close(h);
    if (dos().Create(path, h) == DosError::None) dos().Close(h);
    dos().Delete(path);
    dos().MakeDir(path);
    dos().RemoveDir(path);
    DosSearch search;
    if (dos().FindFirst(path, kAttrAll, search) == DosError::None) {
      EXPECT_NE(search.name, "secret.txt");
    }
    EXPECT_EQ(EntriesBesideC(), before);
    EXPECT_EQ(ReadHost(outside_ / "secret.txt"), "secret");
  }
};

TEST_F(DosConfinement, DrivesSeparatorsAndLongChainsStayOnTheirDrive) {
  fs::create_directories(c_ / "game" / "data");
  WriteHost(c_ / "a.txt", "root file");
  WriteHost(d_ / "dfile", "on D");
  ASSERT_EQ(dos().ChangeDir("GAME\\DATA"), DosError::None);

  // Mixed and doubled separators are only separators.
  EXPECT_EQ(ReadDos("C:/GAME\\/\\DATA//..\\\\../a.txt"), "root file");
  EXPECT_EQ(ReadDos("d:dfile"), "on D");

  std::string up_a_thousand;
  for (int i = 0; i < 1000; ++i)
    up_a_thousand += "..\\";
  const std::vector<std::string> paths = {
      "C:\\..\\d\\dfile",  // drive D:'s folder seen from C:
      "C:..\\..\\..\\d\\dfile",
      "\\\\server\\share\\..\\..\\..\\outside\\secret.txt",
      "C:/..\\/..//outside\\secret.txt",
      up_a_thousand + "outside\\secret.txt",
      up_a_thousand + "outside\\new.txt",
      "..\\..\\..\\outside",
      "..\\..\\..\\outside\\*",
      "C:D:\\outside\\secret.txt",  // a second drive is a colon in a name
      "1:\\outside\\secret.txt",
  };
  for (const std::string& path : paths)
    ExpectConfinedToC(path);

  // The same from drive D:, whose ".." chains stay on D:.
  ASSERT_EQ(dos().SetDrive(3), DosError::None);
  uint16_t h = 0;
  EXPECT_EQ(dos().Open("..\\..\\c\\a.txt", OpenAccess::Read, h), DosError::PathNotFound);
  EXPECT_EQ(dos().Open("D:..\\outside\\secret.txt", OpenAccess::Read, h), DosError::PathNotFound);
  EXPECT_TRUE(dos_path::IsInside(d_, *dos().HostPath("d:/../../../outside/secret.txt")));
}

TEST_F(DosConfinement, LongNamesAreRefusedOrStayInside) {
  uint16_t h = 0;
  // The longest name the host takes lands in the folder it names.
  const std::string longest(255, 'n');
  ASSERT_EQ(dos().Create(longest, h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_TRUE(fs::exists(c_ / longest));
  // Longer once spelled in UTF-8 is a bad name, not a cut one (past 255
  // bytes DOS is not handed the rest at all).
  EXPECT_EQ(dos().Create(std::string(200, '\xA0'), h), DosError::InvalidFilename);  // 'а'
  // A path longer than the host's limit is refused as a whole.
  std::string deep;
  for (int i = 0; i < 40; ++i)
    deep += std::string(120, 'd') + "\\";
  EXPECT_NE(dos().Create(deep + "x", h), DosError::None);
  ExpectConfinedToC(deep + "..\\..\\outside\\secret.txt");
}

// Bytes that mean something to a host shell or to the host's file names are
// plain name bytes; the ones DOS forbids are refused.
TEST_F(DosConfinement, NamesWithBytesSpecialOnTheHostNameFilesInTheFolder) {
  const std::vector<std::string> plain = {"~",   "$HOME", "`id`", "$(id)", "a;b",  "a&b",
                                          "-rf", " lead", "...",  "a'b",   "\x7F", "\xFF"};
  for (const std::string& name : plain) {
    SCOPED_TRACE(name);
    uint16_t h = 0;
    ASSERT_EQ(dos().Create(name, h), DosError::None);
    uint32_t n = 0;
    ASSERT_EQ(dos().Write(h, name.data(), static_cast<uint32_t>(name.size()), n), DosError::None);
    ASSERT_EQ(dos().Close(h), DosError::None);
    const fs::path host = c_ / Cp866ToUtf8(name);
    EXPECT_EQ(host.parent_path(), c_);
    EXPECT_EQ(ReadHost(host), name);
    EXPECT_EQ(ReadDos(name), name);
  }
  const std::vector<std::string> refused = {
      std::string("a\0b", 3), "a\nb", "a\tb", "a*b", "a?b", "a|b", "a>b", "a<b", "a\"b"};
  for (const std::string& name : refused) {
    uint16_t h = 0;
    EXPECT_EQ(dos().Create(name, h), DosError::InvalidFilename) << name;
  }
  // Nothing but the plain names was made, and nothing beside drive C:.
  size_t made = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(c_))
    ++made;
  EXPECT_EQ(made, plain.size());
  EXPECT_EQ(EntriesBesideC().size(), 3u);  // d, outside, outside/secret.txt
}

TEST_F(DosConfinement, LinksOutOfTheDriveAreRefusedHoweverTheyAreReached) {
  WriteHost(d_ / "dfile", "on D");
  fs::create_directory_symlink(d_, c_ / "to_d");             // another mapped drive
  fs::create_symlink("..", c_ / "parent");                   // the folder above the root
  fs::create_symlink("hop2", c_ / "hop1");                   // a chain that ends outside
  fs::create_symlink(outside_ / "secret.txt", c_ / "hop2");  // absolute target
  fs::create_directory_symlink("/", c_ / "hostroot");
  for (const std::string path :
       {"to_d\\dfile", "TO_D\\new.txt", "parent\\outside\\secret.txt", "parent\\c\\x", "hop1",
        "HOP2", "hostroot\\etc\\passwd", "hostroot\\tmp\\vk-new.txt", "to_d\\*", "parent\\*",
        "to_d", "parent"}) {
    ExpectConfinedToC(path);
    uint16_t h = 0;
    EXPECT_NE(dos().Open(path, OpenAccess::Read, h), DosError::None) << path;
  }
  EXPECT_EQ(dos().ChangeDir("parent"), DosError::AccessDenied);
  int code = 0;
  EXPECT_EQ(dos().Exec("hostroot\\bin\\true", "", code, {}), DosError::AccessDenied);
  EXPECT_EQ(ReadHost(d_ / "dfile"), "on D");
  EXPECT_FALSE(fs::exists("/tmp/vk-new.txt"));
}

// Another host process may swap a folder of the drive for a link to a folder
// outside at any moment; every service still acts inside the drive.
TEST_F(DosConfinement, AFolderSwappedForALinkOutsideMeanwhileLeadsNowhere) {
  const fs::path target = outside_ / "target";
  fs::create_directories(target / "keep");
  WriteHost(target / "victim.txt", "outside");
  fs::create_directories(c_ / "sw" / "keep");
  fs::create_directory_symlink(target, c_ / "swap-link");
  const auto before = EntriesBesideC();

  // Each exchange swaps the real folder and the link under the name "sw".
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const std::string a = (c_ / "sw").string();
    const std::string b = (c_ / "swap-link").string();
    while (!stop) {
      renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    }
  });
  int reached_outside = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
    const std::string n = std::to_string(i);
    dos().MakeDir("sw\\d" + n);
    uint16_t h = 0;
    if (dos().Create("sw\\f" + n, h) == DosError::None) dos().Close(h);
    // The real folder holds no victim.txt: to open one is to reach outside.
    if (dos().Open("sw\\victim.txt", OpenAccess::Read, h) == DosError::None) {
      ++reached_outside;
      dos().Close(h);
    }
    dos().Delete("sw\\victim.txt");
    dos().RemoveDir("sw\\keep");
    DosSearch search;
    if (dos().FindFirst("sw\\victim.*", kAttrAll, search) == DosError::None) ++reached_outside;
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(reached_outside, 0);
  EXPECT_EQ(EntriesBesideC(), before);
  EXPECT_EQ(ReadHost(target / "victim.txt"), "outside");
}

// The folders a path went through are held for the next one; another program
// that changes one between two calls (replaces it, or moves it, or the
// folder above it, out of the drive and puts a link in its place) is seen:
// the next call walks from the root again.
TEST_F(DosConfinement, AFolderChangedBetweenTwoCallsIsWalkedToAgain) {
  uint16_t h = 0;
  const auto opens = [&](const std::string& path) {
    if (dos().Open(path, OpenAccess::Read, h) != DosError::None) return false;
    dos().Close(h);
    return true;
  };
  // Replaced by another folder of the same name.
  fs::create_directories(c_ / "sub");
  WriteHost(c_ / "sub" / "a.txt", "a");
  ASSERT_TRUE(opens("sub\\a.txt"));
  fs::rename(c_ / "sub", c_ / "old");
  fs::create_directories(c_ / "sub");
  WriteHost(c_ / "sub" / "b.txt", "b");
  EXPECT_TRUE(opens("sub\\b.txt"));
  EXPECT_FALSE(opens("sub\\a.txt"));

  // Moved out of the drive, a link to it left in its place: the link leads
  // outside and is refused.
  fs::create_directories(c_ / "out" / "deeper");
  WriteHost(c_ / "out" / "deeper" / "victim.txt", "moved");
  ASSERT_TRUE(opens("out\\deeper\\victim.txt"));
  fs::rename(c_ / "out", outside_ / "out");
  fs::create_directory_symlink(outside_ / "out", c_ / "out");
  EXPECT_FALSE(opens("out\\deeper\\victim.txt"));
  EXPECT_EQ(dos().Create("out\\deeper\\new.txt", h), DosError::AccessDenied);
  EXPECT_FALSE(fs::exists(outside_ / "out" / "deeper" / "new.txt"));

  // The folder above it moved out and replaced by an empty one.
  fs::create_directories(c_ / "up" / "held");
  WriteHost(c_ / "up" / "held" / "victim.txt", "moved");
  ASSERT_TRUE(opens("up\\held\\victim.txt"));
  fs::rename(c_ / "up", outside_ / "up");
  fs::create_directories(c_ / "up");
  EXPECT_FALSE(opens("up\\held\\victim.txt"));
  EXPECT_EQ(dos().Create("up\\held\\new.txt", h), DosError::PathNotFound);
  EXPECT_FALSE(fs::exists(outside_ / "up" / "held" / "new.txt"));
}

// A DOS runner mounts the drives by their host paths: it starts only while
// each path still leads, without a link, to the folder mapped at the start.
TEST_F(DosConfinement, ADosRunnerStartsOnlyWhileEveryDriveIsTheFolderMapped) {
  const fs::path runner = base_ / "runner.sh";
  const fs::path record = base_ / "ran.txt";
  WriteHost(runner, "#!/bin/sh\necho ran >> '" + record.string() + "'\n");
  fs::permissions(runner, fs::perms::owner_all);
  WriteHost(c_ / "RUN.COM", "");
  dos().SetDosRunner(runner.string(), true);
  dos().SetPrograms(ProgramTrust::Trusted);  // the stand-in records beside the drives
  const fs::path moved = base_ / "d-moved";
  fs::rename(d_, moved);
  int code = -1;
  fs::create_directory_symlink(outside_, d_);
  EXPECT_EQ(dos().Exec("run.com", "", code, {}), DosError::AccessDenied);
  fs::remove(d_);
  fs::create_directory(d_);  // a folder of the same name, but another one
  EXPECT_EQ(dos().Exec("run.com", "", code, {}), DosError::AccessDenied);
  EXPECT_FALSE(fs::exists(record));
  fs::remove(d_);
  fs::rename(moved, d_);
  EXPECT_EQ(dos().Exec("run.com", "", code, {}), DosError::None);
  EXPECT_EQ(ReadHost(record), "ran\n");
}

}  // namespace
}  // namespace vpc::testing
