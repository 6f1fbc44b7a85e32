// SPDX-License-Identifier: GPL-2.0-or-later
// A watcher of the font description reader (TvgaGraphFont2::Create), for the
// folder checker, which must see what the launcher's own reading makes of a
// description. The launcher sets none.
#pragma once

#include <cstdint>
#include <string>

struct RunErrorStop;

class FontObserver {
 public:
  virtual ~FontObserver() = default;
  // An entry: the code as read (the table takes those below 256), its
  // picture word ("end" for the last) and where that word ended. While
  // watched, no picture is loaded.
  virtual void Entry(uint32_t code, const std::string& picture, uint32_t end_offset) = 0;
  // An invalid code, read up to `end_offset`, where the launcher stops (at
  // the read of the picture word after it); the watched reading goes on at
  // the next line.
  virtual void Stopped(const RunErrorStop& stop, uint32_t end_offset) = 0;
};
// Null (the default) watches nothing.
void SetFontObserver(FontObserver* watcher);
