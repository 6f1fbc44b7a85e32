// SPDX-License-Identifier: GPL-2.0-or-later
#include "image.h"

#include <fstream>
#include <stdexcept>

namespace mkdemo {
namespace {

// Builds BMP and TGA files in memory from indexed images, and writes finished byte vectors to
// disk. Both encoders append every field in file order, so moving a line shifts all that follows.
// Multi-byte fields go out low byte first whatever the host's byte order: 1078 (0x0436) becomes 36
// 04. Images hold their top row first, and each encoder sets the file's row order as it copies.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr uint32_t kInfoHeaderBytes = 40;
// 72 / 0.0254 = 2834.6, rounded up.
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi
constexpr uint8_t kTgaColourMapped = 1;
constexpr uint8_t kTgaGreyscale = 3;
constexpr uint8_t kTgaTopLeft = 0x20;  // descriptor bit 5

}  // namespace

// The size test comes first because the constant file size in the header holds only for 320x200:
// 1078 + 64,000 = 65,078.
std::vector<uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette) {
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    throw std::runtime_error("a full-screen picture must be 320x200");
  }
  std::vector<uint8_t> out;
  out.reserve(kBmpFileBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, uint32_t(kBmpFileBytes));
  // Two reserved 16-bit fields, written as one zero.
  Put32(out, 0);
  Put32(out, uint32_t(kBmpPixelOffset));
  Put32(out, kInfoHeaderBytes);
  Put32(out, uint32_t(image.width));
  Put32(out, uint32_t(image.height));  // positive: bottom row first
  Put16(out, 1);                       // planes
  Put16(out, 8);                       // bits per pixel
  Put32(out, 0);                       // no compression
  Put32(out, uint32_t(image.pixels.size()));
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 256);  // colours used
  Put32(out, 0);    // all important
  // Entries are blue first with a zero fourth byte; 14 + 40 + 256 * 4 gives the pixel offset 1078.
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  // BMP rows are padded to multiples of 4 bytes; 320 already is one, so none is added.
  for (int y = image.height - 1; y >= 0; --y) {
    const auto row = image.pixels.begin() + ptrdiff_t(y) * image.width;
    out.insert(out.end(), row, row + image.width);
  }
  return out;
}

std::vector<uint8_t> EncodeTga(const IndexedImage& image, const TgaOptions& options) {
  // Width and height have 16-bit fields and the identifier's length a single byte; larger values
  // would be silently truncated.
  if (image.width > 0xFFFF || image.height > 0xFFFF || options.image_id.size() > 255) {
    throw std::runtime_error("image too large for a TGA header");
  }
  std::vector<uint8_t> out;
  out.push_back(uint8_t(options.image_id.size()));
  out.push_back(options.colour_map ? 1 : 0);
  out.push_back(options.colour_map ? kTgaColourMapped : kTgaGreyscale);
  Put16(out, 0);                               // first colour-map entry
  Put16(out, options.colour_map ? 256 : 0);    // colour-map length
  out.push_back(options.colour_map ? 24 : 0);  // bits per colour-map entry
  Put16(out, 0);                               // x origin
  Put16(out, 0);                               // y origin
  Put16(out, uint32_t(image.width));
  Put16(out, uint32_t(image.height));
  out.push_back(8);
  out.push_back(options.origin == TgaOrigin::TopLeft ? kTgaTopLeft : 0);
  // The identifier sits between the 18-byte header and the colour map.
  out.insert(out.end(), options.image_id.begin(), options.image_id.end());
  if (options.colour_map) {
    for (const Rgb& c : *options.colour_map) {
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
  }
  for (int i = 0; i < image.height; ++i) {
    // For BottomLeft and height 12, i = 0 takes row 11, the bottom one.
    const int y = options.origin == TgaOrigin::TopLeft ? i : image.height - 1 - i;
    const auto row = image.pixels.begin() + ptrdiff_t(y) * image.width;
    out.insert(out.end(), row, row + image.width);
  }
  return out;
}

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a late write error, as well as a
  // failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace mkdemo
