// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/presenter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace frontend {
namespace {

// Works out where a mode's picture goes in the drawable area and scales it there on the CPU.
// PlaceScreen fits the shape from ShownSize into that area; DrawSharp takes the resulting
// rectangle and fills the target's pixels. Between them sit PreScaleFactors and SharpScaleSteps,
// which turn a pair of sizes into one blend step per target pixel. SharpSteps, owned by the
// caller, carries those steps from one draw to the next; the free functions keep no state of their
// own.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr Size kOpeningMode{320, 200};

// Rounds up for positive values: 1440 over 320 gives 5, while an exact 1600 over 320 also stays 5.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

bool Known(Size size) {
  return size.width > 0 && size.height > 0;
}

constexpr uint32_t kWeightOne = 256;

// Each byte of `a` moved `weight` 256ths of the way to that of `b`.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  // Two bytes are blended per multiplication, each in a 16-bit lane. The weights add up to 256, so
  // a lane reaches at most 255 * 256 = 65280 and cannot carry into its neighbour. The odd bytes
  // are not shifted back, as their products already end in the right place.
  const uint32_t keep = kWeightOne - weight;
  const uint32_t even = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
  const uint32_t odd = ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight;
  return (even & 0x00FF00FFu) | (odd & 0xFF00FF00u);
}

void ScaleRow(const uint32_t* source, std::span<const ScaleStep> steps, uint32_t* out) {
  for (const ScaleStep& step : steps) {
    *out++ = step.weight == 0 ? source[step.first]
                              : Blend(source[step.first], source[step.second], step.weight);
  }
}

}  // namespace

Size ShownSize(Size mode, const ScalingOptions& options) {
  if (!options.aspect) return mode;
  return {mode.width, mode.width * kAspectHeight / kAspectWidth};
}

Rect PlaceScreen(Size mode, Size drawable, const ScalingOptions& options) {
  const Size shown = ShownSize(mode, options);
  if (!Known(shown) || !Known(drawable)) return {};
  Size placed;
  if (options.integer_scaling) {
    // A 320x240 shape in 1920x1080 allows 6 across and 4 down, so the factor is 4 and the picture
    // 1280x960.
    const int factor =
        std::max(1, std::min(drawable.width / shown.width, drawable.height / shown.height));
    placed = {shown.width * factor, shown.height * factor};
  } else if (int64_t{drawable.width} * shown.height <= int64_t{drawable.height} * shown.width) {
    // The width limits: bars above and below.
    placed = {drawable.width,
              static_cast<int>(int64_t{drawable.width} * shown.height / shown.width)};
  } else {
    // The height limits: 320x240 in 1920x1080 becomes 1440x1080, with bars of 240 left and right.
    // The products are 64-bit so that large sizes do not overflow.
    placed = {static_cast<int>(int64_t{drawable.height} * shown.width / shown.height),
              drawable.height};
  }
  return {(drawable.width - placed.width) / 2, (drawable.height - placed.height) / 2, placed.width,
          placed.height};
}

Size OpeningWindowSize(int scale, const ScalingOptions& options, Size usable) {
  const Size shown = ShownSize(kOpeningMode, options);
  int factor = std::max(1, scale);
  // With 320x240 shown and 1920x900 usable, scale 4 needs 960 rows and drops to 3. Factor 1 is
  // kept even if it does not fit.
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
    // A texture limit below the mode's own size divides to 0, which the clamp raises to 1.
    factors.width = std::clamp(max_texture.width / mode.width, 1, factors.width);
    factors.height = std::clamp(max_texture.height / mode.height, 1, factors.height);
  }
  return factors;
}

std::vector<ScaleStep> SharpScaleSteps(int source, int target, int factor) {
  std::vector<ScaleStep> steps;
  if (source <= 0 || target <= 0) return steps;
  factor = std::max(1, factor);
  const int64_t enlarged = int64_t{source} * factor;
  steps.reserve(size_t(target));
  for (int i = 0; i < target; ++i) {
    // The target pixel's centre on the enlarged picture, in 256ths, from the
    // first enlarged pixel's centre.
    const int64_t at = std::max<int64_t>(
        0, ((2 * int64_t{i} + 1) * enlarged * kWeightOne) / (2 * int64_t{target}) - kWeightOne / 2);
    // Example: 2 source pixels to 3 with factor 2 sample at 42, 384 and 725, giving source 0, an
    // even blend of 0 and 1 (weight 128), and source 1. The limit on the neighbour keeps the last
    // sample inside the picture.
    const int64_t pixel = std::min(at / kWeightOne, enlarged - 1);
    const int64_t next = std::min(pixel + 1, enlarged - 1);
    ScaleStep step{int(pixel / factor), int(next / factor), uint32_t(at % kWeightOne)};
    // Both enlarged pixels repeat the same source pixel, so weight 0 lets the drawing copy it
    // instead of blending.
    if (step.first == step.second) step.weight = 0;
    if (step.weight == 0) step.second = step.first;
    steps.push_back(step);
  }
  return steps;
}

void SharpSteps::Fit(Size mode, Size placed) {
  if (mode == mode_ && placed == placed_ && !across_.empty()) return;
  // The empty maximum means no texture limit, since the enlarged picture is never actually built
  // here.
  const Size factors = PreScaleFactors(mode, placed, {});
  across_ = SharpScaleSteps(mode.width, placed.width, factors.width);
  down_ = SharpScaleSteps(mode.height, placed.height, factors.height);
  mode_ = mode;
  placed_ = placed;
}

RowBand DrawSharp(std::span<const uint32_t> source, Size mode, PixelView target, Rect placed,
                  uint32_t border, SharpSteps& steps, const std::vector<bool>& changed_rows) {
  const size_t area = size_t(std::max(mode.width, 0)) * size_t(std::max(mode.height, 0));
  if (!Known(mode) || source.size() < area) return {};
  const auto row = [&](int y) { return target.pixels + ptrdiff_t{y} * target.pitch; };
  // A list of any other length, such as the default empty one, asks for a full redraw including
  // the border.
  const bool whole = changed_rows.size() != size_t(mode.height);
  if (whole) {
    for (int y = 0; y < target.size.height; ++y) {
      if (y >= placed.y && y < placed.y + placed.height) {
        std::fill_n(row(y), placed.x, border);
        std::fill(row(y) + placed.x + placed.width, row(y) + target.size.width, border);
      } else {
        std::fill_n(row(y), target.size.width, border);
      }
    }
  }
  if (placed.width <= 0 || placed.height <= 0) {
    return whole ? RowBand{0, target.size.height} : RowBand{};
  }
  // Testing `whole` first keeps a list of the wrong length from being indexed.
  const auto changed = [&](int source_row) { return whole || changed_rows[size_t(source_row)]; };
  steps.Fit(mode, {placed.width, placed.height});
  const std::vector<ScaleStep>& across = steps.across();
  const std::vector<ScaleStep>& down = steps.down();
  // Each source row is scaled across once, into one of two rows kept while
  // the target rows go down; a target row copies or blends them.
  struct ScaledRow {
    int source = -1;
    std::vector<uint32_t> pixels;
  };
  std::array<ScaledRow, 2> kept;
  for (ScaledRow& scaled : kept)
    scaled.pixels.resize(size_t(placed.width));
  const auto scaled_row = [&](int source_row) -> const uint32_t* {
    for (ScaledRow& scaled : kept) {
      if (scaled.source == source_row) return scaled.pixels.data();
    }
    // Rows are wanted in order: the one kept from further up goes.
    ScaledRow& reused = kept[0].source < kept[1].source ? kept[0] : kept[1];
    ScaleRow(&source[size_t(source_row) * size_t(mode.width)], across, reused.pixels.data());
    reused.source = source_row;
    return reused.pixels.data();
  };
  int first_drawn = -1;
  int last_drawn = -1;
  for (int y = 0; y < placed.height; ++y) {
    const ScaleStep& step = down[size_t(y)];
    // A blended row depends on two source rows, so a change in either one redraws it.
    if (!changed(step.first) && !changed(step.second)) continue;
    if (first_drawn < 0) first_drawn = y;
    last_drawn = y;
    uint32_t* out = row(placed.y + y) + placed.x;
    const uint32_t* first = scaled_row(step.first);
    if (step.weight == 0) {
      std::memcpy(out, first, size_t(placed.width) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* second = scaled_row(step.second);
    for (int x = 0; x < placed.width; ++x)
      out[x] = Blend(first[x], second[x], step.weight);
  }
  if (whole) return {0, target.size.height};
  if (first_drawn < 0) return {};
  // The band runs from the first to the last row drawn and may include untouched rows between
  // them, which still hold their earlier pixels.
  return {placed.y + first_drawn, last_drawn - first_drawn + 1};
}

}  // namespace frontend
