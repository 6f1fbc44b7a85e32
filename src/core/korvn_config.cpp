// The configuration reader: vkstrt.ini in the current folder, read once at
// start-up with the word reader; each pass tests the current word against
// the keywords in a fixed order.
#include <charconv>
#include <string>
#include <string_view>

#include "core/korvn.h"
#include "core/vk_logs.h"
#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"

Settings settings;

namespace {

constexpr std::string_view kConfigFileName = "vkstrt.ini";
constexpr std::string_view kLogFileName = "Vkstartr.log";
constexpr int kConfigMissingExitCode = 1;
// The counts are 8-bit and the menu screen expects at most 255 entries of
// each kind.
constexpr unsigned kMaxEntries = 255;

// Open for the rest of the run, as the file was never closed.
TextFile config_file;

std::string Caption(std::string word) {
  if (word.size() > kMaxCaption) word.resize(kMaxCaption);
  return word;
}

uint32_t ReadNumber() {
  const uint32_t value = ReadUnsigned(config_file);
  CheckIo();
  return value;
}

float ReadStep() {
  const long double value = ReadReal(config_file);
  CheckIo();
  return static_cast<float>(value);
}

void Echo(const std::string& line) {
  if (settings.debug) WriteLn(line);
}

void Log(const std::string& line) {
  if (logs) WriteLog(line);
}

// The shortest plain decimal that reads back as the same float: 2.5, 11, -7.
std::string PlainDecimal(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

void ReadLabel() {
  TText label;
  label.x = static_cast<uint16_t>(ReadNumber());
  label.y = static_cast<uint16_t>(ReadNumber());
  label.colour = static_cast<uint8_t>(ReadNumber());
  label.text = Caption(ReadWord(config_file));
  // Past 255 labels the values are read, to stay in step, and dropped: a
  // wrapping count would overwrite slot 0 and hide every label.
  if (settings.label_count >= kMaxEntries) return;
  const uint8_t slot = settings.label_count;
  settings.labels[slot] = label;
  ++settings.label_count;
  Echo("label" + std::to_string(slot));
  Log("[ini]: label:  " + label.text);
}

void ReadMenuEntry() {
  Tmenu entry;
  entry.x = static_cast<uint16_t>(ReadNumber());
  entry.y = static_cast<uint16_t>(ReadNumber());
  entry.colour = static_cast<uint8_t>(ReadNumber());
  entry.caption = Caption(ReadWord(config_file));
  entry.script = ReadWord(config_file);
  // As for the labels: entries past 255 are dropped.
  if (settings.menu_count >= kMaxEntries) return;
  const uint8_t slot = settings.menu_count;
  settings.menu[slot] = entry;
  ++settings.menu_count;
  Echo("menu" + std::to_string(slot));
  Log("[ini]: menu:  " + entry.caption);
}

[[noreturn]] void ConfigurationMissing() {
  // The language is not known yet, so both are shown.
  WriteLn(MesEng[0]);
  WriteLn(MesRus[0]);
  ReadKey();
  Halt(kConfigMissingExitCode);
}

}  // namespace

void ReadConfiguration() {
  if (config_file.Open(kConfigFileName) != 0) ConfigurationMissing();

  std::string word;
  do {
    word = ReadWord(config_file);
    ALowCase(word);
    // One test after the other on the current word: videomode and language
    // replace it by their value, which the tests below then see.
    if (word == "debug") settings.debug = true;
    if (word == "logs" && !logs) {
      InitLogs(kLogFileName);
      logs = true;
    }
    if (word == "videomode") {
      word = ReadWord(config_file);
      Echo("videomode: " + word);
      Log("[ini]: videomode: " + word);
    }
    if (word == "dir") {
      settings.dir = ReadWord(config_file);
      Echo("Main Dir: " + settings.dir);
      Log("[ini]: Folder with resources: " + settings.dir);
    }
    if (word == "font") Echo("font: " + ReadWord(config_file));
    if (word == "label") ReadLabel();
    if (word == "menu") ReadMenuEntry();
    if (word == "language") {
      word = ReadWord(config_file);
      settings.language = word == "russian" ? Language::Russian : Language::English;
    }
    if (word == "menufadeup") {
      settings.fade_up = ReadStep();
      Log("[ini]: menu fadeup= " + PlainDecimal(settings.fade_up));
    }
    if (word == "menufadedown") {
      settings.fade_down = ReadStep();
      Log("[ini]: menu fadedown= " + PlainDecimal(settings.fade_down));
    }
  } while (word != "end");
}

void ResetKorvn() {
  if (config_file.IsOpen()) config_file.Close();
  settings = Settings{};
  version_text.clear();
  release_date_text.clear();
}
