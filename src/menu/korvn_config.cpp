// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration reader: vkstrt.ini in the current folder, read once at
// start-up with the word reader; each pass tests the current word against
// the keywords in a fixed order.
#include <string>
#include <string_view>
#include <vector>

#include "base/vk_logs.h"
#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/plain_decimal.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "menu/korvn.h"

namespace {

constexpr std::string_view kConfigFileName = "vkstrt.ini";
constexpr std::string_view kLogFileName = "Vkstartr.log";
constexpr int kConfigMissingExitCode = 1;
// The counts are 8-bit and the menu screen expects at most 255 entries of
// each kind.
constexpr unsigned kMaxEntries = 255;

// Open for the rest of the run, as the file was never closed.
TextFile config_file;

ConfigObserver* observer = nullptr;
// The values the current keyword has read, kept only while watched.
std::vector<ConfigRead> values;

void Note(std::string text) {
  if (observer) values.push_back({std::move(text), config_file.Consumed()});
}

std::string ReadValue() {
  std::string word = ReadWord(config_file);
  Note(word);
  return word;
}

// What the observer learns of one pass: where its current word ended and
// whether any keyword took it.
struct Pass {
  uint32_t word_end = 0;
  bool matched = false;
};

bool IsKeyword(const std::string& word, std::string_view keyword, Pass& pass) {
  if (word != keyword) return false;
  pass.matched = true;
  values.clear();
  return true;
}

void Report(std::string_view keyword, const Pass& pass, bool stored = true) {
  if (observer) observer->Setting({std::string(keyword), pass.word_end}, values, stored);
}

std::string Caption(std::string word) {
  if (word.size() > kMaxCaption) word.resize(kMaxCaption);
  return word;
}

uint32_t ReadNumber() {
  const uint32_t value = ReadUnsigned(config_file);
  CheckIo();
  Note(std::to_string(value));
  return value;
}

float ReadStep() {
  const long double value = ReadReal(config_file);
  CheckIo();
  const auto step = static_cast<float>(value);
  Note(PlainDecimal(step));
  return step;
}

void Echo(const std::string& line) {
  if (settings.debug) WriteLn(line);
}

void Log(const std::string& line) {
  if (logs) WriteLog(line);
}

// Returns whether the label found a free slot.
bool ReadLabel() {
  TText label;
  label.x = static_cast<uint16_t>(ReadNumber());
  label.y = static_cast<uint16_t>(ReadNumber());
  label.colour = static_cast<uint8_t>(ReadNumber());
  label.text = Caption(ReadValue());
  // Past 255 labels the values are read, to stay in step, and dropped: a
  // wrapping count would overwrite slot 0 and hide every label.
  if (settings.label_count >= kMaxEntries) return false;
  const uint8_t slot = settings.label_count;
  settings.labels[slot] = label;
  ++settings.label_count;
  Echo("label" + std::to_string(slot));
  Log("[ini]: label:  " + label.text);
  return true;
}

// Returns whether the entry found a free slot.
bool ReadMenuEntry() {
  Tmenu entry;
  entry.x = static_cast<uint16_t>(ReadNumber());
  entry.y = static_cast<uint16_t>(ReadNumber());
  entry.colour = static_cast<uint8_t>(ReadNumber());
  entry.caption = Caption(ReadValue());
  entry.script = ReadValue();
  // As for the labels: entries past 255 are dropped.
  if (settings.menu_count >= kMaxEntries) return false;
  const uint8_t slot = settings.menu_count;
  settings.menu[slot] = entry;
  ++settings.menu_count;
  Echo("menu" + std::to_string(slot));
  Log("[ini]: menu:  " + entry.caption);
  return true;
}

[[noreturn]] void ConfigurationMissing() {
  // The language is not known yet, so both are shown.
  WriteLn(MesEng[0]);
  WriteLn(MesRus[0]);
  ReadKey();
  Halt(kConfigMissingExitCode);
}

// One pass: one test after the other on the current word. videomode and
// language replace it by their value, which the tests below then see, and
// the pass returns the word as the last test left it.
std::string TestKeywords(std::string word) {
  Pass pass{config_file.Consumed()};
  if (IsKeyword(word, "debug", pass)) {
    settings.debug = true;
    Report(word, pass);
  }
  if (IsKeyword(word, "logs", pass)) {
    if (!logs) {
      InitLogs(kLogFileName);
      logs = true;
    }
    Report(word, pass);
  }
  if (IsKeyword(word, "videomode", pass)) {
    word = ReadValue();
    Echo("videomode: " + word);
    Log("[ini]: videomode: " + word);
    Report("videomode", pass);
    pass.word_end = config_file.Consumed();
  }
  if (IsKeyword(word, "dir", pass)) {
    settings.dir = ReadValue();
    Echo("Main Dir: " + settings.dir);
    Log("[ini]: Folder with resources: " + settings.dir);
    Report(word, pass);
  }
  if (IsKeyword(word, "font", pass)) {
    Echo("font: " + ReadValue());
    Report(word, pass);
  }
  if (IsKeyword(word, "label", pass)) Report(word, pass, ReadLabel());
  if (IsKeyword(word, "menu", pass)) Report(word, pass, ReadMenuEntry());
  if (IsKeyword(word, "language", pass)) {
    word = ReadValue();
    settings.language = word == "russian" ? Language::Russian : Language::English;
    Report("language", pass);
    pass.word_end = config_file.Consumed();
  }
  if (IsKeyword(word, "menufadeup", pass)) {
    settings.fade_up = ReadStep();
    Log("[ini]: menu fadeup= " + PlainDecimal(settings.fade_up));
    Report(word, pass);
  }
  if (IsKeyword(word, "menufadedown", pass)) {
    settings.fade_down = ReadStep();
    Log("[ini]: menu fadedown= " + PlainDecimal(settings.fade_down));
    Report(word, pass);
  }
  if (observer && !pass.matched && word != "end") observer->Skipped({word, pass.word_end});
  return word;
}

}  // namespace

void ReadConfiguration() {
  if (config_file.Open(kConfigFileName) != 0) ConfigurationMissing();
  if (observer) observer->Opened(config_file);

  std::string word;
  do {
    word = ReadWord(config_file);
    ALowCase(word);
    if (!observer) {
      word = TestKeywords(word);
      continue;
    }
    // A watched reading goes on at the next line after an invalid number,
    // where the launcher stops, so that its watcher sees the whole file.
    try {
      word = TestKeywords(word);
    } catch (const RunErrorStop& stop) {
      observer->Stopped(stop, config_file.Consumed());
      SkipLine(config_file);
      word.clear();
    }
  } while (word != "end");
}

void SetConfigObserver(ConfigObserver* watcher) {
  observer = watcher;
}

void ResetKorvn() {
  if (config_file.IsOpen()) config_file.Close();
  observer = nullptr;
  values.clear();
  ResetSettings();
}
