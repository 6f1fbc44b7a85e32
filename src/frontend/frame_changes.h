// SPDX-License-Identifier: GPL-2.0-or-later
// Which rows of the card's picture differ from those of the frame the window
// last presented: in a 256-colour mode a row changes when its pixels do or
// when the palette changes an entry that the row uses, so that the highlight
// pulse's palette steps redraw the rows that show it and nothing else.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/capture/screen_capture.h"

namespace frontend {

class FrameChanges {
 public:
  // The rows of `image` that differ from the frame taken before it (every
  // row when `whole`, for the first frame, and when the mode changed); the
  // image becomes the frame to compare the next one with.
  const std::vector<bool>& Take(const vpc::ScreenImage& image, bool whole);
  // The last Take found a row that changed.
  bool any() const { return any_; }
  // The last Take found a row whose pixels changed (every row, when whole).
  bool pixels_changed() const { return pixels_changed_; }

 private:
  void KeepRow(const vpc::ScreenImage& image, int y);

  int width_ = 0;
  int height_ = 0;
  bool indexed_ = false;
  std::vector<uint8_t> pixels_;
  std::array<uint8_t, 768> palette_{};
  // The palette entries each row uses (indexed modes only).
  std::vector<std::bitset<256>> used_;
  std::vector<bool> changed_;
  bool any_ = false;
  bool pixels_changed_ = false;
};

}  // namespace frontend
