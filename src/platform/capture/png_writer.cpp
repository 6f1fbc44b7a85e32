// SPDX-License-Identifier: GPL-2.0-or-later
// WritePng of screen_capture.h, on libpng. The file carries only the image
// chunks (no time or text chunks), so equal images give equal files.
#include <png.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/host/host_file.h"
#include "platform/host/replace_file.h"

namespace vpc {
namespace {

// Encodes a ScreenImage as PNG in memory and replaces the target file only once the encoding has
// succeeded, so a libpng failure leaves the file alone. WritePng checks the image, prepares the
// palette, the row pointers and the output vector, and has Encode drive libpng, whose write
// callback appends to that vector. On an error the callback stores the message in the PngError
// that libpng was given and jumps back into Encode, which returns false for WritePng to report.
struct PngError {
  std::string message;
};

// libpng does not allow an error handler to return, so this one ends in a jump to the setjmp in
// Encode. The message is copied first, for WritePng to read afterwards.
void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngError*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes are already in the vector. An empty function is still needed, because a null one makes
// libpng fall back on its stdio flush.
void OnPngFlush(png_structp) {}

// Owns both libpng structures, so each return of WritePng frees them. Either may be null after a
// failed creation, which the caller has to check. png_ must stay declared before info_, which is
// created from it.
class PngWriteStruct {
 public:
  explicit PngWriteStruct(PngError* error)
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
  ~PngWriteStruct() { png_destroy_write_struct(&png_, &info_); }
  PngWriteStruct(const PngWriteStruct&) = delete;
  PngWriteStruct& operator=(const PngWriteStruct&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

// libpng reports errors by longjmp to here: everything this function touches
// is prepared by the caller, so the jump skips no destructor.
bool Encode(png_structp png, png_infop info, const ScreenImage& image, png_colorp palette,
            png_bytepp rows, std::vector<uint8_t>* out) {
  // Gives 0 when first reached and nonzero after OnPngError jumps here, so it must come before the
  // libpng calls that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, OnPngWrite, OnPngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8,
               image.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.indexed) png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePng(const ScreenImage& image, const std::filesystem::path& file, std::string& error) {
  const size_t channels = image.indexed ? 1 : 3;
  const size_t row_bytes = size_t(image.width) * channels;
  // The row pointers below assume exactly this many bytes: 320x200 takes 64000 when indexed and
  // 192000 as RGB.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != row_bytes * size_t(image.height)) {
    error = "the screen image is empty or malformed";
    return false;
  }
  std::array<png_color, 256> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2]};
  }
  std::vector<png_bytep> rows(size_t(image.height));
  for (size_t y = 0; y < rows.size(); ++y) {
    // libpng only reads the rows; its interface just lacks the const.
    rows[y] = const_cast<png_bytep>(image.pixels.data() + y * row_bytes);
  }

  PngError png_error;
  PngWriteStruct writer(&png_error);
  if (writer.png() == nullptr || writer.info() == nullptr) {
    error = "libpng could not start";
    return false;
  }
  std::vector<uint8_t> encoded;
  if (!Encode(writer.png(), writer.info(), image, palette.data(), rows.data(), &encoded)) {
    error = "PNG encoding failed: " + png_error.message;
    return false;
  }

  std::string reason;
  if (!host::ReplaceWholeFile(
          file, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()),
          reason)) {
    error = "cannot write " + file.string() + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace vpc
