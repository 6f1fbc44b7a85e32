// SPDX-License-Identifier: GPL-2.0-or-later
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mkdemo {
namespace {

// The DAC has 6 bits per component, so colours are told apart at that
// precision only.
constexpr int kLevels = 64;
// Green counts most for the eye, blue least.
constexpr float kWeightR = 3, kWeightG = 4, kWeightB = 2;
// Less than full error diffusion keeps smooth skies from sparkling.
constexpr float kDiffusion = 0.8f;

struct Level {
  int r, g, b;
};

Level ToLevel(Colour c) {
  const auto one = [](float v) { return std::clamp(int(std::lround(v * (kLevels - 1))), 0, 63); };
  return {one(c.r), one(c.g), one(c.b)};
}

// One distinct colour of the canvas and the number of pixels that have it.
struct Entry {
  Level level;
  uint32_t count;
};

// One box of the median cut: a run of entries.
struct Box {
  // Half-open, [begin, end). Together the boxes cover all entries without overlap.
  size_t begin, end;
};

float ChannelOf(const Level& l, int axis) {
  return float(axis == 0 ? l.r : axis == 1 ? l.g : l.b);
}

// The box's weighted error around its mean, and the axis it spreads most along.
float Spread(const std::vector<Entry>& entries, const Box& box, int& axis) {
  // Sums of values and of squares give the squared error without a second pass. Two single pixels
  // with red 10 and 14 give 296 - 24 * 24 / 2 = 8, times the red weight 3 is 24. The box must not
  // be empty, as n divides.
  double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0}, n = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    for (int a = 0; a < 3; ++a) {
      const double v = ChannelOf(entries[i].level, a);
      sum[a] += v * entries[i].count;
      sq[a] += v * v * entries[i].count;
    }
    n += entries[i].count;
  }
  const double weight[3] = {kWeightR, kWeightG, kWeightB};
  double total = 0, best = -1;
  for (int a = 0; a < 3; ++a) {
    const double var = (sq[a] - sum[a] * sum[a] / n) * weight[a];
    total += var;
    if (var > best) best = var, axis = a;
  }
  return float(total);
}

// The palette holds widened 8-bit values; the shift brings them back to the 0 to 63 scale of r, g
// and b.
float Distance(const Rgb& p, float r, float g, float b) {
  const float dr = float(p.r >> 2) - r, dg = float(p.g >> 2) - g, db = float(p.b >> 2) - b;
  return kWeightR * dr * dr + kWeightG * dg * dg + kWeightB * db * db;
}

// On a tie the lowest entry wins. The result is an index into the whole palette, not an offset
// from `first`.
uint8_t NearestLevel(const Palette& palette, int first, int count, float r, float g, float b) {
  int best = first;
  float best_d = std::numeric_limits<float>::max();
  for (int i = first; i < first + count; ++i) {
    const float d = Distance(palette[size_t(i)], r, g, b);
    if (d < best_d) best_d = d, best = i;
  }
  return uint8_t(best);
}

}  // namespace

// t is not clamped: outside 0 to 1 the result runs on past a or b, so callers that need a limit
// clamp t themselves.
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}
Colour Add(Colour a, Colour b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}

void Canvas::Blend(int x, int y, Colour c, float alpha) {
  // Has to come first, because at() does not check its coordinates.
  if (!Inside(x, y)) return;
  at(x, y) = Mix(at(x, y), c, std::clamp(alpha, 0.0f, 1.0f));
}

uint8_t Nearest(const Palette& palette, int first, int count, Colour c) {
  const Level l = ToLevel(c);
  return NearestLevel(palette, first, count, float(l.r), float(l.g), float(l.b));
}

// Counts the canvas's colours, cuts them into at most `count` boxes, stores each box's mean in the
// palette, then dithers the pixels to those means. Palette entries outside the range are left
// alone.
IndexedImage Quantize(const Canvas& canvas, int first, int count, Palette& palette) {
  if (first < 0 || count < 1 || first + count > 256) throw std::runtime_error("bad palette range");

  std::vector<uint32_t> histogram(kLevels * kLevels * kLevels, 0);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Level l = ToLevel(canvas.at(x, y));
      ++histogram[size_t((l.r * kLevels + l.g) * kLevels + l.b)];
    }
  }
  std::vector<Entry> entries;
  for (size_t key = 0; key < histogram.size(); ++key) {
    if (histogram[key] == 0) continue;
    // Undoes the histogram's key: 4161 = 4096 + 64 + 1 becomes the level (1, 1, 1).
    entries.push_back(
        {{int(key / (kLevels * kLevels)), int(key / kLevels % kLevels), int(key % kLevels)},
         histogram[key]});
  }

  // Median cut: split the box with the largest error at its weighted median
  // along its widest axis until there are enough boxes or nothing to split.
  std::vector<Box> boxes = {{0, entries.size()}};
  while (boxes.size() < size_t(count)) {
    size_t pick = boxes.size();
    int pick_axis = 0;
    float pick_spread = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      int axis = 0;
      const float s = Spread(entries, boxes[i], axis);
      if (s > pick_spread) pick_spread = s, pick = i, pick_axis = axis;
    }
    // No box with two or more colours is left, so the canvas has fewer colours than `count` and
    // each already has its own box.
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    const auto begin = entries.begin() + ptrdiff_t(box.begin);
    const auto end = entries.begin() + ptrdiff_t(box.end);
    // Sorts this box's run alone, so the index ranges of the other boxes stay valid.
    std::sort(begin, end, [pick_axis](const Entry& a, const Entry& b) {
      return ChannelOf(a.level, pick_axis) < ChannelOf(b.level, pick_axis);
    });
    uint64_t total = 0;
    for (auto it = begin; it != end; ++it)
      total += it->count;
    uint64_t running = 0;
    size_t split = box.begin + 1;
    // Stopping before the last entry leaves at least one entry on both sides. Counts 5, 1, 1, 1
    // split after the first; 1, 1, 1, 5 never reach half in the loop and split before the last.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      running += entries[i].count;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    const Box rest = {split, box.end};
    // The box is shortened before the push_back, which may move the vector's storage and leave the
    // reference `box` dangling.
    box.end = split;
    boxes.push_back(rest);
  }

  const int used = int(boxes.size());
  for (int i = 0; i < count; ++i) {
    if (i >= used) {
      // Spare entries get a defined colour, but the search below covers `used` entries only, so no
      // pixel refers to them.
      palette[size_t(first + i)] = palette[size_t(first)];
      continue;
    }
    double sum[3] = {0, 0, 0}, n = 0;
    for (size_t e = boxes[size_t(i)].begin; e < boxes[size_t(i)].end; ++e) {
      for (int a = 0; a < 3; ++a)
        sum[a] += ChannelOf(entries[e].level, a) * entries[e].count;
      n += entries[e].count;
    }
    const auto level = [&](int a) { return std::clamp(int(std::lround(sum[a] / n)), 0, 63); };
    palette[size_t(first + i)] = {Widen6(level(0)), Widen6(level(1)), Widen6(level(2))};
  }

  // Floyd-Steinberg in 6-bit units, serpentine so that errors do not streak.
  IndexedImage out(canvas.width(), canvas.height());
  const int w = canvas.width();
  // Two rows of errors, the current and the next, with a spare cell at both ends so that the
  // spreading needs no test at x = -1 and x = w.
  std::vector<float> err(size_t(w + 2) * 3 * 2, 0.0f);
  auto row_err = [&](int row, int x, int a) -> float& {
    return err[(size_t(row & 1) * size_t(w + 2) + size_t(x + 1)) * 3 + size_t(a)];
  };
  for (int y = 0; y < canvas.height(); ++y) {
    // The next row's cells still hold the errors of the row before this one, as rows share storage
    // by parity. They must be cleared before this row adds to them.
    for (int x = -1; x <= w; ++x)
      for (int a = 0; a < 3; ++a)
        row_err(y + 1, x, a) = 0;
    const bool forward = y % 2 == 0;
    for (int i = 0; i < w; ++i) {
      const int x = forward ? i : w - 1 - i;
      const int step = forward ? 1 : -1;
      const Colour c = canvas.at(x, y);
      float want[3] = {std::clamp(c.r, 0.0f, 1.0f) * 63 + row_err(y, x, 0),
                       std::clamp(c.g, 0.0f, 1.0f) * 63 + row_err(y, x, 1),
                       std::clamp(c.b, 0.0f, 1.0f) * 63 + row_err(y, x, 2)};
      // Without this limit, error that no palette entry can make up for would pile up along bright
      // or dark areas.
      for (float& v : want)
        v = std::clamp(v, 0.0f, 63.0f);
      const uint8_t index = NearestLevel(palette, first, used, want[0], want[1], want[2]);
      out.at(x, y) = index;
      const Rgb& got = palette[index];
      const float have[3] = {float(got.r >> 2), float(got.g >> 2), float(got.b >> 2)};
      for (int a = 0; a < 3; ++a) {
        // An error of 1 passes on 0.8 in all: 0.35 to the next pixel in the direction of travel,
        // and 0.15, 0.25 and 0.05 to the row below.
        const float e = (want[a] - have[a]) * kDiffusion;
        row_err(y, x + step, a) += e * 7 / 16;
        row_err(y + 1, x - step, a) += e * 3 / 16;
        row_err(y + 1, x, a) += e * 5 / 16;
        row_err(y + 1, x + step, a) += e * 1 / 16;
      }
    }
  }
  return out;
}

}  // namespace mkdemo
