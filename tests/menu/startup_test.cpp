// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "base/vk_logs.h"
#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "menu/korvn.h"
#include "platform/machine/stop.h"
#include "support/launcher_fixture.h"

namespace {

// Runs KorvnMain from the configuration to the first step of the graphical phase and checks its
// traces: console text, screen cells, log and version texts. The fonts are absent, so the run ends
// there with a ProgramExit, or earlier with code 1 if vkstrt.ini is missing. Tests queue a key
// before the call, as the run waits for one before it ends. ScreenRow and RowAttribute read the
// text memory directly and so show where a line stands and in which colour.
class StartupTest : public LauncherTest {
 protected:
  // A row of the text screen: its characters, and the attribute of its first cell.
  std::string ScreenRow(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col) {
      // A cell is two bytes, the character and then its attribute, so a row takes 160 bytes and
      // row 5 starts at offset 800.
      text.push_back(static_cast<char>(m().Read8(vpc::kTextScreen + (row * 80 + col) * 2)));
    }
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  uint8_t RowAttribute(int row) { return m().Read8(vpc::kTextScreen + row * 160 + 1); }
};

// Copies the UTF-8 bytes unchanged into plain chars, since a char8_t text cannot be joined to a
// std::string.
std::string Utf8(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

TEST_F(StartupTest, TextPhaseWithEveryKeyword) {
  // The words in braces match no keyword and set nothing.
  WriteFile("vkstrt.ini",
            "{ Add-ons menu }\r\n"
            "debug\r\n"
            "logs\r\n"
            "videomode vga\r\n"
            "dir C:\\ADDONS\r\n"
            "font sysfont.txt\r\n"
            "label 10 8 224 \"\x84\xAE\xAF\xAE\xAB\xAD\xA5\xAD\xA8\xEF\"\r\n"  // "Дополнения"
            "menu 40 60 208 \"Play the map\" play.txt\r\n"
            "menu 40 80 208 Quit quit\r\n"
            "language russian\r\n"
            "menufadeup 2.5\r\n"
            "menufadedown -7\r\n"
            "logs\r\n"
            "end\r\n");
  // Something on the screen from before, which the start clears.
  WriteLn("left over");
  // The resource folder has no fonts: the graphical phase ends the run at its
  // first step, after Enter.
  PushKey(*vpc::KeyByName("Enter"));

  try {
    KorvnMain();
    ADD_FAILURE() << "the run went on without fonts";
  } catch (const vpc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }

  // `left over` stays in ConsoleText although the start clears the screen, where row 0 then holds
  // the first echo line.
  const std::string echo =
      "videomode: vga\n"
      "Main Dir: C:\\ADDONS\n"
      "font: sysfont.txt\n"
      "label0\n"
      "menu0\n"
      "menu1\n";
  // The text phase's output, then the graphical phase's first step giving up.
  EXPECT_EQ(ConsoleText(), "left over\n" + echo +
                               "Error while loading font: C:\\ADDONS\\font\\sysfont.txt\n"
                               "Halting\n\n");
  EXPECT_EQ(ScreenRow(0), "videomode: vga");
  EXPECT_EQ(ScreenRow(5), "menu1");
  for (int row = 0; row < 6; ++row)
    EXPECT_EQ(RowAttribute(row), 0x04) << row;

  // `Loading Fonts` is logged before the font file is opened, so it is there although the loading
  // fails.
  EXPECT_EQ(ReadFile("Vkstartr.log"),
            "31-5-09 14:05\r\n"
            "[ini]: videomode: vga\r\n"
            "[ini]: Folder with resources: C:\\ADDONS\r\n"
            "[ini]: label:  \x84\xAE\xAF\xAE\xAB\xAD\xA5\xAD\xA8\xEF\r\n"
            "[ini]: menu:  Play the map\r\n"
            "[ini]: menu:  Quit\r\n"
            "[ini]: menu fadeup= 2.5\r\n"
            "[ini]: menu fadedown= -7\r\n"
            "Loading Fonts\r\n");
  EXPECT_EQ(version_text, u8"версия: 0.6"_cp866);
  EXPECT_EQ(release_date_text, u8"   дата выпуска: 31.05.2009"_cp866);
}

TEST_F(StartupTest, VersionTextsFollowTheLanguage) {
  constexpr std::string_view kRussianVersion = u8"версия: 0.6"_cp866;
  constexpr std::string_view kRussianDate = u8"   дата выпуска: 31.05.2009"_cp866;
  // The English texts have no release date, and `Russian` with a capital counts as English.
  const struct {
    const char* ini;
    std::string_view version;
    std::string_view release_date;
  } cases[] = {
      {"language russian\r\n", kRussianVersion, kRussianDate},
      {"language Russian\r\n", "version: 0.6", ""},
      {"language english\r\n", "version: 0.6", ""},
      {"", "version: 0.6", ""},
  };
  for (const auto& c : cases) {
    StartMachine(kStartTime);
    WriteFile("vkstrt.ini", c.ini);
    PushKey(*vpc::KeyByName("Enter"));
    // Without fonts the run ends once the version texts are chosen.
    EXPECT_THROW(KorvnMain(), vpc::ProgramExit) << c.ini;
    EXPECT_EQ(version_text, c.version) << c.ini;
    EXPECT_EQ(release_date_text, c.release_date) << c.ini;
  }
}

TEST_F(StartupTest, MissingConfigurationShowsBothLinesInRedAndEndsWithCode1) {
  WriteLn("left over");
  PushKeys(" ");
  try {
    KorvnMain();
    ADD_FAILURE() << "the start went on";
  } catch (const vpc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(ConsoleText(),
            "left over\nError while Reading ini file\n" + Utf8(u8"Ошибка  при чтении конфиг\n"));
  EXPECT_EQ(ScreenRow(0), "Error while Reading ini file");
  // Screen cells hold CP866 bytes, while ConsoleText gives UTF-8, hence the two spellings of one
  // message.
  EXPECT_EQ(ScreenRow(1), std::string(u8"Ошибка  при чтении конфиг"_cp866));
  EXPECT_EQ(RowAttribute(0), 0x04);
  EXPECT_EQ(RowAttribute(1), 0x04);
  EXPECT_EQ(ScreenRow(2), "");
  EXPECT_FALSE(m().keyboard().HasKey());
}

TEST_F(StartupTest, MessageTables) {
  EXPECT_EQ(MesEng[0], "Error while Reading ini file");
  EXPECT_EQ(MesEng[1], "Error while Reading font file");
  EXPECT_EQ(MesRus[0], u8"Ошибка  при чтении конфиг"_cp866);
  EXPECT_EQ(MesRus[1], u8"Ошибка при чтении шрифта"_cp866);
  // Slots 2 to 10 hold their own number as text in both tables.
  for (size_t i = 2; i <= 10; ++i) {
    EXPECT_EQ(MesEng[i], std::to_string(i));
    EXPECT_EQ(MesRus[i], std::to_string(i));
  }
}

}  // namespace
