// SPDX-License-Identifier: GPL-2.0-or-later
// The storage of a TGA picture (a glyph, a sprite): one block of
// height x width bytes, so that a picture costs one allocation of the pixels
// it holds, whatever its shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// An image as rows of bytes; rows[y][x], row 0 at the top.
class tbarr {
 public:
  tbarr() = default;
  tbarr(uint16_t height, uint16_t width)
      : height_(height), width_(width), pixels_(size_t{height} * width) {}

  // The number of rows; a picture with rows of no pixels is not empty.
  size_t size() const { return height_; }
  bool empty() const { return height_ == 0; }
  uint16_t width() const { return width_; }

  std::span<uint8_t> operator[](size_t y) { return {pixels_.data() + y * width_, width_}; }
  std::span<const uint8_t> operator[](size_t y) const {
    return {pixels_.data() + y * width_, width_};
  }

  // Every row, one after another, top row first.
  std::span<uint8_t> pixels() { return pixels_; }

  bool operator==(const tbarr&) const = default;

 private:
  uint16_t height_ = 0;
  uint16_t width_ = 0;
  std::vector<uint8_t> pixels_;
};

// Gives `rows` the shape height x width: cells in both shapes keep their
// values, new cells are zero, the rest is released.
void ReshapeRows(tbarr& rows, uint16_t height, uint16_t width);
