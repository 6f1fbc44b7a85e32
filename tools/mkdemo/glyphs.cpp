// SPDX-License-Identifier: GPL-2.0-or-later
#include "glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/board/cp866.h"

namespace mkdemo {
namespace {

constexpr uint8_t kSystemStroke = 1;
constexpr uint8_t kSystemShadow = 2;
constexpr int kSystemFirstRow = 1;
constexpr uint8_t kMenuTop = 15;
constexpr uint8_t kMenuBottom = 8;
constexpr uint8_t kMenuRim = 1;

struct Span {
  int first = 0;
  int last = -1;
  bool empty() const { return last < first; }
  int size() const { return last - first + 1; }
  void Take(int v) {
    if (empty()) {
      first = last = v;
    } else {
      first = std::min(first, v);
      last = std::max(last, v);
    }
  }
};

const uint8_t* GlyphOf(const vpc::PsfFont& font, uint8_t code) {
  const uint8_t* glyph = font.Glyph(vpc::Cp866ToUnicode(code));
  if (glyph == nullptr) {
    char what[64];
    std::snprintf(what, sizeof what, "the console font has no glyph for CP866 %02Xh", code);
    throw std::runtime_error(what);
  }
  return glyph;
}

Span Columns(const vpc::PsfFont& font, const uint8_t* glyph) {
  Span s;
  for (int y = 0; y < font.height(); ++y)
    for (int x = 0; x < font.width(); ++x)
      if (font.Pixel(glyph, x, y)) s.Take(x);
  return s;
}

// The rows any covered glyph uses, so that all glyphs share one baseline.
Span Rows(const vpc::PsfFont& font, FontStyle style) {
  Span s;
  for (uint8_t code : CoveredCodes()) {
    const uint8_t* glyph = GlyphOf(font, code);
    for (int y = 0; y < font.height(); ++y)
      for (int x = 0; x < font.width(); ++x)
        if (font.Pixel(glyph, x, y)) s.Take(y);
  }
  // The small font's top row holds only the tips of the accents over Й and
  // Ё; without it, the version line at row 190 keeps its descenders on the
  // screen.
  if (style == FontStyle::System) s.first = std::max(s.first, kSystemFirstRow);
  return s;
}

IndexedImage SystemGlyph(const vpc::PsfFont& font, const uint8_t* glyph, Span cols, Span rows) {
  IndexedImage img(cols.size() + 1, rows.size() + 1);
  const auto stroke = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < cols.size() && y < rows.size() &&
           font.Pixel(glyph, cols.first + x, rows.first + y);
  };
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.at(x, y) = stroke(x, y) ? kSystemStroke : stroke(x - 1, y - 1) ? kSystemShadow : 0;
  return img;
}

IndexedImage MenuGlyph(const vpc::PsfFont& font, const uint8_t* glyph, Span cols, Span rows) {
  // The rim lies on the right and below the strokes only: a full outline
  // would add a column on both sides, and with the font's fixed spacing the
  // letters would stand too far apart.
  IndexedImage img(cols.size() + 1, rows.size() + 1);
  const auto stroke = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < cols.size() && y < rows.size() &&
           font.Pixel(glyph, cols.first + x, rows.first + y);
  };
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      uint8_t v = 0;
      if (stroke(x, y)) {
        const float t = rows.size() > 1 ? float(y) / float(rows.size() - 1) : 0.0f;
        v = uint8_t(std::lround(kMenuTop - t * (kMenuTop - kMenuBottom)));
      } else if (stroke(x - 1, y) || stroke(x, y - 1) || stroke(x - 1, y - 1)) {
        v = kMenuRim;
      }
      img.at(x, y) = v;
    }
  }
  return img;
}

}  // namespace

std::vector<uint8_t> CoveredCodes() {
  std::vector<uint8_t> codes;
  for (int c = 33; c <= 126; ++c)
    codes.push_back(uint8_t(c));
  for (int c = 0x80; c <= 0xAF; ++c)
    codes.push_back(uint8_t(c));
  for (int c = 0xE0; c <= 0xF7; ++c)
    codes.push_back(uint8_t(c));
  codes.push_back(0xFC);  // numero sign
  return codes;
}

std::vector<Glyph> RenderFont(const vpc::PsfFont& font, FontStyle style) {
  const Span rows = Rows(font, style);
  std::vector<Glyph> glyphs;
  for (uint8_t code : CoveredCodes()) {
    const uint8_t* glyph = GlyphOf(font, code);
    const Span cols = Columns(font, glyph);
    if (cols.empty()) throw std::runtime_error("a printable glyph is blank");
    glyphs.push_back({code, style == FontStyle::System ? SystemGlyph(font, glyph, cols, rows)
                                                       : MenuGlyph(font, glyph, cols, rows)});
  }
  return glyphs;
}

void WriteFont(const std::vector<Glyph>& glyphs, const std::filesystem::path& font_dir,
               const std::string& subfolder, const std::string& description) {
  std::string text;
  for (const Glyph& g : glyphs) {
    char name[16];
    std::snprintf(name, sizeof name, "c%03d.tga", g.code);
    WriteFile(font_dir / subfolder / name, EncodeTga(g.image, {}));
    text += std::to_string(g.code) + " " + subfolder + "\\" + name + "\r\n";
  }
  // The list ends with the entry whose word is "end"; its code gets the
  // loader's 8x8 placeholder, so it names code 0, which no text draws.
  text += "0 end\r\n";
  WriteFile(font_dir / description, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace mkdemo
