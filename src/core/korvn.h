// The main program module: settings and tables from the configuration, the
// message tables and version texts, the start-up, the graphical phase and
// the menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A menu entry.
struct Tmenu {
  uint16_t x = 0;
  uint16_t y = 0;
  std::string caption;  // at most 23 bytes
  uint8_t colour = 0;
  std::string script;  // script file name, or "quit"
};

// A text label.
struct TText {
  uint16_t x = 0;
  uint16_t y = 0;
  std::string text;  // at most 23 bytes
  uint8_t colour = 0;
};

constexpr size_t kMaxCaption = 23;

enum class Language { English, Russian };

// Everything the configuration sets, with the values before it is read.
struct Settings {
  bool debug = false;
  std::string dir;  // the resource folder
  std::array<Tmenu, 256> menu{};
  uint8_t menu_count = 0;
  std::array<TText, 256> labels{};
  uint8_t label_count = 0;
  Language language = Language::English;
  float fade_up = 11.0f;
  float fade_down = -7.0f;
};
extern Settings settings;

// The version line texts, set once after the configuration is read.
extern std::string version_text;
extern std::string release_date_text;

extern const std::array<std::string, 11> MesEng;
extern const std::array<std::string, 11> MesRus;

// Reads vkstrt.ini from the current folder (echo, log); a file that cannot be
// opened ends the program with exit code 1.
void ReadConfiguration();
// Sets the version texts by the language.
void ChooseVersionTexts();
// The main routine, from program entry to exit.
void KorvnMain();

// Tests: back to the state at program start.
void ResetKorvn();

class TextFile;

// One read of the configuration reader: a word as read (a caption before it
// is cut) or a number in plain decimal, and how many bytes of the file had
// been consumed when the read ended (its line is the line of the last one).
struct ConfigRead {
  std::string text;
  uint32_t end_offset = 0;
};

// Watches the configuration reader for the folder checker, which must see
// what the launcher's own reading makes of a file. The launcher sets none.
class ConfigObserver {
 public:
  virtual ~ConfigObserver() = default;
  // vkstrt.ini is open and about to be read through `file`.
  virtual void Opened(const TextFile& file) = 0;
  // A keyword and the values it read, in order. `stored` is false for a
  // label or menu entry that found its table full.
  virtual void Setting(const ConfigRead& keyword, const std::vector<ConfigRead>& values,
                       bool stored) = 0;
  // The word of a pass that matched no keyword.
  virtual void Skipped(const ConfigRead& word) = 0;
};
// Null (the default) watches nothing.
void SetConfigObserver(ConfigObserver* watcher);
