// SPDX-License-Identifier: GPL-2.0-or-later
// A true-colour drawing surface for the procedural pictures, and its
// reduction to the few palette entries a picture may use.
#pragma once

#include <vector>

#include "image.h"

namespace mkdemo {

// Components from 0 to 1.
struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
};

Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);
Colour Add(Colour a, Colour b);

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), px_(size_t(width) * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  Colour& at(int x, int y) { return px_[size_t(y) * size_t(width_) + size_t(x)]; }
  const Colour& at(int x, int y) const { return px_[size_t(y) * size_t(width_) + size_t(x)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Lays `c` over the pixel with opacity `alpha`; outside pixels are ignored.
  void Blend(int x, int y, Colour c, float alpha);

 private:
  int width_;
  int height_;
  std::vector<Colour> px_;
};

// Reduces the canvas to at most `count` colours, stored in the palette from
// entry `first` on (as 6-bit DAC values, widened), with error diffusion.
// Every pixel of the result lies in [first, first + count).
IndexedImage Quantize(const Canvas& canvas, int first, int count, Palette& palette);

// The palette entry nearest to `c` among [first, first + count).
uint8_t Nearest(const Palette& palette, int first, int count, Colour c);

}  // namespace mkdemo
