// Where and how large the window draws the emulated screen: the shape a
// monitor of the time gave each mode, the letterbox inside the window's
// drawable area, the size the window opens at, and the whole-number
// pre-scale that keeps pixels sharp when the last step is a smooth one.
#pragma once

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

struct ScalingOptions {
  // Show every mode across a 4:3 face, as the monitors of the time did
  // (320x200 with pixels 1.2 times as tall as wide); off: square pixels.
  bool aspect = true;
  // Only whole multiples of the shown size.
  bool integer_scaling = false;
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

}  // namespace frontend
