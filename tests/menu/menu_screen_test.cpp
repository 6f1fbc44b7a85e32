// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/realmode.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "menu_screen_fixture.h"
#include "platform/machine/stop.h"
#include "video/palette.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

TEST_F(MenuTest, ShowMainMenuDrawsTheScreenAndRestoresTheMenusColours) {
  settings.labels[0] = {200, 5, "Qx", 224};
  settings.label_count = 1;
  version_text = "v";
  release_date_text = "r";
  CurrentEntry = 1;
  for (int i = 0; i < 256; ++i)
    VGA_Palette_ChangeColor(uint16_t(i), 1, 2, 3);

  ShowMainMenu();
  EXPECT_EQ(Pixel(100, 100), kBackgroundPixel);
  EXPECT_EQ(Pixel(319, 199), kBackgroundPixel);
  EXPECT_EQ(EntryColour(0), 16);
  EXPECT_EQ(EntryColour(1), 240);
  EXPECT_EQ(EntryColour(2), 48);
  EXPECT_EQ(Pixel(200, 5), 224 + kGlyphValue);
  EXPECT_EQ(Pixel(203, 5), 224 + kGlyphValue) << "the label's second letter, one glyph and 2 on";
  // The version text and the release date, joined, in the system font.
  EXPECT_EQ(Pixel(3, 190), 222 + kGlyphValue);
  EXPECT_EQ(Pixel(6, 190), 222 + kGlyphValue);

  // Entries 0-127 from the picture, 128-207 left as they were, the ramps.
  EXPECT_EQ(Dac(0), (Rgb{0, 63, 0}));
  EXPECT_EQ(Dac(127), (Rgb{63 >> 2, 128 >> 2, 127 >> 2}));
  EXPECT_EQ(Dac(128), (Rgb{1, 2, 3}));
  EXPECT_EQ(Dac(207), (Rgb{1, 2, 3}));
  for (const int first : {208, 224, 240})
    EXPECT_EQ(Dac(first), (Rgb{0, 0, 0})) << first;
  EXPECT_EQ(Dac(223), (Rgb{63, 0, 0}));
  EXPECT_EQ(Dac(239), (Rgb{63, 63, 0}));
  EXPECT_EQ(Dac(255), (Rgb{63, 63, 63}));
}

TEST_F(MenuTest, TimeChanged1SeesAnyChangeOfTheTickCount) {
  // m().BiosTicks() looks at the count without taking part in the idle rule.
  const uint32_t start = m().BiosTicks();
  LastTickCount = start;
  EXPECT_FALSE(TimeChanged1());
  EXPECT_EQ(LastTickCount, start);
  // Later and earlier counts (the daily wrap) are both changes, and stored.
  for (const uint32_t last : {start - 1, start + 1000}) {
    LastTickCount = last;
    EXPECT_TRUE(TimeChanged1());
    // The count read: polls of an unchanged count let the virtual clock move on.
    EXPECT_GE(LastTickCount, start);
    EXPECT_LE(LastTickCount, m().BiosTicks());
  }
}

TEST_F(MenuTest, UpAndDownWrapAndRedrawBothEntries) {
  ShowMainMenu();
  struct Step {
    uint8_t key;
    uint8_t current;
  };
  for (const Step& s : {Step{72, 2}, Step{80, 0}, Step{80, 1}, Step{80, 2}, Step{80, 0}, Step{0, 0},
                        Step{'a', 0}, Step{72, 2}}) {
    HandleMenuKey(s.key);
    EXPECT_EQ(CurrentEntry, s.current) << int(s.key);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(EntryColour(i), i == s.current ? 240 : 16 * (i + 1)) << "entry " << i;
    }
  }
  EXPECT_FALSE(QuitMenu);
  HandleMenuKey(27);
  EXPECT_TRUE(QuitMenu);
}

TEST_F(MenuTest, WithNoEntriesUpMakesSlot255CurrentAndDownSlot1) {
  settings.menu_count = 0;
  HandleMenuKey(72);
  EXPECT_EQ(CurrentEntry, 255);
  CurrentEntry = 0;
  HandleMenuKey(80);
  EXPECT_EQ(CurrentEntry, 1);
}

TEST_F(MenuTest, EnterRunsTheEntrysScriptAndRedrawsTheMenu) {
  settings.dir = "RES";
  WriteFile("RES/script/s0.txt", "mkdir made\r\nsprite 0 0 0 none.tga\r\n");
  HandleMenuKey(13);
  EXPECT_TRUE(FileExists("made"));
  EXPECT_EQ(Pixel(0, 0), kBackgroundPixel) << "the menu was not drawn again";
  EXPECT_EQ(EntryColour(0), 240);

  // A script that cannot be opened: the menu is drawn again all the same.
  settings.menu[0].script = "Quit";
  for (uint32_t a = 0; a < 64000; ++a)
    m().Write8(0xA0000 + a, 0);
  HandleMenuKey(13);
  EXPECT_EQ(Pixel(0, 0), kBackgroundPixel);
}

TEST_F(MenuTest, TheQuitEntryEndsTheProgramInTextModeWithExitCode0) {
  settings.menu[0].script = "quit";
  try {
    HandleMenuKey(13);
    ADD_FAILURE() << "the program did not end";
  } catch (const vpc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(m().Read8(0x449), 0x03);
}

TEST_F(MenuTest, TheLoopHandlesKeysUntilEscape) {
  ShowMainMenu();
  // Down as an extended key (0, then its scan code), then "H" typed, then "P" twice.
  PushKey({0x50, 0});
  PushKeys("HPP");
  PushKey({0x01, 27});
  MenuLoop();
  EXPECT_EQ(CurrentEntry, 2);
  EXPECT_TRUE(QuitMenu);
}

}  // namespace
