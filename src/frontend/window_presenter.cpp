/*
 * Works out window and picture sizes in integer arithmetic and keeps no state between calls.
 * ShownSize fixes the shape; PlaceScreen centres it in the drawable area, and OpeningWindowSize
 * applies it to the opening mode. PreScaleFactors works from the mode itself and a given target. A
 * size with a zero or negative side counts as unknown.
 */
#include "frontend/window_presenter.h"

#include <algorithm>
#include <cstdint>

namespace frontend {
namespace {

constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr Size kOpeningMode{320, 200};

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

bool Known(Size size) {
  return size.width > 0 && size.height > 0;
}

}  // namespace

Size ShownSize(Size mode, const ScalingOptions& options) {
  if (!options.aspect) return mode;
  return {mode.width, mode.width * kAspectHeight / kAspectWidth};
}

Rect PlaceScreen(Size mode, Size drawable, const ScalingOptions& options) {
  const Size shown = ShownSize(mode, options);
  // The shown size is tested, not the mode: with aspect on, a width of 1 gives height 1 * 3 / 4 =
  // 0, which would be a divisor below.
  if (!Known(shown) || !Known(drawable)) return {};
  Size placed;
  if (options.integer_scaling) {
    const int factor =
        std::max(1, std::min(drawable.width / shown.width, drawable.height / shown.height));
    placed = {shown.width * factor, shown.height * factor};
  } else if (int64_t{drawable.width} * shown.height <= int64_t{drawable.height} * shown.width) {
    // The width limits: bars above and below.
    placed = {drawable.width,
              static_cast<int>(int64_t{drawable.width} * shown.height / shown.width)};
  } else {
    // The height limits: 320x240 shown in 1920x1080 becomes 1440x1080, at x = (1920 - 1440) / 2 =
    // 240.
    placed = {static_cast<int>(int64_t{drawable.height} * shown.width / shown.height),
              drawable.height};
  }
  return {(drawable.width - placed.width) / 2, (drawable.height - placed.height) / 2, placed.width,
          placed.height};
}

Size OpeningWindowSize(int scale, const ScalingOptions& options, Size usable) {
  const Size shown = ShownSize(kOpeningMode, options);
  int factor = std::max(1, scale);
  while (factor > 1 && Known(usable) &&
         (shown.width * factor > usable.width || shown.height * factor > usable.height)) {
    --factor;
  }
  return {shown.width * factor, shown.height * factor};
}

Size PreScaleFactors(Size mode, Size target, Size max_texture) {
  if (!Known(mode) || !Known(target)) return {1, 1};
  Size factors{std::max(1, CeilDiv(target.width, mode.width)),
               std::max(1, CeilDiv(target.height, mode.height))};
  if (Known(max_texture)) {
    // Width 320 for target 1440 needs factor 5 (1600); a texture limit of 1024 lowers it to 3. A
    // limit below the mode's width divides to 0 and is raised to 1.
    factors.width = std::clamp(max_texture.width / mode.width, 1, factors.width);
    factors.height = std::clamp(max_texture.height / mode.height, 1, factors.height);
  }
  return factors;
}

}  // namespace frontend
