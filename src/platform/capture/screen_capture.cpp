// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/screen_capture.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/bios/bios_data_area.h"
#include "platform/board/cp866.h"
#include "platform/machine/machine.h"
#include "platform/vga/psf_font.h"
#include "platform/vga/vga_default_palette.h"

namespace vpc {
namespace {

// Turns what the card displays into a ScreenImage, or the text screen into lines of UTF-8.
// CaptureScreen chooses by display kind: text cells are drawn with a font and then the cursor,
// 8-bit modes copy video memory and take the DAC as palette, and the other kinds are unpacked into
// RGB triples. Text is read through Machine::ReadBlock, graphics straight from the card's memory.
// The drawn text and the dump share one mapping from character byte to code point.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr size_t kTextCellBytes = 2;  // character, attribute
constexpr uint8_t kForegroundMask = 0x0F;
// Bit 7 of an attribute makes the cell blink (the VGA's default), so the
// background takes bits 4-6 only; a still picture shows the cell unblinked.
constexpr uint8_t kBackgroundMask = 0x07;
constexpr int kBackgroundShift = 4;
// A foreground has four bits and a background three, so the pixels of a text picture stay within
// 0-15 and CaptureText fills only these palette entries.
constexpr int kTextColours = 16;
// The cursor's default shape on a 16-line character cell: scan lines 13
// and 14, an underline in the cell's foreground colour.
constexpr int kCursorFirstLineFromBottom = 3;
constexpr int kCursorLines = 2;

// What the VGA's font shows for the bytes below 20h: the CP437/CP866 symbols.
// clang-format off
constexpr auto kControlSymbols = std::to_array<char32_t>({
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00h
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08h
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10h
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18h
});
// clang-format on
static_assert(kControlSymbols.size() == 32, "one symbol for each byte below 20h");
constexpr char32_t kHouseSymbol = 0x2302;  // 7Fh

// Fonts that lack a symbol often have a near twin of it.
struct LookAlike {
  char32_t wanted;
  char32_t instead;
};
constexpr std::array<LookAlike, 2> kLookAlikes = {{
    {0x25BA, 0x25B6},  // black right-pointing pointer -> triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer -> triangle
}};

// Loaded at the first call and kept for the life of the process. A failed load is kept too: the
// empty optional is not tried again, and CaptureText then draws cells without glyphs.
const std::optional<PsfFont>& TextFont() {
  static const std::optional<PsfFont> font = PsfFont::LoadDefault();
  return font;
}

// An offset past the end of video memory reads as 0, so a display start or pitch that runs over
// the end never indexes outside the buffer.
uint8_t ByteAt(const ZeroedBytes& memory, uint64_t offset) {
  return offset < memory.size() ? memory[offset] : 0;
}

// The top bits are repeated at the bottom so that full intensity stays full: 31 gives 248 | 7 =
// 255, where a plain shift would stop at 248. 16 gives 128 | 4 = 132.
uint8_t Widen5(uint32_t v) {
  return static_cast<uint8_t>((v << 3) | (v >> 2));
}
// As Widen5, for six bits: 63 gives 252 | 3 = 255 and 32 gives 128 | 2 = 130.
uint8_t Widen6(uint32_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Into `image`, whose buffer is kept from one frame to the next.
void CaptureIndexed(const VideoCard& card, ScreenImage& image) {
  const DisplayState& display = card.display();
  image.width = display.width;
  image.height = display.height;
  image.indexed = true;
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  const auto& memory = card.memory();
  for (int y = 0; y < image.height; ++y) {
    const uint64_t row = display.start_offset + uint64_t(y) * display.pitch;
    uint8_t* out = &image.pixels[size_t(y) * size_t(image.width)];
    // A row that lies wholly in video memory is copied in one go; one that crosses the end goes
    // pixel by pixel through ByteAt. The offsets are 64 bits wide, so the sum cannot wrap round
    // and pass this test.
    if (row + uint64_t(image.width) <= memory.size()) {
      std::copy_n(&memory[row], image.width, out);
      continue;
    }
    for (int x = 0; x < image.width; ++x)
      out[x] = ByteAt(memory, row + x);
  }
  const std::array<uint8_t, 768> dac = card.Palette();
  for (size_t i = 0; i < dac.size(); ++i)
    image.palette[i] = WidenDac(dac[i]);
}

ScreenImage CaptureDirect(const VideoCard& card) {
  const DisplayState& display = card.display();
  // Rounded up to whole bytes: 15 bits give 22 / 8 = 2, 24 bits give 3 and 32 bits give 4.
  const uint32_t bytes_per_pixel = (uint32_t{display.bits_per_pixel} + 7) / 8;
  ScreenImage image;
  image.width = display.width;
  image.height = display.height;
  image.pixels.reserve(size_t(image.width) * size_t(image.height) * 3);
  const auto& memory = card.memory();
  for (int y = 0; y < image.height; ++y) {
    const uint64_t row = display.start_offset + uint64_t(y) * display.pitch;
    for (int x = 0; x < image.width; ++x) {
      const uint64_t at = row + uint64_t(x) * bytes_per_pixel;
      uint32_t value = 0;
      // The lowest address holds the lowest bits: bytes 34h, 12h make 1234h. In a 32-bit pixel the
      // fourth byte lands in bits 24-31, which the default case below drops.
      for (uint32_t i = 0; i < bytes_per_pixel; ++i)
        value |= uint32_t{ByteAt(memory, at + i)} << (8 * i);
      std::array<uint8_t, 3> rgb{};
      switch (display.kind) {
        case DisplayKind::Direct15:
          // Five bits for each colour, the top bit unused: 7C00h gives red 31, widened to 255, and
          // no green or blue.
          rgb = {Widen5((value >> 10) & 0x1F), Widen5((value >> 5) & 0x1F), Widen5(value & 0x1F)};
          break;
        case DisplayKind::Direct16:
          // Green has six bits here, which moves red up by one: F800h is full red and 07E0h full
          // green.
          rgb = {Widen5((value >> 11) & 0x1F), Widen6((value >> 5) & 0x3F), Widen5(value & 0x1F)};
          break;
        default:  // 24 and 32 bits: blue, green, red in memory order
          rgb = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                 static_cast<uint8_t>(value)};
          break;
      }
      image.pixels.insert(image.pixels.end(), rgb.begin(), rgb.end());
    }
  }
  return image;
}

// Fetches all 80 x 25 x 2 = 4000 bytes in one block, the character of each cell at the even offset
// and its attribute after it. The start is a byte offset into the text screen.
std::vector<uint8_t> ReadTextScreen(Machine& machine, uint32_t start) {
  std::vector<uint8_t> cells(size_t{kTextColumns} * kTextRows * kTextCellBytes);
  machine.ReadBlock(kTextScreen + start, cells.data(), cells.size());
  return cells;
}

// Overwrites pixels of the finished picture, so it has to run after the cells are drawn.
void DrawTextCursor(TextCursor cursor, const std::vector<uint8_t>& cells, int cell_width,
                    int cell_height, ScreenImage& image) {
  // A cell of 0A05h is row 10, column 5. A position outside the 80x25 screen draws nothing;
  // without that test the cell and pixel indexes below would leave their buffers.
  const int column = cursor.cell & 0xFF;
  const int row = cursor.cell >> 8;
  if (!cursor.shown || column >= kTextColumns || row >= kTextRows) return;
  const size_t cell = (size_t(row) * kTextColumns + size_t(column)) * kTextCellBytes;
  const uint8_t colour = cells[cell + 1] & kForegroundMask;
  for (int line = 0; line < kCursorLines; ++line) {
    // Counted from the bottom of the cell so that the underline keeps its place in fonts of other
    // heights: row 0 with 16 lines gives 16 - 3 = 13, then 14.
    const int y = (row + 1) * cell_height - kCursorFirstLineFromBottom + line;
    std::fill_n(&image.pixels[size_t(y) * size_t(image.width) + size_t(column * cell_width)],
                cell_width, colour);
  }
}

ScreenImage CaptureText(Machine& machine, const TextCursor& cursor) {
  const std::optional<PsfFont>& font = TextFont();
  // Without a font the picture is still 640x400, with each cell filled by its background colour.
  const int cell_width = font ? font->width() : 8;
  const int cell_height = font ? font->height() : 16;
  ScreenImage image;
  image.width = kTextColumns * cell_width;
  image.height = kTextRows * cell_height;
  image.indexed = true;
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  const auto& colours = VgaDefaultPalette();
  for (int i = 0; i < kTextColours; ++i) {
    image.palette[size_t(i) * 3] = WidenDac(colours[size_t(i)].r);
    image.palette[size_t(i) * 3 + 1] = WidenDac(colours[size_t(i)].g);
    image.palette[size_t(i) * 3 + 2] = WidenDac(colours[size_t(i)].b);
  }
  const std::vector<uint8_t> cells = ReadTextScreen(machine, machine.card().display().start_offset);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const size_t cell = (size_t(row) * kTextColumns + size_t(column)) * kTextCellBytes;
      const uint8_t attribute = cells[cell + 1];
      // Attribute 1Eh gives foreground 14 on background 1. 9Eh gives the same, as the blink bit is
      // masked out.
      const uint8_t foreground = attribute & kForegroundMask;
      const uint8_t background = (attribute >> kBackgroundShift) & kBackgroundMask;
      const uint8_t* glyph = font ? TextCellGlyph(*font, cells[cell]) : nullptr;
      for (int y = 0; y < cell_height; ++y) {
        uint8_t* out = image.pixels.data() + size_t(row * cell_height + y) * size_t(image.width) +
                       size_t(column * cell_width);
        for (int x = 0; x < cell_width; ++x) {
          // A glyph is non-null only when a font was loaded, so testing it first also guards the
          // use of the font.
          out[x] = glyph != nullptr && font->Pixel(glyph, x, y) ? foreground : background;
        }
      }
    }
  }
  DrawTextCursor(cursor, cells, cell_width, cell_height, image);
  return image;
}

// Takes one to three bytes: 0410h becomes D0 90, and 263Ah becomes E2 98 BA.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {  // every cell's code point lies below 10000h
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

char32_t TextCellCodePoint(uint8_t character) {
  if (character < kControlSymbols.size()) return kControlSymbols[character];
  if (character == 0x7F) return kHouseSymbol;
  return Cp866ToUnicode(character);
}

const uint8_t* TextCellGlyph(const PsfFont& font, uint8_t character) {
  const char32_t code_point = TextCellCodePoint(character);
  if (const uint8_t* glyph = font.Glyph(code_point)) return glyph;
  for (const LookAlike& pair : kLookAlikes) {
    // Reached only when the font lacks the symbol itself. The look-alike may be missing as well;
    // the result is then null and the cell shows only its background.
    if (pair.wanted == code_point) return font.Glyph(pair.instead);
  }
  return nullptr;
}

TextCursor CurrentTextCursor(Machine& machine) {
  return {machine.Read16(kBdaCursorPage0), machine.card().CursorShown(machine.clock().Now())};
}

TextCursor CapturedTextCursor(Machine& machine) {
  return {machine.Read16(kBdaCursorPage0), machine.card().CursorShown(machine.VirtualNow())};
}

ScreenImage CaptureScreen(Machine& machine) {
  ScreenImage image;
  CaptureScreen(machine, image);
  return image;
}

void CaptureScreen(Machine& machine, ScreenImage& image) {
  CaptureScreen(machine, image, CapturedTextCursor(machine));
}

// The 8-bit path resizes the buffer it is given, so frames of an unchanged size need no new
// allocation; the other two paths replace the whole image. The cursor is used for text only.
void CaptureScreen(Machine& machine, ScreenImage& image, const TextCursor& cursor) {
  switch (machine.card().display().kind) {
    case DisplayKind::Text:
      image = CaptureText(machine, cursor);
      return;
    case DisplayKind::Indexed8:
      CaptureIndexed(machine.card(), image);
      return;
    default:
      image = CaptureDirect(machine.card());
      return;
  }
}

std::string TextScreenDump(Machine& machine) {
  const std::vector<uint8_t> cells = ReadTextScreen(machine, 0);
  std::string dump;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      AppendUtf8(line, TextCellCodePoint(
                           cells[(size_t(row) * kTextColumns + size_t(column)) * kTextCellBytes]));
    }
    // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased. Bytes of 00h count as blanks too, since they map to a space.
    line.erase(line.find_last_not_of(' ') + 1);
    dump += line;
    dump += '\n';
  }
  return dump;
}

}  // namespace vpc
