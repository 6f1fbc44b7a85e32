// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG read back with libpng, independently of the project's writer, for the
// tests that check what a shot or screenshot holds.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace testing_png {

struct DecodedPng {
  // Set last, so a file that cannot be opened or decoded leaves it false.
  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
  int colour_type = -1;
  int bit_depth = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;  // the rows as stored, top first
  bool has_time = false;
};

inline DecodedPng ReadPng(const std::filesystem::path& file) {
  DecodedPng out;
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.string().c_str(), "rb"), std::fclose);
  if (!in) return out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here; the fresh result then returned carries nothing
  // of a half-read picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodedPng{};
  }
  png_init_io(png, in.get());
  // The identity transform leaves samples as the file stores them: palette indices are not turned
  // into colours and depths below 8 bits stay packed.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.colour_type = png_get_color_type(png, info);
  out.bit_depth = png_get_bit_depth(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // A picture without a PLTE chunk leaves the palette empty.
  if (png_get_PLTE(png, info, &palette, &entries) != 0)
    out.palette.assign(palette, palette + entries);
  out.has_time = png_get_valid(png, info, PNG_INFO_tIME) != 0;
  // Bytes, not pixels: a row of 10 pixels takes 5 bytes at 4 bits each.
  const size_t row_bytes = png_get_rowbytes(png, info);
  png_bytepp rows = png_get_rows(png, info);
  for (uint32_t y = 0; y < out.height; ++y)
    out.pixels.insert(out.pixels.end(), rows[y], rows[y] + row_bytes);
  // The rows and palette belong to these structures, so both are copied out before this call.
  png_destroy_read_struct(&png, &info, nullptr);
  out.ok = true;
  return out;
}

}  // namespace testing_png
