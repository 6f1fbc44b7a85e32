// SPDX-License-Identifier: GPL-2.0-or-later
// What a watcher of the configuration reader is told: every keyword with the
// values it read and where they ended, the words no keyword took, and the
// entries the full tables dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/run_error.h"
#include "menu/korvn.h"
#include "support/launcher_fixture.h"

namespace {

struct Recorder : ConfigObserver {
  void Opened(const TextFile&) override { ++opened; }
  void Setting(const ConfigRead& keyword, const std::vector<ConfigRead>& values,
               bool stored) override {
    std::string line = keyword.text + "@" + std::to_string(keyword.end_offset);
    for (const ConfigRead& v : values)
      line += " " + v.text + "@" + std::to_string(v.end_offset);
    if (!stored) line += " dropped";
    events.push_back(line);
  }
  void Skipped(const ConfigRead& word) override {
    events.push_back("skip " + word.text + "@" + std::to_string(word.end_offset));
  }
  void Stopped(const RunErrorStop& stop, uint32_t end_offset) override {
    events.push_back("stop " + InOutErrorText(stop.error) + "@" + std::to_string(end_offset));
  }
  int opened = 0;
  std::vector<std::string> events;
};

using ConfigObserverTest = LauncherTest;

TEST_F(ConfigObserverTest, SeesEachKeywordWithItsValuesAndEachSkippedWord) {
  // The offsets count the bytes consumed when each read ended.
  WriteFile("vkstrt.ini",
            "videomode dir\r\n"
            "X\r\n"
            "Menux 1\r\n"
            "menu 7 8 9 \"A caption longer than 23\" s\r\n"
            "menufadeup 2.5 end");
  Recorder recorder;
  SetConfigObserver(&recorder);
  ReadConfiguration();
  EXPECT_EQ(recorder.opened, 1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                 "videomode@10 dir@15",
                                 "dir@15 X@18",  // the value, tested as a keyword
                                 "skip menux@24",
                                 "skip 1@27",
                                 "menu@32 7@33 8@35 9@37 A caption longer than 23@64 s@68",
                                 "menufadeup@79 2.5@82",
                             }));
  // The reading itself is unchanged: the caption is cut where it is stored.
  EXPECT_EQ(settings.menu[0].caption, "A caption longer than 2");
  EXPECT_EQ(settings.dir, "X");
}

TEST_F(ConfigObserverTest, IsToldOfEntriesTheFullTableDrops) {
  std::string ini;
  for (int i = 0; i < 256; ++i)
    ini += "label 1 2 3 L\r\n";
  WriteFile("vkstrt.ini", ini);
  Recorder recorder;
  SetConfigObserver(&recorder);
  ReadConfiguration();
  ASSERT_EQ(recorder.events.size(), 256u);
  EXPECT_EQ(recorder.events[254].find("dropped"), std::string::npos);
  EXPECT_NE(recorder.events[255].find("dropped"), std::string::npos);
  EXPECT_EQ(settings.label_count, 255);
}

// The launcher stops at an invalid number; a watched reading goes on at the
// next line, so that the checker sees the rest of the file.
TEST_F(ConfigObserverTest, IsToldOfAnInvalidNumberAndReadsOnFromTheNextLine) {
  WriteFile("vkstrt.ini",
            "label 1O 8 9 T\r\n"
            "menufadeup 2,5\r\n"
            "menu 1 2 3 M s\r\n");
  Recorder recorder;
  SetConfigObserver(&recorder);
  ReadConfiguration();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                 "stop Invalid input@8",
                                 "stop Invalid input@30",
                                 "menu@37 1@38 2@40 3@42 M@45 s@48",
                             }));
  EXPECT_EQ(settings.menu_count, 1);
}

}  // namespace
