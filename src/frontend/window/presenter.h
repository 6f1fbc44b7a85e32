// SPDX-License-Identifier: GPL-2.0-or-later
// Where and how large the window draws the emulated screen: the shape a
// monitor of the time gave each mode, the letterbox inside the window's
// drawable area, the size the window opens at, and the whole-number
// pre-scale that keeps pixels sharp when the last step is a smooth one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frontend/window_options.h"

namespace frontend {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// The size a mode is shown at before any scaling: 4:3 with the mode's
// width (320x200 -> 320x240, 640x400 -> 640x480) or, without aspect
// correction, the mode's own size.
Size ShownSize(Size mode, const ScalingOptions& options);

// The largest rectangle of the shown shape that fits the drawable area,
// centred (letterboxed); with integer scaling the largest whole multiple of
// the shown size that fits, or the shown size itself if none does.
Rect PlaceScreen(Size mode, Size drawable, const ScalingOptions& options);

// The window's opening size: `scale` times the shown size of 320x200, made
// smaller, one step at a time, while it does not fit `usable` (when known:
// width and height above 0).
Size OpeningWindowSize(int scale, const ScalingOptions& options, Size usable);

// The whole-number factors (across, down) by which the mode's pixels are
// first repeated (nearest neighbour) so that the final smooth scale to
// `target` only shrinks, by less than one source pixel: in each direction
// the smallest factor whose result covers the target, at least 1, and at
// most what keeps the intermediate picture within `max_texture` (when
// known). A factor that matches the target exactly leaves that direction
// untouched by the smooth step.
Size PreScaleFactors(Size mode, Size target, Size max_texture);

// One target pixel along one direction of a sharp scale: source pixel
// `first`, blended with its neighbour `second` by `weight` 256ths.
struct ScaleStep {
  int first = 0;
  int second = 0;
  uint32_t weight = 0;
  bool operator==(const ScaleStep&) const = default;
};

// The steps of a sharp scale of `source` pixels to `target` pixels: the
// picture repeated `factor` times (nearest neighbour), then scaled linearly
// to the target, sampling at pixel centres; only the target pixels that
// straddle two source pixels blend them.
std::vector<ScaleStep> SharpScaleSteps(int source, int target, int factor);

// A picture of 32-bit pixels with one byte per channel (any channel order).
struct PixelView {
  uint32_t* pixels = nullptr;
  Size size;
  int pitch = 0;  // pixels from one row to the next
};

// The steps across and down of a sharp scale of a mode into a placed size
// (SharpScaleSteps by the factors of PreScaleFactors), made anew only when
// either changes: the window draws a frame at every tick.
class SharpSteps {
 public:
  void Fit(Size mode, Size placed);
  const std::vector<ScaleStep>& across() const { return across_; }
  const std::vector<ScaleStep>& down() const { return down_; }

 private:
  Size mode_;
  Size placed_;
  std::vector<ScaleStep> across_;
  std::vector<ScaleStep> down_;
};

// Draws `source` (mode.width x mode.height, rows packed) sharply scaled into
// `placed` of `target`, the rest of `target` in `border`, the way the
// pre-scale and the smooth shrink after it show it (PreScaleFactors).
// `placed` lies within `target`; `steps` keeps the scale's steps. Given `changed_rows` (one a
// source row), `target` shows the source as it was before (same mode, same placing) and only the
// target rows that depend on changed source rows are drawn. Returns the band of target rows drawn.
struct RowBand {
  int first = 0;
  int count = 0;
  bool operator==(const RowBand&) const = default;
};
RowBand DrawSharp(std::span<const uint32_t> source, Size mode, PixelView target, Rect placed,
                  uint32_t border, SharpSteps& steps, const std::vector<bool>& changed_rows = {});

}  // namespace frontend
