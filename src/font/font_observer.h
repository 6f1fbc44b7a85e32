// A watcher of the font description reader (TvgaGraphFont2::Create), for the
// folder checker, which must see what the launcher's own reading makes of a
// description. The launcher sets none.
#pragma once

#include <cstdint>
#include <string>

class FontObserver {
 public:
  virtual ~FontObserver() = default;
  // An entry's code has been read, `end_offset` bytes into the description.
  // Its picture word is read next: that read is where an invalid code stops.
  virtual void CodeRead(uint32_t end_offset) = 0;
  // An entry: the code as read (the table takes those below 256), its
  // picture word ("end" for the last) and where that word ended. While
  // watched, no picture is loaded.
  virtual void Entry(uint32_t code, const std::string& picture, uint32_t end_offset) = 0;
};
// Null (the default) watches nothing.
void SetFontObserver(FontObserver* watcher);
