// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/bios/clock.h"

namespace frontend {
namespace {

constexpr int kColours = 256;

// Hands the encoder's bytes to the file; a failed write stops the encoder.
template <typename Sink>
int WriteTo(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* sink = static_cast<Sink*>(gif->UserData);
  if (!sink->error.empty()) return 0;
  sink->pending.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
  if (sink->pending.size() >= Sink::kPiece && !sink->Flush()) return 0;
  return count;
}

std::string GifError(std::string_view what, int code) {
  const char* reason = GifErrorString(code);
  return std::string(what) + ": " + (reason != nullptr ? reason : "unknown GIF error");
}

// Frees a colour map however the call that took it ends.
struct ColourMap {
  explicit ColourMap(int colours) : map(GifMakeMapObject(colours, nullptr)) {}
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
  ColorMapObject* map;
};

// An indexed picture of the frame: the DAC as it is, or the distinct
// colours of an RGB (text) screen.
bool Indexed(const vpc::ScreenImage& image, std::vector<uint8_t>& pixels,
             std::array<uint8_t, 768>& palette, std::string& error) {
  if (image.indexed) {
    pixels = image.pixels;
    palette = image.palette;
    return true;
  }
  std::map<uint32_t, uint8_t> index;
  palette.fill(0);
  pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* rgb = &image.pixels[i * 3];
    const uint32_t colour = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    // The index is the number of colours met before this one: the first gets 0, the 256th gets
    // 255. A 257th would wrap to 0, but the size check below returns before that index is used.
    auto [at, added] = index.try_emplace(colour, static_cast<uint8_t>(index.size()));
    if (added) {
      if (index.size() > kColours) {
        error = "the screen shows more than 256 colours";
        return false;
      }
      std::memcpy(&palette[size_t{at->second} * 3], rgb, 3);
    }
    pixels[i] = at->second;
  }
  return true;
}

struct Rectangle {
  int left = 0, top = 0, width = 1, height = 1;
};

uint32_t Colour(const std::array<uint8_t, 768>& palette, uint8_t index) {
  const uint8_t* rgb = &palette[size_t{index} * 3];
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

// The smallest rectangle around the pixels whose colour differs from what
// `shown` holds (a 1x1 one at the top left when none does, since a frame
// needs a picture), `shown` brought up to date. `width` and `height` are the
// part of the frame on the screen, `stride` its row length.
Rectangle ChangedRectangle(const std::vector<uint8_t>& pixels,
                           const std::array<uint8_t, 768>& palette, int width, int height,
                           int stride, std::vector<uint32_t>& shown, int screen_width) {
  // Bounds turned inside out, so that the first differing pixel sets all four. Changes at (10, 4)
  // and (12, 9) alone give left 10, top 4, width 3 and height 6.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Colours are compared, not indices, so a changed palette entry redraws its pixels though
      // their indices are the same.
      const uint32_t colour = Colour(palette, pixels[static_cast<size_t>(y) * stride + x]);
      uint32_t& was = shown[static_cast<size_t>(y) * screen_width + x];
      if (colour == was) continue;
      was = colour;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

// Closing also writes the GIF's trailer through AppendToString, so the string must still exist;
// bytes_ is declared before gif_ and is therefore destroyed after it. An error has nowhere to go
// from here, which is why Write closes the encoder itself.
void GifWriter::Closer::operator()(GifFileType* gif) const {
  int code = 0;
  EGifCloseFile(gif, &code);
}

GifWriter::GifWriter(std::filesystem::path file) : file_(std::move(file)) {}
GifWriter::~GifWriter() = default;
GifWriter::GifWriter(GifWriter&&) noexcept = default;
GifWriter& GifWriter::operator=(GifWriter&&) noexcept = default;

bool GifWriter::Start(const vpc::ScreenImage& first, std::string& error) {
  sink_->file = vpc::host::NewFile::Begin(file_, error);
  if (!sink_->file) return false;
  int code = 0;
  gif_.reset(EGifOpen(sink_.get(), WriteTo<Sink>, &code));
  if (!gif_) {
    error = GifError("cannot start the GIF", code);
    return false;
  }
  width_ = first.width;
  height_ = first.height;
  // No colour is shown yet: the first frame draws every pixel.
  shown_.assign(static_cast<size_t>(width_) * height_, UINT32_MAX);
  EGifSetGifVersion(gif_.get(), true);
  // No global colour table: every frame brings its own.
  if (EGifPutScreenDesc(gif_.get(), width_, height_, 8, 0, nullptr) == GIF_ERROR) {
    error = Failure("cannot start the GIF", gif_->Error);
    return false;
  }
  // The application extension that makes viewers loop the animation.
  static constexpr char kLoop[] = "NETSCAPE2.0";
  static constexpr GifByteType kForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_.get(), 11, kLoop) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_.get(), sizeof kForever, kForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_.get()) == GIF_ERROR) {
    error = Failure("cannot start the GIF", gif_->Error);
    return false;
  }
  return true;
}

bool GifWriter::Add(const vpc::ScreenImage& image, uint16_t delay_centiseconds,
                    std::string& error) {
  if (!gif_ && !Start(image, error)) return false;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};
  if (!Indexed(image, pixels, palette, error)) return false;

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delay_centiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  const ColourMap colours(kColours);
  if (colours.map == nullptr) {
    error = "cannot make a colour table";
    return false;
  }
  for (int i = 0; i < kColours; ++i) {
    colours.map->Colors[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  }
  const Rectangle changed =
      ChangedRectangle(pixels, palette, std::min(width_, image.width),
                       std::min(height_, image.height), image.width, shown_, width_);
  if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
          GIF_ERROR ||
      EGifPutImageDesc(gif_.get(), changed.left, changed.top, changed.width, changed.height, false,
                       colours.map) == GIF_ERROR) {
    error = Failure("cannot add a frame", gif_->Error);
    return false;
  }
  for (int y = changed.top; y < changed.top + changed.height; ++y) {
    const uint8_t* row = &pixels[static_cast<size_t>(y) * image.width + changed.left];
    if (EGifPutLine(gif_.get(), const_cast<uint8_t*>(row), changed.width) == GIF_ERROR) {
      error = Failure("cannot add a frame", gif_->Error);
      return false;
    }
  }
  ++frames_;
  return true;
}

bool GifWriter::Finish(std::string& error) {
  if (!gif_) {
    error = "no frame to write";
    return false;
  }
  int code = 0;
  const int closed = EGifCloseFile(gif_.release(), &code);
  if (closed == GIF_ERROR) {
    error = Failure("cannot end the GIF", code);
    return false;
  }
  if (!sink_->Flush()) {
    error = sink_->error;
    return false;
  }
  return sink_->file->Commit(error);
}

std::string GifWriter::Failure(std::string_view what, int code) const {
  // A write that failed is the reason, rather than the encoder's word for it.
  return sink_->error.empty() ? GifError(what, code) : sink_->error;
}

uint64_t CentisecondsAtTick(uint64_t tick) {
  // 1e7 nanoseconds make a centisecond, and halves round away from zero. If a tick were 55 ms,
  // ticks 1, 2 and 3 would start at 6, 11 and 17, giving delays of 6, 5 and 6 that still add up to
  // 17.
  return static_cast<uint64_t>(
      std::llround(static_cast<double>(tick) * vpc::kTickNanoseconds / 1e7));
}

}  // namespace frontend
