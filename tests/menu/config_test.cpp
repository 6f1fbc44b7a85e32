// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "base/vk_logs.h"
#include "dos/cp866_literal.h"
#include "dos/run_error.h"
#include "menu/korvn.h"
#include "platform/machine/stop.h"
#include "support/launcher_fixture.h"

namespace {

// Feeds small vkstrt.ini texts to ReadConfiguration and checks what it leaves behind: the global
// settings, the logs flag, the console echo and Vkstartr.log. Read writes the file and reads it in
// one go; StopOf does the same for a text whose reading must end in a RunErrorStop, and hands back
// its error. The settings outlive a reading, so a test that reads a second text calls ResetKorvn
// first, or entries and flags of the first would mix into its checks. Tests about a missing or
// blocked file call ReadConfiguration directly.
class ConfigTest : public LauncherTest {
 protected:
  void Read(std::string_view ini) {
    WriteFile("vkstrt.ini", ini);
    ReadConfiguration();
  }
  // The error of the fatal stop that reading `ini` ends with.
  InOutError StopOf(std::string_view ini) {
    try {
      Read(ini);
    } catch (const RunErrorStop& stop) {
      return stop.error;
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has
    // to be returned. No caller here expects FileNotFound, so its own comparison fails too.
    ADD_FAILURE() << "no stop for " << ini;
    return InOutError::FileNotFound;
  }
};

TEST_F(ConfigTest, EmptyFileLeavesTheDefaults) {
  Read("");
  EXPECT_FALSE(settings.debug);
  EXPECT_EQ(settings.dir, "");
  EXPECT_EQ(settings.menu_count, 0);
  EXPECT_EQ(settings.label_count, 0);
  EXPECT_EQ(settings.language, Language::English);
  EXPECT_EQ(settings.fade_up, 11.0f);
  EXPECT_EQ(settings.fade_down, -7.0f);
  EXPECT_FALSE(logs);
  EXPECT_EQ(ConsoleText(), "");
}

TEST_F(ConfigTest, SettingsOfEveryKeyword) {
  // Quotes join several words into one caption, while `Quit` without them is a single word. The
  // text holds two labels, but the one after `end` must not count.
  Read(
      "dir D:\\ADDONS\\MENU\r\n"
      "label 10 8 224 Add-ons\r\n"
      "menu 40 60 208 \"Play the map\" play.txt\r\n"
      "menu 40 80 208 Quit quit\r\n"
      "videomode vga\r\n"
      "font big.txt\r\n"
      "menufadeup 2.5\r\n"
      "menufadedown -3.25\r\n"
      "language russian\r\n"
      "end\r\n"
      "label 1 1 1 After-the-end\r\n");
  EXPECT_EQ(settings.dir, "D:\\ADDONS\\MENU");
  ASSERT_EQ(settings.label_count, 1);
  EXPECT_EQ(settings.labels[0].x, 10);
  EXPECT_EQ(settings.labels[0].y, 8);
  EXPECT_EQ(settings.labels[0].colour, 224);
  EXPECT_EQ(settings.labels[0].text, "Add-ons");
  ASSERT_EQ(settings.menu_count, 2);
  EXPECT_EQ(settings.menu[0].x, 40);
  EXPECT_EQ(settings.menu[0].y, 60);
  EXPECT_EQ(settings.menu[0].colour, 208);
  EXPECT_EQ(settings.menu[0].caption, "Play the map");
  EXPECT_EQ(settings.menu[0].script, "play.txt");
  EXPECT_EQ(settings.menu[1].caption, "Quit");
  EXPECT_EQ(settings.menu[1].script, "quit");
  EXPECT_EQ(settings.menu[2].caption, "");  // slots above the count keep their start values
  EXPECT_EQ(settings.fade_up, 2.5f);
  EXPECT_EQ(settings.fade_down, -3.25f);
  EXPECT_EQ(settings.language, Language::Russian);
  EXPECT_FALSE(settings.debug);
  EXPECT_EQ(ConsoleText(), "");  // no echo without debug mode
}

TEST_F(ConfigTest, KeywordsAreCaseBlindValuesAreNot) {
  // `Russian` with a capital is not the value `russian`, so the language stays English, while the
  // folder name keeps its capitals.
  Read("DEBUG\r\nLanguage Russian\r\nDIR Mixed\\Case\r\n");
  EXPECT_TRUE(settings.debug);
  EXPECT_EQ(settings.language, Language::English);
  EXPECT_EQ(settings.dir, "Mixed\\Case");

  ResetKorvn();
  // `other` does not leave the language as it was: after `russian` it puts it back to English.
  Read("Debug\r\nlanguage russian\r\nlanguage other\r\n");
  EXPECT_TRUE(settings.debug);
  EXPECT_EQ(settings.language, Language::English);  // the last language counts
}

// videomode and language hand their value word on to the keywords after
// them in the same pass; dir and font keep their own word.
TEST_F(ConfigTest, ValueWordsAreTestedAsKeywords) {
  // A row gives a text and the settings it must produce. In `videomode end` the word `end` is
  // first the value and then matches the keyword, so the label below is not read and labels is 0.
  // In `videomode label 1 2 3 x` the reused word starts a label, giving 1. `dir end` only stores
  // the word, and the reading goes on to the label. In the last row blank lines and the unknown
  // `nonsense` are passed over word by word, so the `debug` on the same line still counts.
  const struct {
    const char* ini;
    const char* dir;
    unsigned labels;
    bool debug;
    float fade_up;
  } cases[] = {
      {"videomode end\r\nlabel 1 2 3 x\r\n", "", 0, false, 11.0f},
      {"language end\r\nlabel 1 2 3 x\r\n", "", 0, false, 11.0f},
      {"videomode dir D:\\X\r\n", "D:\\X", 0, false, 11.0f},
      {"videomode label 1 2 3 x\r\n", "", 1, false, 11.0f},
      {"language menufadeup 2.5\r\n", "", 0, false, 2.5f},
      // debug comes before videomode in the order of the tests.
      {"videomode debug\r\n", "", 0, false, 11.0f},
      {"dir end\r\nlabel 1 2 3 x\r\n", "end", 1, false, 11.0f},
      {"font label\r\nlabel 1 2 3 x\r\n", "", 1, false, 11.0f},
      {"\r\n\r\n\r\nlabel 1 2 3 x\r\nnonsense debug\r\n", "", 1, true, 11.0f},
  };
  for (const auto& c : cases) {
    ResetKorvn();
    Read(c.ini);
    EXPECT_EQ(settings.dir, c.dir) << c.ini;
    EXPECT_EQ(settings.label_count, c.labels) << c.ini;
    EXPECT_EQ(settings.debug, c.debug) << c.ini;
    EXPECT_EQ(settings.fade_up, c.fade_up) << c.ini;
  }
}

TEST_F(ConfigTest, NumbersKeepTheirLowBitsAndTextsAre23Bytes) {
  // 30 characters, 7 more than a label text or a caption keeps, whether quoted or not; the script
  // of 40 must come through whole.
  const std::string caption30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const std::string script40(40, 's');
  Read(
      "label 10 20 300 Hi\r\n"
      "label 70000 $1FFFF 0x1FF \"" +
      caption30 +
      "\"\r\n"
      "menu %10000000000000001 &7 4294967295 " +
      caption30 + " " + script40 + "\r\n");
  // A colour keeps 8 bits: 300 - 256 = 44.
  EXPECT_EQ(settings.labels[0].colour, 44);
  // Positions keep 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(settings.labels[1].x, 4464);
  EXPECT_EQ(settings.labels[1].y, 0xFFFF);
  EXPECT_EQ(settings.labels[1].colour, 0xFF);
  EXPECT_EQ(settings.labels[1].text, caption30.substr(0, 23));
  // The binary number is 65536 + 1, so only the 1 is left.
  EXPECT_EQ(settings.menu[0].x, 1);
  EXPECT_EQ(settings.menu[0].y, 7);
  EXPECT_EQ(settings.menu[0].colour, 0xFF);
  EXPECT_EQ(settings.menu[0].caption, caption30.substr(0, 23));
  EXPECT_EQ(settings.menu[0].script, script40);
}

TEST_F(ConfigTest, EntriesCutShortByTheEndOfTheFile) {
  // Past the end of the file a missing number reads as 0 and a missing word as `end`, so the entry
  // is still stored and counted.
  Read("label 5 6");
  ASSERT_EQ(settings.label_count, 1);
  EXPECT_EQ(settings.labels[0].x, 5);
  EXPECT_EQ(settings.labels[0].y, 6);
  EXPECT_EQ(settings.labels[0].colour, 0);
  EXPECT_EQ(settings.labels[0].text, "end");

  ResetKorvn();
  // A line break does not close an entry: the script is looked for beyond it, and the end of the
  // file supplies `end`.
  Read("menu 1 2 3 Caption\r\n");
  ASSERT_EQ(settings.menu_count, 1);
  EXPECT_EQ(settings.menu[0].caption, "Caption");
  EXPECT_EQ(settings.menu[0].script, "end");
}

TEST_F(ConfigTest, InvalidNumbersStopTheReading) {
  // In order: a letter for y, a minus sign on a colour, a comma as decimal point, a word, and no
  // value at all. A fade step missing at the end of the file is an error, unlike the missing
  // colour of `label 5 6`, which reads as 0.
  const char* cases[] = {"label 1 x 3 Hi\r\n", "menu 1 2 -3 a b\r\n", "menufadeup 2,5\r\n",
                         "menufadedown abc\r\n", "menufadeup"};
  for (const char* ini : cases) {
    ResetKorvn();
    EXPECT_EQ(StopOf(ini), InOutError::InvalidInput) << ini;
  }
  // The stop comes at once: nothing after the bad number is read.
  ResetKorvn();
  // The second label fails at its colour, before it is counted, so label_count stays 1; what was
  // read before the stop is kept.
  EXPECT_EQ(StopOf("label 1 2 3 A\r\nlabel 1 2 x B\r\ndir D:\\X\r\n"), InOutError::InvalidInput);
  EXPECT_EQ(settings.label_count, 1);
  EXPECT_EQ(settings.dir, "");
}

// Past 255 of a kind the entries are read and dropped: no slot is written twice.
TEST_F(ConfigTest, EntriesPast255AreDropped) {
  std::string ini = "debug\r\n";
  // Numbers 0 to 254 fill the 255 usable slots of each kind; the 45 entries from 255 to 299 must
  // be read to their last word yet not stored.
  for (int i = 0; i < 300; ++i) {
    ini += "label " + std::to_string(i) + " 0 0 L" + std::to_string(i) + "\r\n";
    ini += "menu " + std::to_string(i) + " 0 0 M" + std::to_string(i) + " s.txt\r\n";
  }
  ini += "dir after\r\n";
  Read(ini);
  EXPECT_EQ(settings.label_count, 255);
  EXPECT_EQ(settings.menu_count, 255);
  EXPECT_EQ(settings.labels[0].text, "L0");
  EXPECT_EQ(settings.labels[254].text, "L254");
  // Slot 255 exists but lies past the last one used, so it must still have its start value.
  EXPECT_EQ(settings.labels[255].text, "");
  EXPECT_EQ(settings.menu[0].caption, "M0");
  EXPECT_EQ(settings.menu[254].caption, "M254");
  EXPECT_EQ(settings.menu[255].caption, "");
  EXPECT_EQ(settings.dir, "after");  // the reading stayed in step
  const std::string echo = ConsoleText();
  // The echo shows the slot number, which is one less than the count. A dropped entry echoes
  // nothing, so 254 is the last number of either kind.
  EXPECT_NE(echo.find("label254\nmenu254\n"), std::string::npos);
  EXPECT_EQ(echo.find("label255"), std::string::npos);
}

TEST_F(ConfigTest, DebugModeEchoesSettingsReadAfterIt) {
  // The first `dir` and `label` come before `debug` and are not echoed, but that label still takes
  // slot 0, which is why the echoed one is `label1`. The language, the fade steps and the second
  // `debug` print nothing.
  Read(
      "dir early\r\n"
      "label 1 1 1 Early\r\n"
      "debug\r\n"
      "videomode vga\r\n"
      "dir D:\\ADDONS\\MENU\r\n"
      "font sysfont.txt\r\n"
      "label 10 8 224 Add-ons\r\n"
      "menu 40 60 208 \"Play the map\" play.txt\r\n"
      "menu 40 80 208 Quit quit\r\n"
      "language russian\r\n"
      "menufadeup 2.5\r\n"
      "menufadedown -2\r\n"
      "debug\r\n"
      "end\r\n");
  EXPECT_EQ(ConsoleText(),
            "videomode: vga\n"
            "Main Dir: D:\\ADDONS\\MENU\n"
            "font: sysfont.txt\n"
            "label1\n"
            "menu0\n"
            "menu1\n");
}

TEST_F(ConfigTest, LogLinesInOrder) {
  // `videomode early` and the first fade step come before `logs`, so they leave no line. The
  // second `logs` neither starts the file again nor adds another date line.
  Read(
      "videomode early\r\n"
      "menufadeup 1\r\n"
      "logs\r\n"
      "videomode vga\r\n"
      "dir D:\\ADDONS\\MENU\r\n"
      "font sysfont.txt\r\n"
      "label 10 8 224 \"Add-ons\"\r\n"
      "menu 40 60 208 \"Play the map\" play.txt\r\n"
      "logs\r\n"
      "menu 40 80 208 \"\x88\xA3\xE0\xA0\xE2\xEC\" play.txt\r\n"  // "Играть"
      "language russian\r\n"
      "debug\r\n"
      "menufadeup 2.5\r\n"
      "menufadedown -7\r\n"
      "menufadeup 11\r\n"
      "menufadedown 0.1\r\n"
      "end\r\n");
  EXPECT_TRUE(logs);
  // The log drops the quotes and keeps the caption's CP866 bytes as they are. A whole step shows
  // no decimals: -7, not -7.0.
  EXPECT_EQ(ReadFile("Vkstartr.log"),
            "31-5-09 14:05\r\n"
            "[ini]: videomode: vga\r\n"
            "[ini]: Folder with resources: D:\\ADDONS\\MENU\r\n"
            "[ini]: label:  Add-ons\r\n"
            "[ini]: menu:  Play the map\r\n"
            "[ini]: menu:  \x88\xA3\xE0\xA0\xE2\xEC\r\n"
            "[ini]: menu fadeup= 2.5\r\n"
            "[ini]: menu fadedown= -7\r\n"
            "[ini]: menu fadeup= 11\r\n"
            // The step is stored as a float; the log shows that float.
            "[ini]: menu fadedown= 0.1\r\n");
}

TEST_F(ConfigTest, NoLogsKeywordLeavesAnOldLogAlone) {
  WriteFile("Vkstartr.log", "old\r\n");
  // Both settings would be logged after `logs`; without that keyword the log of an earlier run
  // stays untouched.
  Read("dir D:\\X\r\nmenufadeup 2\r\n");
  EXPECT_FALSE(logs);
  EXPECT_EQ(ReadFile("Vkstartr.log"), "old\r\n");
}

TEST_F(ConfigTest, LogsOnAWriteProtectedFolderStops) {
  std::filesystem::permissions(root(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  WriteFile("vkstrt.ini", "dir D:\\X\r\nlogs\r\nlabel 1 2 3 x\r\n");
  try {
    ReadConfiguration();
    ADD_FAILURE() << "the log was created";
  } catch (const RunErrorStop& stop) {
    EXPECT_EQ(stop.error, InOutError::AccessDenied);
  }
  std::filesystem::permissions(root(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  // The stop falls at `logs` itself: the folder named before it is kept, the label after it is not
  // read.
  EXPECT_EQ(settings.dir, "D:\\X");
  EXPECT_EQ(settings.label_count, 0);
  EXPECT_FALSE(FileExists("Vkstartr.log"));
}

TEST_F(ConfigTest, MissingFileShowsMessageZeroWaitsForAKeyAndEndsWithCode1) {
  PushKeys("xy");
  try {
    ReadConfiguration();
    ADD_FAILURE() << "the reading went on";
  } catch (const vpc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  // Both languages appear, as no `language` line has been read yet. The cast is needed because a
  // C++20 u8 literal consists of char8_t, which std::string does not take.
  EXPECT_EQ(ConsoleText(),
            "Error while Reading ini file\n" +
                std::string(reinterpret_cast<const char*>(u8"Ошибка  при чтении конфиг")) + "\n");
  EXPECT_EQ(m().keyboard().Count(), 1);  // one key taken, the other left
}

TEST_F(ConfigTest, MissingFileWithNoKeyToComeWaits) {
  // The machine ends a run that waits for a key that can never come.
  EXPECT_THROW(ReadConfiguration(), vpc::MachineStop);
}

TEST_F(ConfigTest, AFolderNamedLikeTheFileCannotBeOpened) {
  // Something of the right name exists, so a mere check for existence would pass; the open itself
  // must fail and take the path of a missing file, which waits for a key before it ends.
  std::filesystem::create_directory(root() / "vkstrt.ini");
  PushKeys("x");
  EXPECT_THROW(ReadConfiguration(), vpc::ProgramExit);
}

}  // namespace
