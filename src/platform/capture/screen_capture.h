// SPDX-License-Identifier: GPL-2.0-or-later
// What the card shows, as a picture: an indexed image of a 256-colour mode
// with the DAC as its palette, or the rendered text screen with its cursor;
// written as PNG.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vpc {

class Machine;
class PsfFont;

struct ScreenImage {
  int width = 0;
  int height = 0;
  bool indexed = false;
  std::vector<uint8_t> pixels;         // indexed: one byte a pixel; else RGB triples
  std::array<uint8_t, 768> palette{};  // indexed only: 8-bit RGB
};

// A 6-bit DAC component widened to 8 bits: (v << 2) | (v >> 4).
inline uint8_t WidenDac(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The text cursor as the card shows it now: the BIOS's cursor of page 0
// (column in the low byte, row in the high) and whether its blink is in the
// shown phase. A text-mode picture changes when this does.
struct TextCursor {
  uint16_t cell = 0;
  bool shown = false;
  bool operator==(const TextCursor&) const = default;
};
TextCursor CurrentTextCursor(Machine& machine);
// The text cursor as a capture shows it: its blink as of the time at which
// a replay of the run would stand (Machine::VirtualNow), so that a window's
// screenshot and the replay's agree.
TextCursor CapturedTextCursor(Machine& machine);

ScreenImage CaptureScreen(Machine& machine);
// The same into `image`, reusing its buffers (for a frame at every tick).
void CaptureScreen(Machine& machine, ScreenImage& image);
// The same with a text screen's cursor as given: the window shows the blink
// as of now (CurrentTextCursor).
void CaptureScreen(Machine& machine, ScreenImage& image, const TextCursor& cursor);
// Writes the image as PNG; false with `error` set on failure.
bool WritePng(const ScreenImage& image, const std::filesystem::path& file, std::string& error);
// The 80x25 text screen as 25 lines of UTF-8, trailing blanks trimmed.
std::string TextScreenDump(Machine& machine);

// What a text-screen cell with this character byte shows, as a code point:
// CP866, with the graphic symbols that the VGA's font has at 01h-1Fh and 7Fh
// and a blank for 00h.
char32_t TextCellCodePoint(uint8_t character);
// The glyph that the text screen draws for a character byte: the font's glyph
// for TextCellCodePoint, else for a look-alike, else nullptr.
const uint8_t* TextCellGlyph(const PsfFont& font, uint8_t character);

}  // namespace vpc
