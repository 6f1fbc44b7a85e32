// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/dos_services.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dos/crt.h"
#include "support/launcher_fixture.h"

namespace {

// Checks the thin DOS and console calls against a running machine: folder and file calls return a
// DOS error code, 0 for success, and change the current folder that later relative names use.
// Console output is read back as text and from screen memory, and keys are pushed before they are
// read.
class DosServicesTest : public LauncherTest {};

TEST_F(DosServicesTest, FoldersAndFiles) {
  EXPECT_EQ(DosGetCurrentDir(), "C:\\");
  // Drives count from 0 for A:, so C: is 2 and Z: is 25.
  EXPECT_EQ(DosCurrentDrive(), 2);
  EXPECT_EQ(DosMakeDir("GAME"), 0);
  EXPECT_EQ(DosMakeDir("GAME"), 5);
  EXPECT_EQ(DosChangeDir("game"), 0);
  // The folder was entered as "game", but the path reports the name it was made with.
  EXPECT_EQ(DosGetCurrentDir(), "C:\\GAME");
  EXPECT_EQ(DosChangeDir("NOWHERE"), 3);
  WriteFile("GAME/a.txt", "a");
  WriteFile("GAME/b.dat", "bb");
  EXPECT_EQ(DosDelete("A.TXT"), 0);
  EXPECT_FALSE(FileExists("GAME/a.txt"));
  EXPECT_EQ(DosDelete("a.txt"), 2);
  EXPECT_EQ(DosRemoveDir("C:\\GAME"), 16);  // the current folder
  EXPECT_EQ(DosChangeDir(".."), 0);
  EXPECT_EQ(DosRemoveDir("GAME"), 5);  // not empty
  EXPECT_EQ(DosSetDrive(25), 15);      // no drive Z:
  EXPECT_EQ(DosCurrentDrive(), 2);
}

TEST_F(DosServicesTest, FindListsAFolder) {
  WriteFile("SUB/one.txt", "1");
  WriteFile("SUB/two.txt", "22");
  DosFind find;
  std::set<std::string> names;
  // The mask 3Fh admits every kind of entry, folders included, which is why . and .. are listed.
  for (uint16_t error = find.First("SUB\\*", 0x3F); error == 0; error = find.Next()) {
    names.insert(find.name());
  }
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "one.txt", "two.txt"}));
  EXPECT_EQ(find.Next(), 18);  // stays at the end
  find.Close();
  EXPECT_EQ(find.Next(), 18);
  EXPECT_NE(find.First("NOWHERE\\*", 0x3F), 0);
}

TEST_F(DosServicesTest, DateTimeIsTheMachinesClock) {
  const DosDateTime now = DosGetDateTime();
  EXPECT_EQ(now.year, 2009);
  EXPECT_EQ(now.month, 5);
  EXPECT_EQ(now.day, 31);
  EXPECT_EQ(now.hour, 14);
  EXPECT_EQ(now.minute, 5);
  EXPECT_EQ(now.second, 9);
}

TEST_F(DosServicesTest, ConsoleWrappers) {
  ClrScr();
  TextColor(4 + 16);  // the blink bit is not a colour
  TextBackground(1 + 8);
  Write("ab");
  WriteLn("\x8C\xA5\xAD\xEE");  // "Меню"
  WriteLn();
  EXPECT_EQ(ConsoleText(), "ab\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E\n\n");
  EXPECT_EQ(m().Read8(vpc::kTextScreen), 'a');
  // Background 1 in the high four bits and text colour 4 in the low ones give 14h; the added 16
  // and 8 are dropped.
  EXPECT_EQ(m().Read8(vpc::kTextScreen + 1), 0x14);

  PushKey(*vpc::KeyByName("Up"));
  PushKeys("ok\r");
  EXPECT_TRUE(KeyPressed());
  // Up has no character, so it is read as 0 followed by its scan code, 48h.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code is still to come
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_EQ(ReadLn(), "ok");
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
