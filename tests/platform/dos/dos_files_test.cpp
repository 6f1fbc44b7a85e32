// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "support/dos_test_fixture.h"
#include "support/full_disk.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;

using DosFiles = DosTest;

// Checks the file services of Dos against real host folders: how DOS names become host paths,
// which names are refused and with what error, and how handles, current folders, searches and
// wildcards behave. Most tests use the shared fixture, where C: and D: stand for the folders c_
// and d_: they prepare the host directly, call a service with a DOS name, then look at the host to
// see what changed or stayed. The folder outside_ lies beside the drives, and its files serve to
// show that no DOS path gets out. The device test builds its own Dos, and the wildcard test needs
// none.
TEST_F(DosFiles, DrivesMapToTheirHostFolders) {
  fs::create_directory(d_ / "sub");
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("C:\\one.txt", h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  ASSERT_EQ(dos().Create("d:/sub/two.txt", h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  ASSERT_EQ(dos().Create("three.txt", h), DosError::None);  // the current drive, C:
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_TRUE(fs::exists(c_ / "one.txt"));
  EXPECT_TRUE(fs::exists(d_ / "sub" / "two.txt"));
  EXPECT_TRUE(fs::exists(c_ / "three.txt"));

  // Parts that exist take the spelling of the host, so SUB becomes sub, and parts that do not
  // exist stay as written. Missing folders are no error here, while a drive without a host folder
  // gives no path at all.
  EXPECT_EQ(dos().HostPath("D:\\SUB\\new.dat"), d_ / "sub" / "new.dat");
  EXPECT_EQ(dos().HostPath("C:\\missing\\deeper\\x"), c_ / "missing" / "deeper" / "x");
  EXPECT_EQ(dos().HostPath("E:\\x"), std::nullopt);
  EXPECT_EQ(dos().Create("E:\\x", h), DosError::InvalidDrive);
  EXPECT_EQ(dos().Open("q:x", OpenAccess::Read, h), DosError::InvalidDrive);
}

TEST_F(DosFiles, EveryServiceTakesTheFirst255BytesOfAName) {
  // 255 bytes is also the longest name common Linux file systems take, so the cut name just fits,
  // while the uncut one would be refused by the host.
  const std::string file(255, 'f');
  const std::string folder(255, 'd');
  const std::string more = "past the cut";
  uint16_t h = 0;
  ASSERT_EQ(dos().Create(file + more, h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_TRUE(fs::exists(c_ / file));
  ASSERT_EQ(dos().Open(file + more, OpenAccess::Read, h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  DosSearch search;
  // The star is byte 256 and falls past the cut, so this searches for the plain name.
  ASSERT_EQ(dos().FindFirst(file + "*", kAttrAll, search), DosError::None);
  EXPECT_EQ(search.name, file);
  // The two names differ just in byte 256, so after the cut both mean the file that is open.
  ASSERT_EQ(dos().Open(file + "1", OpenAccess::Read, h), DosError::None);
  EXPECT_TRUE(dos().IsOpenAs(h, file + "2"));
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(dos().Delete(file + more), DosError::None);
  EXPECT_FALSE(fs::exists(c_ / file));

  ASSERT_EQ(dos().MakeDir(folder + more), DosError::None);
  EXPECT_TRUE(fs::is_directory(c_ / folder));
  ASSERT_EQ(dos().ChangeDir(folder + more), DosError::None);
  std::string current;
  ASSERT_EQ(dos().GetCurrentDir(0, current), DosError::None);
  EXPECT_EQ(current, folder);
  // The current folder cannot be removed, so it has to be left first.
  ASSERT_EQ(dos().ChangeDir("\\"), DosError::None);
  EXPECT_EQ(dos().RemoveDir(folder + more), DosError::None);
  EXPECT_FALSE(fs::exists(c_ / folder));
}

TEST_F(DosFiles, NamesAreFoundBlindToCaseWithTheExactNameFirst) {
  WriteHost(c_ / "ReadMe.TXT", "mixed");
  WriteHost(c_ / "data", "lower");
  WriteHost(c_ / "DATA", "upper");
  EXPECT_EQ(ReadDos("readme.txt"), "mixed");
  EXPECT_EQ(ReadDos("data"), "lower");
  EXPECT_EQ(ReadDos("DATA"), "upper");
  // In byte order capitals come before small letters, so DATA stands ahead of data.
  EXPECT_EQ(ReadDos("Data"), "upper");  // no exact name: the first in host byte order

  // Cyrillic names fold too; a name that does not exist is used as written.
  fs::create_directory(c_ / "Игра");
  WriteHost(c_ / "Игра" / "Ёлка.txt", "tree");
  EXPECT_EQ(ReadDos(Cp("иГРА\\ёЛКА.TXT")), "tree");
  uint16_t h = 0;
  ASSERT_EQ(dos().Create(Cp("ИГРА\\Новый.txt"), h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_TRUE(fs::exists(c_ / "Игра" / "Новый.txt"));
  ASSERT_EQ(dos().ChangeDir(Cp("\\ИГРА")), DosError::None);
  std::string folder;
  ASSERT_EQ(dos().GetCurrentDir(0, folder), DosError::None);
  // The answer has the spelling of the host, not the capitals that ChangeDir was given.
  EXPECT_EQ(folder, Cp("Игра"));
}

TEST_F(DosFiles, DotDotNeverLeavesTheDrive) {
  fs::create_directories(c_ / "game" / "data");
  WriteHost(c_ / "a.txt", "root file");
  EXPECT_EQ(ReadDos("C:\\GAME\\DATA\\..\\..\\A.TXT"), "root file");
  EXPECT_EQ(ReadDos("game\\.\\data\\..\\..\\.\\a.txt"), "root file");

  ASSERT_EQ(dos().ChangeDir("GAME\\DATA"), DosError::None);
  // The ways out tried here start from the current folder, from the root, after a drive letter,
  // with forward slashes, and through a folder that does not exist and is cancelled by the ".."
  // after it.
  const std::vector<std::string> escapes = {
      "..\\..\\..\\outside\\secret.txt",
      "..\\..\\..\\..\\..\\..\\..\\..\\outside\\secret.txt",
      "\\..\\outside\\secret.txt",
      "C:..\\..\\..\\outside\\secret.txt",
      "/..\\../outside/secret.txt",
      "\\GAME\\..\\..\\..\\outside\\secret.txt",
      "..\\..\\..\\" + std::string(40, 'x') + "\\..\\..\\outside\\secret.txt",
  };
  for (const std::string& path : escapes) {
    SCOPED_TRACE(path);
    const auto host = dos().HostPath(path);
    ASSERT_TRUE(host.has_value());
    EXPECT_TRUE(dos_path::IsInside(c_, *host)) << *host;
    uint16_t h = 0;
    // Each ".." too many stays at the root, so all these paths come to C:\outside\secret.txt. The
    // drive has no such folder, hence PathNotFound and not AccessDenied.
    EXPECT_EQ(dos().Open(path, OpenAccess::Read, h), DosError::PathNotFound);
  }
  // At the root, ".." stays at the root.
  ASSERT_EQ(dos().ChangeDir("..\\..\\..\\.."), DosError::None);
  // The root is reported as an empty string, so the variable starts with other text to show that
  // the call set it.
  std::string folder = "unset";
  ASSERT_EQ(dos().GetCurrentDir(0, folder), DosError::None);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(ReadDos("..\\a.txt"), "root file");
}

TEST_F(DosFiles, SymbolicLinksLeadingOutsideAreRefused) {
  // The links cover an absolute target, a relative one that climbs out, one whose target does not
  // exist yet, and one in a subfolder that climbs two levels.
  fs::create_directory_symlink(outside_, c_ / "dirlink");
  fs::create_symlink("../outside/secret.txt", c_ / "filelink");
  fs::create_symlink(outside_ / "new.txt", c_ / "dangling");
  fs::create_directory(c_ / "sub");
  fs::create_symlink("../../outside", c_ / "sub" / "up");

  uint16_t h = 0;
  for (const char* path : {"dirlink\\secret.txt", "FILELINK", "sub\\up\\secret.txt"}) {
    SCOPED_TRACE(path);
    // The path as written stays on the drive and it is the link that leads out, so the answer is
    // AccessDenied, where too many ".." gave PathNotFound.
    EXPECT_EQ(dos().Open(path, OpenAccess::Read, h), DosError::AccessDenied);
    EXPECT_EQ(dos().Create(path, h), DosError::AccessDenied);
    EXPECT_EQ(dos().Delete(path), DosError::AccessDenied);
    EXPECT_EQ(dos().HostPath(path), std::nullopt);
  }
  // On the host, creating through this link would make new.txt in the outside folder. As the
  // target does not exist yet, the refusal has to come from where the link points, not from a file
  // found there.
  EXPECT_EQ(dos().Create("dangling", h), DosError::AccessDenied);
  EXPECT_EQ(dos().ChangeDir("dirlink"), DosError::AccessDenied);
  EXPECT_EQ(dos().MakeDir("dirlink\\made"), DosError::AccessDenied);
  int code = 0;
  EXPECT_EQ(dos().Exec("filelink", "", code, {}), DosError::AccessDenied);
  // A Create that followed filelink would have emptied this file.
  EXPECT_EQ(ReadHost(outside_ / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(outside_ / "new.txt"));
  EXPECT_FALSE(fs::exists(outside_ / "made"));

  // A search does not show them either.
  DosSearch search;
  ASSERT_EQ(dos().FindFirst("*", kAttrAll, search), DosError::None);
  EXPECT_EQ(search.name, "sub");
  EXPECT_EQ(dos().FindNext(search), DosError::NoMoreFiles);
}

TEST_F(DosFiles, SymbolicLinksInsideTheDriveWork) {
  fs::create_directory(c_ / "game");
  WriteHost(c_ / "game" / "data.txt", "inside");
  fs::create_directory_symlink("game", c_ / "alias");
  fs::create_symlink("game/data.txt", c_ / "shortcut");
  EXPECT_EQ(ReadDos("ALIAS\\DATA.TXT"), "inside");
  EXPECT_EQ(ReadDos("shortcut"), "inside");
  ASSERT_EQ(dos().ChangeDir("alias"), DosError::None);
  std::string folder;
  ASSERT_EQ(dos().GetCurrentDir(0, folder), DosError::None);
  // The folder keeps the name it was entered by, not the name of the link's target.
  EXPECT_EQ(folder, "alias");
  EXPECT_EQ(ReadDos("data.txt"), "inside");
  // The folder behind the link is the current one.
  EXPECT_EQ(dos().RemoveDir("\\game"), DosError::CurrentDirectory);

  // Targets with "..", absolute ones and chains lead where the host would
  // take them; a loop, or a chain longer than 40 links, is refused.
  fs::create_directory(c_ / "sub");
  fs::create_symlink("../game/data.txt", c_ / "sub" / "up");
  // An absolute target is a host path. It is accepted because it leads back into the drive's own
  // folder.
  fs::create_symlink(c_ / "game" / "data.txt", c_ / "absolute");
  fs::create_symlink("sub/up", c_ / "chain");
  fs::create_directory_symlink("../alias/", c_ / "sub" / "back");
  fs::create_symlink("loop2", c_ / "loop1");
  fs::create_symlink("loop1", c_ / "loop2");
  // l0 is a link itself, so opening l39 follows 40 links, from l39 down to l0, and is just
  // allowed. l40 needs 41 and is refused.
  fs::create_symlink("game/data.txt", c_ / "l0");
  for (int i = 1; i <= 40; ++i)
    fs::create_symlink("l" + std::to_string(i - 1), c_ / ("l" + std::to_string(i)));
  for (const char* path :
       {"\\sub\\up", "\\absolute", "\\chain", "\\sub\\back\\data.txt", "\\l39"}) {
    EXPECT_EQ(ReadDos(path), "inside") << path;
  }
  uint16_t h = 0;
  EXPECT_EQ(dos().Open("\\loop1", OpenAccess::Read, h), DosError::AccessDenied);
  EXPECT_EQ(dos().Open("\\l40", OpenAccess::Read, h), DosError::AccessDenied);
}

// Runs `call` on a thread of its own and gives its result. A call still
// waiting after five seconds fails the test and is freed by opening both
// ends of `fifo`, so that a regression fails instead of hanging.
DosError WithoutBlocking(const fs::path& fifo, const std::function<DosError()>& call) {
  // The launch policy makes the call start on its own thread at once; a deferred call would not
  // run during the timed wait.
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return result.get();
  ADD_FAILURE() << "the call blocked";
  // On Linux, opening a pipe for both reading and writing does not wait for a partner, and it
  // gives one to whichever end the blocked call is waiting for.
  const int both_ends = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  // The descriptor must stay open until the call has returned, or its partner could be gone again
  // before the call wakes.
  const DosError e = result.get();
  if (both_ends >= 0) ::close(both_ends);
  return e;
}

// Pipes and device nodes are no files DOS can use: every service refuses
// them at once, and searches leave them out.
TEST_F(DosFiles, PipesAndDevicesAreRefusedWithoutWaiting) {
  // Opening a pipe with nobody at the other end normally waits, which is why the opens and creates
  // below go through WithoutBlocking.
  const fs::path fifo = c_ / "vkstrt.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  WriteHost(c_ / "plain.txt", "x");
  std::vector<std::string> devices = {"vkstrt.ini"};
  // A copy of /dev/zero, where the host lets this process make one.
  if (::mknod((c_ / "zero.pic").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
    devices.push_back("zero.pic");
  }
  for (const std::string& name : devices) {
    SCOPED_TRACE(name);
    for (const OpenAccess access : {OpenAccess::Read, OpenAccess::Write, OpenAccess::ReadWrite}) {
      uint16_t h = 0;
      EXPECT_EQ(WithoutBlocking(fifo, [&] { return dos().Open(name, access, h); }),
                DosError::AccessDenied);
    }
    uint16_t h = 0;
    EXPECT_EQ(WithoutBlocking(fifo, [&] { return dos().Create(name, h); }), DosError::AccessDenied);
    EXPECT_EQ(dos().Delete(name), DosError::AccessDenied);
    // Used as a folder in a path, a device is like any other entry that is no folder.
    EXPECT_EQ(dos().Open(name + "\\x", OpenAccess::Read, h), DosError::PathNotFound);
    int code = 0;
    EXPECT_EQ(dos().Exec(name, "", code, {}), DosError::AccessDenied);
    // This looks at the entry itself without opening it: neither the refused Create nor the
    // refused Delete may have replaced or removed it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(c_ / name)));
  }
  DosSearch search;
  ASSERT_EQ(dos().FindFirst("*.*", kAttrAll, search), DosError::None);
  EXPECT_EQ(search.name, "plain.txt");
  EXPECT_EQ(dos().FindNext(search), DosError::NoMoreFiles);
}

TEST_F(DosFiles, ReadOnlyFilesAreEnforcedEvenForRoot) {
  WriteHost(c_ / "ro.dat", "keep");
  // For root the host does not enforce these bits, so the refusals below cannot be left to its own
  // permission check.
  chmod((c_ / "ro.dat").c_str(), 0444);
  uint16_t h = 0;
  ASSERT_EQ(dos().Open("ro.dat", OpenAccess::Read, h), DosError::None);
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(dos().Open("ro.dat", OpenAccess::Write, h), DosError::AccessDenied);
  EXPECT_EQ(dos().Open("RO.DAT", OpenAccess::ReadWrite, h), DosError::AccessDenied);
  EXPECT_EQ(dos().Create("ro.dat", h), DosError::AccessDenied);
  // On the host, deleting depends on the rights of the folder and not of the file, so this refusal
  // is a DOS rule and not a host error.
  EXPECT_EQ(dos().Delete("ro.dat"), DosError::AccessDenied);
  EXPECT_EQ(ReadHost(c_ / "ro.dat"), "keep");
}

TEST_F(DosFiles, WriteProtectedFoldersRefuseChangesInside) {
  fs::create_directories(c_ / "locked" / "sub");
  WriteHost(c_ / "locked" / "file.txt", "old");
  // Without the write bit no entry may be added to the folder or removed from it.
  chmod((c_ / "locked").c_str(), 0555);
  uint16_t h = 0;
  EXPECT_EQ(dos().Create("locked\\new.txt", h), DosError::AccessDenied);
  // The file exists and is writable, yet Create is refused, while opening the same file for
  // writing passes at the end of the test.
  EXPECT_EQ(dos().Create("locked\\file.txt", h), DosError::AccessDenied);
  EXPECT_EQ(dos().Delete("locked\\file.txt"), DosError::AccessDenied);
  EXPECT_EQ(dos().MakeDir("locked\\made"), DosError::AccessDenied);
  EXPECT_EQ(dos().RemoveDir("locked\\sub"), DosError::AccessDenied);
  EXPECT_FALSE(fs::exists(c_ / "locked" / "new.txt"));
  EXPECT_FALSE(fs::exists(c_ / "locked" / "made"));
  EXPECT_TRUE(fs::exists(c_ / "locked" / "sub"));
  EXPECT_EQ(ReadHost(c_ / "locked" / "file.txt"), "old");
  // A writable file in it may still be changed: that is no change of the folder.
  ASSERT_EQ(dos().Open("locked\\file.txt", OpenAccess::ReadWrite, h), DosError::None);
  EXPECT_EQ(dos().Close(h), DosError::None);
}

TEST_F(DosFiles, ErrorCodes) {
  fs::create_directories(c_ / "full" / "inner");
  fs::create_directory(c_ / "empty");
  WriteHost(c_ / "file.txt", "x");
  uint16_t h = 0;
  struct Case {
    const char* what;
    DosError got;
    DosError want;
  };
  // The calls run while the table is being built, in the order of the rows, and the loop below
  // just compares the results. Each row therefore sees what the rows before it left behind, and a
  // call that wrongly succeeded could upset later ones. Every row expects an error, so no handle
  // has to be closed.
  const Case cases[] = {
      {"open missing file", dos().Open("nope.txt", OpenAccess::Read, h), DosError::FileNotFound},
      {"open in missing folder", dos().Open("nodir\\a.txt", OpenAccess::Read, h),
       DosError::PathNotFound},
      {"open below a file", dos().Open("file.txt\\a", OpenAccess::Read, h), DosError::PathNotFound},
      {"create in missing folder", dos().Create("nodir\\a.txt", h), DosError::PathNotFound},
      {"open a folder", dos().Open("full", OpenAccess::Read, h), DosError::AccessDenied},
      {"create over a folder", dos().Create("full", h), DosError::AccessDenied},
      {"open a file as a folder", dos().Open("file.txt\\", OpenAccess::Read, h),
       DosError::PathNotFound},
      {"control byte", dos().Create("a\x01.txt", h), DosError::InvalidFilename},
      {"star", dos().Open("*.txt", OpenAccess::Read, h), DosError::InvalidFilename},
      {"question mark", dos().Delete("fil?.txt"), DosError::InvalidFilename},
      {"angle", dos().Create("a<b", h), DosError::InvalidFilename},
      {"bar in a folder name", dos().MakeDir("a|b\\c"), DosError::InvalidFilename},
      {"quote", dos().Create("\"q\"", h), DosError::InvalidFilename},
      {"colon inside", dos().Create("C:a:b", h), DosError::InvalidFilename},
      // 200 CP866 bytes are 400 UTF-8 bytes on the host.
      {"longer than the host allows", dos().Create(std::string(200, '\xE0'), h),
       DosError::InvalidFilename},
      {"delete missing", dos().Delete("nope.txt"), DosError::FileNotFound},
      {"delete a folder", dos().Delete("empty"), DosError::AccessDenied},
      {"mkdir existing", dos().MakeDir("full"), DosError::AccessDenied},
      {"mkdir over a file", dos().MakeDir("file.txt"), DosError::AccessDenied},
      {"mkdir with missing parent", dos().MakeDir("nodir\\new"), DosError::PathNotFound},
      {"rmdir missing", dos().RemoveDir("nodir"), DosError::PathNotFound},
      {"rmdir a file", dos().RemoveDir("file.txt"), DosError::PathNotFound},
      {"rmdir not empty", dos().RemoveDir("full"), DosError::AccessDenied},
      {"rmdir the current folder", dos().RemoveDir("\\"), DosError::CurrentDirectory},
      {"chdir missing", dos().ChangeDir("nodir"), DosError::PathNotFound},
      {"chdir to a file", dos().ChangeDir("file.txt"), DosError::PathNotFound},
      {"chdir unmapped", dos().ChangeDir("X:\\"), DosError::InvalidDrive},
      {"set drive unmapped", dos().SetDrive(4), DosError::InvalidDrive},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.what;
  }
  std::string folder;
  // GetCurrentDir counts drives from 1 and takes 0 for the current one, while SetDrive counts from
  // 0. So E: is 5 here and 4 in the table.
  EXPECT_EQ(dos().GetCurrentDir(5, folder), DosError::InvalidDrive);  // E:
  EXPECT_EQ(dos().RemoveDir("empty"), DosError::None);
  EXPECT_FALSE(fs::exists(c_ / "empty"));
  EXPECT_EQ(dos().MakeDir("full\\inner\\deep"), DosError::None);
  EXPECT_TRUE(fs::is_directory(c_ / "full" / "inner" / "deep"));
}

TEST_F(DosFiles, HandlesStartAtFiveAndRunOutAtFifteen) {
  WriteHost(c_ / "f.txt", "x");
  std::vector<uint16_t> handles;
  for (int i = 0; i < 15; ++i) {
    uint16_t h = 0;
    ASSERT_EQ(dos().Open("f.txt", OpenAccess::Read, h), DosError::None);
    handles.push_back(h);
  }
  // Fifteen handles from 5 on end at 5 + 15 - 1 = 19. DOS itself gives the numbers 0 to 4 to its
  // standard devices.
  EXPECT_EQ(handles.front(), 5);
  EXPECT_EQ(handles.back(), 19);
  uint16_t h = 0;
  EXPECT_EQ(dos().Open("f.txt", OpenAccess::Read, h), DosError::TooManyOpenFiles);
  EXPECT_EQ(dos().Create("g.txt", h), DosError::TooManyOpenFiles);
  // The lack of a handle must be noticed before the host file is made, or an empty g.txt would be
  // left behind.
  EXPECT_FALSE(fs::exists(c_ / "g.txt"));
  ASSERT_EQ(dos().Close(9), DosError::None);
  ASSERT_EQ(dos().Open("f.txt", OpenAccess::Read, h), DosError::None);
  // 9 is the one free number, so a closed handle is given out again.
  EXPECT_EQ(h, 9);

  ASSERT_EQ(dos().Close(7), DosError::None);
  char byte = 0;
  uint32_t n = 0;
  // 0 and 4 lie below the range, 7 has just been closed, and 20 is one past the last.
  for (const uint16_t bad : {uint16_t{0}, uint16_t{4}, uint16_t{7}, uint16_t{20}}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(dos().Read(bad, &byte, 1, n), DosError::InvalidHandle);
    EXPECT_EQ(dos().Write(bad, &byte, 1, n), DosError::InvalidHandle);
    EXPECT_EQ(dos().Seek(bad, 0), DosError::InvalidHandle);
    EXPECT_EQ(dos().Close(bad), DosError::InvalidHandle);
  }
}

TEST_F(DosFiles, ReadWriteSeekAndTruncate) {
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("data.bin", h), DosError::None);
  uint32_t n = 0;
  ASSERT_EQ(dos().Write(h, "0123456789", 10, n), DosError::None);
  EXPECT_EQ(n, 10u);
  ASSERT_EQ(dos().Seek(h, 4), DosError::None);
  char buffer[16] = {};
  // Sixteen bytes are asked for and 6 are left after position 4, so the read succeeds with n at 6.
  // The next one succeeds with 0: the end of the file shows in the count, not as an error.
  ASSERT_EQ(dos().Read(h, buffer, sizeof buffer, n), DosError::None);
  EXPECT_EQ(std::string(buffer, n), "456789");
  ASSERT_EQ(dos().Read(h, buffer, sizeof buffer, n), DosError::None);
  EXPECT_EQ(n, 0u);
  // A write of no bytes ends the file where the position is.
  ASSERT_EQ(dos().Seek(h, 3), DosError::None);
  ASSERT_EQ(dos().Write(h, buffer, 0, n), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "data.bin"), "012");

  // Create truncates an existing file.
  ASSERT_EQ(dos().Create("DATA.BIN", h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "data.bin"), "");

  // A handle is used only as it was opened.
  WriteHost(c_ / "in.txt", "abc");
  ASSERT_EQ(dos().Open("in.txt", OpenAccess::Read, h), DosError::None);
  EXPECT_EQ(dos().Write(h, "z", 1, n), DosError::AccessDenied);
  ASSERT_EQ(dos().Close(h), DosError::None);
  ASSERT_EQ(dos().Open("in.txt", OpenAccess::Write, h), DosError::None);
  EXPECT_EQ(dos().Read(h, buffer, 1, n), DosError::AccessDenied);
  // Unlike Create, opening for writing keeps the content, so z replaces the first byte and bc
  // stays.
  ASSERT_EQ(dos().Write(h, "z", 1, n), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "in.txt"), "zbc");
}

// The host gives the faults: a full file system fills at once, and
// /proc/self/mem cannot be read at address 0.
TEST(DosDevices, FullDiskIsAShortWriteAndDeviceErrorsAreFaults) {
  const std::unique_ptr<FullDisk> full = FullDisk::Make();
  if (!full) GTEST_SKIP() << "the host lets this test make no full file system";
  // F: is the full file system, and P: is this process's own folder in /proc, so that mem can be
  // opened as an ordinary DOS name.
  Dos dos({{'F', full->folder()}, {'P', "/proc/self"}}, "F:\\");
  uint16_t h = 0;
  ASSERT_EQ(dos.Open("FULL", OpenAccess::Write, h), DosError::None);
  // Starts at 99 so that the 0 checked below must come from the call.
  uint32_t written = 99;
  // A full disk is success with a short count in DOS, so a caller has to compare the count with
  // what it asked for. Other host errors become faults, as the read below shows.
  EXPECT_EQ(dos.Write(h, "abc", 3, written), DosError::None);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(dos.Close(h), DosError::None);

  ASSERT_EQ(dos.Open("P:\\mem", OpenAccess::Read, h), DosError::None);
  char byte = 0;
  uint32_t got = 0;
  // The handle is fresh, so the read starts at position 0, the address that cannot be read.
  EXPECT_EQ(dos.Read(h, &byte, 1, got), DosError::ReadFault);
  EXPECT_EQ(dos.Close(h), DosError::None);
}

TEST_F(DosFiles, EachDriveKeepsItsCurrentFolder) {
  fs::create_directories(c_ / "Game" / "Data");
  fs::create_directory(d_ / "sub");
  WriteHost(d_ / "sub" / "d.txt", "on d");
  WriteHost(c_ / "Game" / "Data" / "c.txt", "on c");

  ASSERT_EQ(dos().ChangeDir("game\\data"), DosError::None);
  // A drive letter in ChangeDir sets the folder of that drive but does not make the drive current.
  ASSERT_EQ(dos().ChangeDir("D:\\SUB\\"), DosError::None);
  EXPECT_EQ(dos().CurrentDrive(), 2);  // still C:
  std::string folder;
  ASSERT_EQ(dos().GetCurrentDir(0, folder), DosError::None);
  EXPECT_EQ(folder, "Game\\Data");  // as spelled on the host
  // Counted from 1, 4 is D:, whose folder was set while C: was the current drive.
  ASSERT_EQ(dos().GetCurrentDir(4, folder), DosError::None);
  EXPECT_EQ(folder, "sub");
  EXPECT_EQ(ReadDos("c.txt"), "on c");
  // With no backslash after the colon, the name starts at the current folder of D:, so this is
  // D:\sub\d.txt.
  EXPECT_EQ(ReadDos("D:d.txt"), "on d");

  ASSERT_EQ(dos().SetDrive(3), DosError::None);
  EXPECT_EQ(dos().CurrentDrive(), 3);
  EXPECT_EQ(ReadDos("d.txt"), "on d");
  EXPECT_EQ(ReadDos("C:c.txt"), "on c");
  ASSERT_EQ(dos().GetCurrentDir(3, folder), DosError::None);
  EXPECT_EQ(folder, "Game\\Data");
  // The current folder of a drive that is not current cannot be removed either.
  EXPECT_EQ(dos().RemoveDir("C:\\GAME\\DATA"), DosError::CurrentDirectory);

  // The new start puts C: in the folder given, and D: is back at its root: the folder set earlier
  // is not kept.
  Restart("C:\\GAME");
  ASSERT_EQ(dos().GetCurrentDir(0, folder), DosError::None);
  EXPECT_EQ(folder, "Game");
  ASSERT_EQ(dos().GetCurrentDir(4, folder), DosError::None);
  EXPECT_EQ(folder, "");
}

TEST_F(DosFiles, FindListsDotsFirstThenNamesInOrder) {
  fs::create_directories(c_ / "dir" / "Sub");
  WriteHost(c_ / "dir" / "b.txt", "bb");
  WriteHost(c_ / "dir" / "A.TXT", "a");
  WriteHost(c_ / "dir" / "r.dat", "rrrr");
  chmod((c_ / "dir" / "r.dat").c_str(), 0444);
  // This name cannot be written in the code page, and the next one holds a star, so a program
  // could not pass either back to open the file. Both must be missing from the lists below.
  WriteHost(c_ / "dir" / "日本.txt", "not in the code page");
  WriteHost(c_ / "dir" / "a*b", "not a DOS name");

  // Writes each find as name:attributes:size. 16 is a folder, 32 a plain file, and 33 is 32 plus 1
  // for read-only. The loop ends at any error, so a search that fails at once gives an empty list.
  auto list = [&](std::string_view pattern, uint8_t attributes) {
    std::vector<std::string> seen;
    DosSearch search;
    for (DosError e = dos().FindFirst(pattern, attributes, search); e == DosError::None;
         e = dos().FindNext(search)) {
      seen.push_back(search.name + ":" + std::to_string(search.attributes) + ":" +
                     std::to_string(search.size));
    }
    return seen;
  };
  using Names = std::vector<std::string>;
  // The order is blind to case: by bytes, Sub would come before b.txt.
  EXPECT_EQ(list("DIR\\*", kAttrAll),
            (Names{".:16:0", "..:16:0", "A.TXT:32:1", "b.txt:32:2", "r.dat:33:4", "Sub:16:0"}));
  // With no attributes asked for, folders and the dot entries drop out, but the read-only file is
  // still listed.
  EXPECT_EQ(list("dir/*.*", 0), (Names{"A.TXT:32:1", "b.txt:32:2", "r.dat:33:4"}));
  // The directory attribute adds folders to the files and does not leave the files out. Sub is
  // missing just because its name does not match.
  EXPECT_EQ(list("c:\\dir\\*.TXT", kAttrDirectory), (Names{"A.TXT:32:1", "b.txt:32:2"}));
  EXPECT_EQ(list("dir\\?.dat", kAttrAll), (Names{"r.dat:33:4"}));
  EXPECT_EQ(list("*", kAttrAll), (Names{"dir:16:0"}));  // no dots at a root

  DosSearch search;
  // A missing folder is PathNotFound, and an existing folder with no match is FileNotFound.
  // NoMoreFiles comes from FindNext once a search has run out, and asking again gives the same
  // answer.
  EXPECT_EQ(dos().FindFirst("nodir\\*", kAttrAll, search), DosError::PathNotFound);
  EXPECT_EQ(dos().FindFirst("dir\\*.exe", kAttrAll, search), DosError::FileNotFound);
  ASSERT_EQ(dos().FindFirst("dir\\b.txt", 0, search), DosError::None);
  EXPECT_EQ(dos().FindNext(search), DosError::NoMoreFiles);
  EXPECT_EQ(dos().FindNext(search), DosError::NoMoreFiles);
}

TEST(DosWildcards, MatchAsDosDoes) {
  struct Case {
    std::string pattern;
    std::string name;
    bool match;
  };
  const Case cases[] = {
      {"*", "anything.txt", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", "atxt", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "a.c", false},
      {"file????.txt", "file.txt", true},
      {"file?.txt", "file12.txt", false},
      {"ab.*", "ab", true},
      {"ab.", "ab", true},
      {"ab.", "abc", false},
      {"*a*a*a*a*b", std::string(60, 'a'), false},
      {"\x8F\xE0\xA8*", "\xAF\x90\xA8\xA2\xA5\xE2", true},  // "При*" matches "пРивет"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_path::MatchesWildcard(c.pattern, c.name), c.match)
        << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace vpc::testing
