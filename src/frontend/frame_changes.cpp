// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace frontend {
namespace {

// Finds the rows to redraw by comparing each image with a kept copy of the last accepted one. Take
// either stores the whole image anew or goes row by row, and KeepRow refreshes the copy together
// with the set of palette entries the row uses. That set lets a palette change be matched to rows
// without scanning their pixels again.
size_t RowBytes(const vpc::ScreenImage& image) {
  return size_t(image.width) * (image.indexed ? 1 : 3);
}

}  // namespace

void FrameChanges::KeepRow(const vpc::ScreenImage& image, int y) {
  const size_t bytes = RowBytes(image);
  const uint8_t* row = image.pixels.data() + size_t(y) * bytes;
  std::memcpy(pixels_.data() + size_t(y) * bytes, row, bytes);
  if (!image.indexed) return;
  std::bitset<256>& used = used_[size_t(y)];
  used.reset();
  for (size_t x = 0; x < bytes; ++x)
    used.set(row[x]);
}

const std::vector<bool>& FrameChanges::Take(const vpc::ScreenImage& image, bool whole) {
  const size_t row_bytes = RowBytes(image);
  const int height = std::max(image.height, 0);
  const bool same_mode = !pixels_.empty() && image.width == width_ && image.height == height_ &&
                         image.indexed == indexed_;
  // An image with too few bytes reports no change and leaves the kept frame and palette alone, so
  // the next full image is compared with the last good one.
  if (image.pixels.size() < row_bytes * size_t(height)) {
    changed_.assign(size_t(height), false);
    any_ = pixels_changed_ = false;
    return changed_;
  }
  if (whole || !same_mode) {
    width_ = image.width;
    height_ = image.height;
    indexed_ = image.indexed;
    pixels_.resize(row_bytes * size_t(height));
    used_.assign(image.indexed ? size_t(height) : 0, {});
    for (int y = 0; y < height; ++y)
      KeepRow(image, y);
    palette_ = image.palette;
    changed_.assign(size_t(height), true);
    any_ = pixels_changed_ = height > 0;
    return changed_;
  }
  std::bitset<256> recoloured;
  if (indexed_) {
    for (size_t i = 0; i < 256; ++i) {
      if (std::memcmp(&image.palette[i * 3], &palette_[i * 3], 3) != 0) recoloured.set(i);
    }
    palette_ = image.palette;
  }
  pixels_changed_ = false;
  any_ = false;
  for (int y = 0; y < height; ++y) {
    const size_t at = size_t(y) * row_bytes;
    bool changed = std::memcmp(image.pixels.data() + at, pixels_.data() + at, row_bytes) != 0;
    if (changed) {
      // Only differing rows need storing; an equal row's set of used entries still holds.
      KeepRow(image, y);
      pixels_changed_ = true;
    } else if (indexed_) {
      // If only entry 5 was recoloured, a row using 5 and 7 changes, while a row using just 7 does
      // not.
      changed = (used_[size_t(y)] & recoloured).any();
    }
    changed_[size_t(y)] = changed;
    any_ = any_ || changed;
  }
  return changed_;
}

}  // namespace frontend
