// SPDX-License-Identifier: GPL-2.0-or-later
// An animated GIF, encoded and written frame by frame as the frames come
// (into a new file that takes its name once the GIF is complete, see
// NewFile), so that a capture of any length holds no more than one frame:
// each frame with its own palette as a local colour table (so that a palette
// change shows exactly) and its delay in centiseconds, looping for ever. A
// frame after the first holds only the rectangle around the pixels whose
// colour changed; the rest of the picture stays as the frames before drew it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/host/replace_file.h"

struct GifFileType;

namespace frontend {

class GifWriter {
 public:
  // The logical screen takes the size of the first frame; a later frame of
  // another size is placed at the top left and cut to it.
  explicit GifWriter(std::filesystem::path file);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  GifWriter(GifWriter&&) noexcept;
  GifWriter& operator=(GifWriter&&) noexcept;

  // False with `error` set when the frame cannot be encoded (a text screen
  // of more than 256 colours, which no text screen has) or written.
  bool Add(const vpc::ScreenImage& image, uint16_t delay_centiseconds, std::string& error);
  // Ends the stream and gives the file its name; false with `error` set (an
  // older file of that name then stays as it was).
  bool Finish(std::string& error);
  int frames() const { return frames_; }

 private:
  struct Closer {
    void operator()(GifFileType* gif) const;
  };
  bool Start(const vpc::ScreenImage& first, std::string& error);
  std::string Failure(std::string_view what, int code) const;

  // Where the encoder's bytes go; apart, so that the encoder's pointer to it
  // survives a move.
  struct Sink {
    std::unique_ptr<vpc::host::NewFile> file;
    // The encoder writes a few bytes at a time: they go to the file in
    // pieces of up to kPiece.
    static constexpr size_t kPiece = size_t{64} << 10;
    std::string pending;
    std::string error;  // the first write that failed
    bool Flush() { return error.empty() && file->Append(std::exchange(pending, {}), error); }
  };
  std::filesystem::path file_;
  std::unique_ptr<Sink> sink_ = std::make_unique<Sink>();
  std::unique_ptr<GifFileType, Closer> gif_;
  int width_ = 0;
  int height_ = 0;
  // The colour of every pixel of the screen as the frames so far left it.
  std::vector<uint32_t> shown_;
  int frames_ = 0;
};

// Centiseconds from the start of a capture to the start of its tick `tick`,
// rounded: the delay of a frame is the difference of two of these, so that
// rounding errors carry and the total stays right.
uint64_t CentisecondsAtTick(uint64_t tick);

}  // namespace frontend
