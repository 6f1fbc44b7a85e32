// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/sfontvga.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "font/font_observer.h"

namespace {

constexpr uint16_t kSpace = 32;
constexpr uint16_t kSpaceWidth = 3;
constexpr int32_t kReservedValue = 127;
constexpr uint32_t kScreenStride = 320;

FontObserver* observer = nullptr;

// Each pixel of `glyph` drawn at window offset `start` (rows kScreenStride
// apart), colour added; 0 is transparent unless `opaque`. No clipping: past
// column 319 the glyph goes on in the next row.
template <typename Put>
void PutGlyph(const TvgaChar2& glyph, uint32_t start, uint32_t colour, bool opaque,
              const Put& put) {
  for (uint32_t row = 0; row < glyph.bitmap.size(); ++row) {
    const auto& pixels = glyph.bitmap[row];
    const uint32_t row_start = start + row * kScreenStride;
    for (uint32_t col = 0; col < pixels.size(); ++col) {
      const uint8_t v = pixels[col];
      if (v == 0 && !opaque) continue;
      put(row_start + col, static_cast<uint8_t>(v + colour));
    }
  }
}

std::string Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '\\';
  path += name;
  return path;
}

// A watched reading loads no picture (the watcher checks them itself) and
// goes on at the next line after an invalid code, where the launcher stops.
std::string WatchedEntry(TextFile& file, uint32_t code) {
  const uint32_t code_end = file.Consumed();
  try {
    std::string word = ReadWord(file);
    observer->Entry(code, word, file.Consumed());
    return word;
  } catch (const RunErrorStop& stop) {
    observer->Stopped(stop, code_end);
    SkipLine(file);
    return {};
  }
}

}  // namespace

bool TvgaGraphFont2::Create(std::string_view folder, std::string_view fileName, int16_t spacing_) {
  spacing = 0;
  advance = 0;
  reserved = 0;
  glyphs = {};
  drawn_ = {};

  const std::string description = Join(folder, fileName);
  TextFile file;
  if (file.Open(description) != 0) {
    WriteLn("Error while loading font: " + description);
    WriteLn("Halting");
    ReadLn();
    Halt(0);
  }
  spacing = spacing_;
  reserved = kReservedValue;

  std::string word;
  do {
    // An invalid number is left pending on purpose: the word read after it
    // takes the stop.
    const uint32_t read = ReadUnsigned(file);
    const auto code = static_cast<uint16_t>(read);
    if (observer) {
      word = WatchedEntry(file, read);
      continue;
    }
    word = ReadWord(file);
    // The table has 256 slots; an entry for a larger code is ignored.
    if (code < glyphs.size()) {
      TvgaChar2& glyph = glyphs[code];
      TGA256_LoadFromFile(Join(folder, word), glyph.bitmap, glyph.width, glyph.height);
    }
  } while (word != "end");
  file.Close();
  return true;
}

void SetFontObserver(FontObserver* watcher) {
  observer = watcher;
}

void TvgaGraphFont2::DrawString(uint16_t x, uint16_t y, std::string_view text, uint32_t colour,
                                uint8_t mode) {
  // The glyphs are put together over the window's bytes that they cover,
  // read once and written back once: the bytes that drawing them one pixel
  // at a time leaves, without a call for each pixel. The menu's highlight
  // draws its caption at every tick, over what it drew the tick before: then
  // nothing changes and nothing is put together.
  thread_local Drawn now;
  std::vector<std::pair<const TvgaChar2*, uint32_t>>& placed = now.placed;
  placed.clear();
  uint32_t first = UINT32_MAX;
  uint32_t end = 0;
  uint16_t pen_x = x;
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    advance = AdvanceAfter(code, advance);
    if (HasGlyph(code)) {
      const TvgaChar2& glyph = glyphs[code];
      const uint32_t start = uint32_t{y} * kScreenStride + pen_x;
      placed.emplace_back(&glyph, start);
      first = std::min(first, start);
      for (uint32_t row = 0; row < glyph.bitmap.size(); ++row) {
        end = std::max(end, start + row * kScreenStride + uint32_t(glyph.bitmap[row].size()));
      }
    }
    pen_x = static_cast<uint16_t>(pen_x + advance);
  }
  if (placed.empty()) return;
  const bool opaque = mode == 0;
  if (end - first > kScreenWindowSize) {
    // So long that it meets itself in the window: pixel by pixel, in order.
    for (const auto& [glyph, start] : placed) {
      PutGlyph(*glyph, start, colour, opaque,
               [](uint32_t at, uint8_t value) { WriteScreenWindow8(at, value); });
    }
    drawn_ = {};
    return;
  }
  std::vector<uint8_t>& box = now.bytes;
  box.resize(end - first);
  ReadScreenWindow(first, box.data(), end - first);
  now.colour = colour;
  now.mode = mode;
  if (now == drawn_) return;
  const auto add = static_cast<uint8_t>(colour);
  for (const auto& [glyph, start] : placed) {
    const tbarr& bitmap = glyph->bitmap;
    const size_t width = bitmap.width();
    const uint8_t* in = bitmap[0].data();
    uint8_t* out = box.data() + (start - first);
    for (size_t row = 0; row < bitmap.size(); ++row, in += width, out += kScreenStride) {
      // Written so that the compiler can do a row at once.
      for (size_t col = 0; col < width; ++col) {
        const uint8_t v = in[col];
        out[col] = v != 0 || opaque ? static_cast<uint8_t>(v + add) : out[col];
      }
    }
  }
  WriteScreenWindow(first, box.data(), end - first);
  drawn_ = now;
}

bool TvgaGraphFont2::HasGlyph(uint16_t code) const {
  return code != kSpace && code < glyphs.size() && !glyphs[code].bitmap.empty();
}

uint16_t TvgaGraphFont2::AdvanceAfter(uint16_t code, uint16_t before) const {
  if (code == kSpace) return static_cast<uint16_t>(spacing + kSpaceWidth);
  // A code without a picture leaves the advance of the character before it
  // in force.
  if (!HasGlyph(code)) return before;
  return static_cast<uint16_t>(int32_t{spacing} + glyphs[code].width);
}

void TvgaGraphFont2::DrawChar(uint16_t x, uint16_t y, uint16_t code, uint32_t colour,
                              uint8_t mode) {
  advance = AdvanceAfter(code, advance);
  // A space draws nothing, even where the description gives it a picture.
  if (!HasGlyph(code)) return;
  PutGlyph(glyphs[code], uint32_t{y} * kScreenStride + x, colour, mode == 0,
           [](uint32_t at, uint8_t value) { WriteScreenWindow8(at, value); });
}
