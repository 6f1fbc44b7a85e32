// An animated GIF, built frame by frame in memory and written as one file:
// each frame with its own palette as a local colour table (so that a palette
// change shows exactly) and its delay in centiseconds, looping for ever. A
// frame after the first holds only the rectangle around the pixels whose
// colour changed; the rest of the picture stays as the frames before drew it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen_capture.h"

struct GifFileType;

namespace frontend {

class GifWriter {
 public:
  // The logical screen takes the size of the first frame; a later frame of
  // another size is placed at the top left and cut to it.
  GifWriter();
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  GifWriter(GifWriter&&) noexcept;
  GifWriter& operator=(GifWriter&&) noexcept;

  // False with `error` set when the frame cannot be encoded (a text screen
  // of more than 256 colours, which no text screen has).
  bool Add(const vpc::ScreenImage& image, uint16_t delay_centiseconds, std::string& error);
  // Ends the stream and writes it to `file`; false with `error` set.
  bool Write(const std::filesystem::path& file, std::string& error);
  int frames() const { return frames_; }

 private:
  struct Closer {
    void operator()(GifFileType* gif) const;
  };
  bool Start(const vpc::ScreenImage& first, std::string& error);

  // Apart, so that the encoder's pointer to it survives a move.
  std::unique_ptr<std::string> bytes_ = std::make_unique<std::string>();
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
