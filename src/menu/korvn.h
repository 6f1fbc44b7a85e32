// SPDX-License-Identifier: GPL-2.0-or-later
// The main program module: settings and tables from the configuration, the
// message tables and version texts, the start-up, the graphical phase and
// the menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/korvn_settings.h"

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
// Every module of the launcher back to its state at program start, closing
// the files that module state holds: for another run in the same process
// (the live preview's restart, the next test or fuzz input).
void ResetLauncherState();

class TextFile;
struct RunErrorStop;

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
  // An invalid number, read up to `end_offset`, where the launcher stops;
  // the watched reading goes on at the next line.
  virtual void Stopped(const RunErrorStop& stop, uint32_t end_offset) = 0;
};
// Null (the default) watches nothing.
void SetConfigObserver(ConfigObserver* watcher);
