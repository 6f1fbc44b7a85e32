// SPDX-License-Identifier: GPL-2.0-or-later
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "canvas.h"

namespace mkdemo {
namespace {

// The launcher's ramps: 208 black to red, 224 black to yellow, 240 black to
// white, 16 entries each, in 6-bit DAC units.
constexpr int kRedRamp = 208;
constexpr int kYellowRamp = 224;
constexpr int kWhiteRamp = 240;
constexpr int kRampLength = 16;

// Has to run after Quantize, because it overwrites entries 208 to 255 whatever they held. The
// three ramps lie end to end, 16 entries each, up to the last entry.
void PutRamps(Palette& p) {
  for (int i = 0; i < kRampLength; ++i) {
    // The integer division gives 0 at i = 0, 33 at i = 8 and the full 63 at i = 15.
    const uint8_t v = Widen6(i * 63 / (kRampLength - 1));
    p[size_t(kRedRamp + i)] = {v, 0, 0};
    p[size_t(kYellowRamp + i)] = {v, v, 0};
    p[size_t(kWhiteRamp + i)] = {v, v, v};
  }
}

// The edges may be given in falling order: with e0 = 22 and e1 = 20.5, x = 22 gives 0, 21.25 gives
// 0.5 and 20.5 gives 1. The suns use this to soften their rims. Equal edges would divide by zero.
float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A repeatable pseudo-random value in [0, 1) for a pixel.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the largest quotient, 16777215 / 16777216, stays below 1.
  return float(h & 0xFFFFFF) / float(0x1000000);
}

Colour Rgb8(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

// A gradient through several stops at positions 0..1.
struct Stop {
  float at;
  Colour colour;
};
// Needs at least one stop, in rising order. A t before the first stop or past the last takes that
// stop's colour; between two, the colours mix by distance: stops at 0 and 0.45 mix half and half
// at t = 0.225.
Colour Gradient(std::initializer_list<Stop> stops, float t) {
  const Stop* prev = stops.begin();
  for (const Stop& s : stops) {
    if (t <= s.at) {
      if (&s == prev) return s.colour;
      return Mix(prev->colour, s.colour, (t - prev->at) / (s.at - prev->at));
    }
    prev = &s;
  }
  return prev->colour;
}

// The console font's bitmap sampled between its pixels, so that a glyph
// scaled up gets rounded edges instead of steps.
float GlyphCoverage(const vpc::PsfFont& font, const uint8_t* glyph, float u, float v) {
  // Positions outside the glyph count as blank, so the samples around its border fade out instead
  // of reading past the bitmap.
  const auto pixel = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= font.width() || y >= font.height()) return 0.0f;
    return font.Pixel(glyph, x, y) ? 1.0f : 0.0f;
  };
  // A plain cast would round towards zero: u = -0.25 must give column -1 with fx = 0.75, not
  // column 0 with a negative weight.
  const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
  const float fx = u - float(x0), fy = v - float(y0);
  const float top = pixel(x0, y0) * (1 - fx) + pixel(x0 + 1, y0) * fx;
  const float bottom = pixel(x0, y0 + 1) * (1 - fx) + pixel(x0 + 1, y0 + 1) * fx;
  // Steepens the blurred edge: a coverage of 0.3 or less vanishes, 0.7 or more is solid, and 0.5
  // stays 0.5.
  return Smoothstep(0.3f, 0.7f, top * (1 - fy) + bottom * fy);
}

float TextWidth(const vpc::PsfFont& font, const std::u32string& text, float scale) {
  return float(text.size()) * float(font.width()) * scale;
}

// Draws `text` scaled with its top-left corner at (x, y), filled from `top`
// to `bottom` colour over the glyph height, with a soft dark shadow.
void DrawText(Canvas& c, const vpc::PsfFont& font, const std::u32string& text, float x, float y,
              float scale, Colour top, Colour bottom) {
  const float shadow = std::max(1.0f, scale * 0.6f);
  // The shadow of the whole text goes down first; drawn letter by letter, it would darken the
  // letter before it.
  for (int pass = 0; pass < 2; ++pass) {
    const float ox = pass == 0 ? shadow : 0, oy = pass == 0 ? shadow : 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t* glyph = font.Glyph(text[i]);
      // The position comes from i, so a character without a glyph leaves a blank cell and the rest
      // keep their places, as TextWidth assumes.
      if (glyph == nullptr) continue;
      const float gx = x + float(i) * float(font.width()) * scale + ox, gy = y + oy;
      const int x0 = int(gx) - 1, x1 = int(gx + float(font.width()) * scale) + 1;
      const int y0 = int(gy) - 1, y1 = int(gy + float(font.height()) * scale) + 1;
      for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
          // Maps the pixel's centre back into the glyph, where whole numbers are the centres of
          // font pixels. At scale 5 with gx = 0, px = 2 gives u = 0 and px = 7 gives u = 1.
          const float u = (float(px) + 0.5f - gx) / scale - 0.5f;
          const float v = (float(py) + 0.5f - gy) / scale - 0.5f;
          const float a = GlyphCoverage(font, glyph, u, v);
          if (a <= 0) continue;
          const float t = std::clamp(v / float(font.height()), 0.0f, 1.0f);
          if (pass == 0) {
            c.Blend(px, py, {0, 0, 0}, a * 0.7f);
          } else {
            c.Blend(px, py, Mix(top, bottom, t), a);
          }
        }
      }
    }
  }
}

// Text wider than the canvas gets a negative x and loses both ends, as Blend drops pixels outside.
void DrawCentred(Canvas& c, const vpc::PsfFont& font, const std::u32string& text, float y,
                 float scale, Colour top, Colour bottom) {
  DrawText(c, font, text, (float(c.width()) - TextWidth(font, text, scale)) / 2, y, scale, top,
           bottom);
}

// The order matters: Quantize writes entries from `first` on, then black and the ramps are set
// around them. With ramps, `first + count` must not pass 208, or pixels would change colour; the
// callers end at 127 and 207.
Picture Reduce(const Canvas& canvas, int first, int count, bool ramps) {
  Picture p;
  p.image = Quantize(canvas, first, count, p.palette);
  p.palette[0] = {0, 0, 0};
  if (ramps) PutRamps(p.palette);
  return p;
}

// Mountain ridges as sums of sines: the row where the ridge starts at x.
float Ridge(float x, float base, float a1, float f1, float a2, float f2, float a3, float f3) {
  // Rows grow downwards, so a smaller result is a higher peak. The amplitudes bound the ridge: the
  // far one, 100 with 9 + 6 + 2.5, stays between rows 82.5 and 117.5.
  return base + a1 * std::sin(x * f1 + 1.3f) + a2 * std::sin(x * f2 + 0.4f) +
         a3 * std::sin(x * f3 + 2.1f);
}

}  // namespace

Picture MenuBackground() {
  constexpr int kHorizon = 128;
  constexpr float kSunX = 276, kSunY = 112, kSunR = 22;
  const Colour sky_top = Rgb8(10, 8, 40), sky_mid = Rgb8(70, 30, 100), sky_low = Rgb8(200, 80, 90),
               horizon = Rgb8(255, 170, 90);
  Canvas c(kScreenWidth, kScreenHeight);
  const auto sky = [&](float y) {
    return Gradient({{0, sky_top}, {0.45f, sky_mid}, {0.8f, sky_low}, {1, horizon}}, y / kHorizon);
  };
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const float fx = float(x), fy = float(y);
      Colour col;
      if (y < kHorizon) {
        col = sky(fy);
        // Stars fade out towards the glow of the horizon.
        const float star = Hash(x, y, 1);
        if (star > 0.993f)
          col = Mix(col, Rgb8(255, 250, 230), (1 - fy / 80) * (star - 0.993f) * 140);
        // The sun's disc and its glow.
        const float d = std::hypot(fx - kSunX, fy - kSunY);
        // Inside the disc the distance counts as 0, so the glow is at full strength there and
        // falls by a factor e for each 22 pixels outside. Sums above 1 are allowed here; Quantize
        // clamps them.
        col =
            Add(col, Scale(Rgb8(255, 140, 60), 0.55f * std::exp(-std::max(0.0f, d - kSunR) / 22)));
        if (d < kSunR) {
          // The disc's gradient runs from row 90 to row 134, but the horizon at row 128 cuts off
          // its lowest part.
          const Colour disc =
              Mix(Rgb8(255, 245, 170), Rgb8(255, 120, 70), (fy - (kSunY - kSunR)) / (2 * kSunR));
          col = Mix(col, disc, Smoothstep(kSunR, kSunR - 1.5f, d));
        }
        // Far ridges in the haze, near ones dark.
        const float far = Ridge(fx, 100, 9, 0.031f, 6, 0.077f, 2.5f, 0.19f);
        // The ridges replace the colour instead of mixing with it, so they have to come after the
        // sun and stars they hide, the near ridge last.
        if (fy > far) {
          const float haze = (fy - far) / (kHorizon - far + 1);
          col = Mix(Rgb8(120, 60, 120), Rgb8(180, 90, 110), haze * 0.6f);
        }
        const float near = Ridge(fx, 116, 7, 0.023f, 4, 0.061f, 1.5f, 0.23f);
        if (fy > near) col = Mix(Rgb8(40, 18, 58), Rgb8(60, 26, 70), (fy - near) / 12);
      } else {
        // Water: the sky mirrored and darkened, with ripples and the sun's
        // broken reflection.
        const float depth = (fy - kHorizon) / (kScreenHeight - kHorizon);
        const float ripple = std::sin(fx * 0.09f + fy * 0.7f) * std::sin(fy * 1.9f) * 2.5f;
        // Row 128 mirrors row 127, row 130 mirrors row 125, each shifted by up to 2.5 rows of
        // ripple. Just the sky's gradient is mirrored, without ridges or stars.
        col = Scale(sky(std::max(0.0f, 2 * kHorizon - fy - 1 + ripple)), 0.6f);
        col = Mix(col, Rgb8(16, 14, 56), 0.4f + depth * 0.5f);
        // The reflection widens towards the viewer: 6 pixels at the horizon, 16 twenty rows below
        // it.
        const float spread = 6 + (fy - kHorizon) * 0.5f;
        const float streak = Smoothstep(0.2f, 0.8f, std::sin(fy * 1.7f + std::sin(fx * 0.15f)));
        const float glint = std::exp(-std::abs(fx - kSunX) / spread) * streak * (1 - depth);
        col = Add(col, Scale(Rgb8(255, 150, 80), glint * 0.8f));
      }
      c.at(x, y) = col;
    }
  }
  // A dark glass panel behind the menu entries, with a thin light rim.
  constexpr int kLeft = 24, kTop = 42, kRight = 244, kBottom = 174, kRound = 6;
  for (int y = kTop; y <= kBottom; ++y) {
    for (int x = kLeft; x <= kRight; ++x) {
      // Distance from the panel's inner rectangle, zero inside it. Both dx and dy are non-zero in
      // the corners alone: the corner pixel has 6 and 6, a distance of 8.5, and is left out, which
      // rounds the panel.
      const float dx = std::max({0.0f, float(kLeft + kRound - x), float(x - (kRight - kRound))});
      const float dy = std::max({0.0f, float(kTop + kRound - y), float(y - (kBottom - kRound))});
      const float d = std::hypot(dx, dy);
      if (d > kRound) continue;
      const Colour under = c.at(x, y);
      // Keeps 35% of the picture below, so the panel must be drawn after the scene is complete.
      Colour glass = Add(Scale(under, 0.35f), Rgb8(34, 26, 70));
      if (d > kRound - 1) glass = Mix(glass, Rgb8(200, 170, 230), 0.5f);
      c.at(x, y) = glass;
    }
  }
  return Reduce(c, 1, 127, true);
}

Picture ShowPicture() {
  constexpr int kHorizon = 118;
  constexpr float kSunX = 160, kSunY = 70, kSunR = 46;
  // The floor: its rows stand kRowGap apart in depth, its columns kColumnGap.
  constexpr float kFloorScale = 600, kRowGap = 10, kColumnGap = 240;
  Canvas c(kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const float fx = float(x), fy = float(y);
      Colour col;
      if (y < kHorizon) {
        col = Gradient({{0, Rgb8(8, 0, 30)}, {0.6f, Rgb8(90, 10, 100)}, {1, Rgb8(250, 60, 120)}},
                       fy / kHorizon);
        const float star = Hash(x, y, 7);
        // The hash range 0.995 to 1 is stretched to 0 to 1, so about one pixel in 200 is a star
        // and their brightness varies.
        if (star > 0.995f && fy < 70) col = Mix(col, Rgb8(200, 220, 255), (star - 0.995f) * 200);
        const float d = std::hypot(fx - kSunX, fy - kSunY);
        col = Add(col, Scale(Rgb8(255, 60, 140), 0.4f * std::exp(-std::max(0.0f, d - kSunR) / 18)));
        // The striped sun: gaps that widen towards its lower edge.
        const float band = (fy - kSunY) / kSunR;
        // `band` runs from -1 at the sun's top to 1 at its bottom. Just past 0.05 the limit is
        // 1.2, so rows 0 and 1 of each 7 are gaps; near 1 it approaches 5, so five of 7 are.
        const bool gap = band > 0.05f && std::fmod(fy, 7.0f) < 1 + band * 4;
        if (d < kSunR && !gap) {
          const Colour disc = Mix(Rgb8(255, 240, 120), Rgb8(255, 50, 130), (band + 1) / 2);
          col = Mix(col, disc, Smoothstep(kSunR, kSunR - 1.5f, d));
        }
      } else {
        // A floor of glowing lines in perspective, each about a pixel wide
        // whatever its distance, sampled 4x4 per pixel.
        float line = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            const float px = fx + (float(sx) + 0.5f) / 4, py = fy + (float(sy) + 0.5f) / 4;
            // The first sample lies 0.125 below the horizon, so the divisor is positive. Depth 10
            // falls on row 178, depth 20 on row 148.
            const float depth = kFloorScale / (py - kHorizon);
            // The nearest floor line in depth, projected back to its screen row below. Holding k
            // at 1 or more keeps that division away from zero.
            const float k = std::max(1.0f, std::round(depth / kRowGap));
            const float row_y = kHorizon + kFloorScale / (k * kRowGap);
            // Columns are 240 / depth pixels apart: 24 at depth 10, 12 at depth 20. They therefore
            // run together towards the sun's column at the horizon.
            const float n = std::round((px - kSunX) * depth / kColumnGap);
            const float column_x = kSunX + n * kColumnGap / depth;
            // The distance is measured on the screen, not on the floor, which keeps the width
            // constant. Sixteen hits add up to a coverage of 1.
            if (std::abs(py - row_y) < 0.6f || std::abs(px - column_x) < 0.6f) line += 1.0f / 16;
          }
        }
        // Lines crowd together near the horizon, so they start there at 0.4 strength and reach
        // full strength 30 rows lower.
        const float fade = std::clamp((fy - kHorizon) / 30, 0.0f, 1.0f);
        col = Mix(Rgb8(40, 0, 50), Rgb8(10, 0, 25), (fy - kHorizon) / (kScreenHeight - kHorizon));
        col = Mix(col, Mix(Rgb8(255, 80, 200), Rgb8(80, 220, 255), fade),
                  line * (0.4f + 0.6f * fade));
      }
      c.at(x, y) = col;
    }
  }
  return Reduce(c, 1, 207, true);
}

// Any number other than 1 draws the second picture. It uses no ramps, so the colours take all
// entries from 1 to 255.
Picture IntroLogo(int number, const vpc::PsfFont& font) {
  Canvas c(kScreenWidth, kScreenHeight);
  const Colour centre = number == 1 ? Rgb8(20, 60, 120) : Rgb8(80, 50, 10);
  const Colour edge = number == 1 ? Rgb8(2, 4, 16) : Rgb8(12, 6, 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const float d = std::hypot((float(x) - 160) / 180, (float(y) - 90) / 120);
      Colour col = Mix(centre, edge, std::min(1.0f, d));
      // Faint rays turning around the centre.
      const float angle = std::atan2(float(y) - 90, float(x) - 160);
      // The sine is positive in 12 sectors, which makes 12 rays. The whole factor also hides the
      // jump of the angle from pi to -pi on the left.
      col = Add(col, Scale(centre,
                           0.25f * std::max(0.0f, std::sin(angle * 12)) * (1 - std::min(1.0f, d))));
      c.at(x, y) = col;
    }
  }
  if (number == 1) {
    DrawCentred(c, font, U"VKSTRT", 40, 5, Rgb8(220, 250, 255), Rgb8(40, 140, 255));
    DrawCentred(c, font, U"add-on launcher", 130, 2, Rgb8(255, 255, 255), Rgb8(150, 190, 255));
    DrawCentred(c, font, U"on a virtual PC", 166, 1, Rgb8(170, 200, 240), Rgb8(110, 140, 200));
  } else {
    DrawCentred(c, font, U"DEMO", 30, 5, Rgb8(255, 250, 200), Rgb8(255, 140, 20));
    DrawCentred(c, font, U"ADD-ON PACK", 118, 2.5f, Rgb8(255, 255, 230), Rgb8(255, 190, 90));
    DrawCentred(c, font, U"Демонстрационный набор", 166, 1, Rgb8(250, 220, 160),
                Rgb8(210, 160, 90));
  }
  return Reduce(c, 1, 255, false);
}

IndexedImage GemSprite() {
  constexpr int kSize = 21, kHalf = 10;
  IndexedImage img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - kHalf, dy = y - kHalf;
      // This sum of distances makes the outline a diamond; pixels beyond it are not written and
      // stay transparent.
      const int d = std::abs(dx) + std::abs(dy);
      if (d > kHalf) continue;
      if (d == kHalf) {
        img.at(x, y) = uint8_t(kYellowRamp + 3);
        continue;
      }
      // Four facets lit from the top left, and a bright table in the middle.
      int shade = dx <= 0 && dy <= 0 ? 15 : dx > 0 && dy <= 0 ? 11 : dx <= 0 ? 9 : 6;
      if (d < 4) shade = 13;
      // The facets' edges are two steps brighter: 6 becomes 8. The cap at 15 keeps the index in
      // the yellow ramp, as 240 would already be in the white one.
      if (dx == -dy || dx == dy) shade = std::min(15, shade + 2);
      img.at(x, y) = uint8_t(kYellowRamp + shade);
    }
  }
  return img;
}

IndexedImage BallSprite() {
  constexpr int kSize = 20;
  constexpr float kR = 9.5f;
  IndexedImage img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // With an even size the centre lies between pixels 9 and 10, so the offsets run evenly from
      // -9.5 to 9.5.
      const float dx = float(x) + 0.5f - 10, dy = float(y) + 0.5f - 10;
      const float d = std::hypot(dx, dy);
      if (d > kR) continue;
      // Light from the top left on a red sphere, a yellow glint on top.
      const float nz = std::sqrt(std::max(0.0f, 1 - d * d / (kR * kR)));
      const float light = std::clamp((-dx * 0.5f - dy * 0.6f) / kR * 0.6f + nz * 0.7f, 0.0f, 1.0f);
      // Light from 0 to 1 becomes entries 211 to 223, leaving out the ramp's three darkest.
      int index = kRedRamp + 3 + int(std::lround(light * 12));
      if (std::hypot(dx + 3.5f, dy + 3.5f) < 2.2f) index = kYellowRamp + 15;
      img.at(x, y) = uint8_t(std::min(index, kRedRamp + 15));
      // The glint's entry 239 lies above the red limit applied just before, so it is written again
      // here.
      if (index == kYellowRamp + 15) img.at(x, y) = uint8_t(index);
    }
  }
  return img;
}

// `menu` has to be the palette the sprite is shown with, since the fill is picked from its entries
// 1 to 127. Each byte of `text` is taken as one character, so multi-byte UTF-8 does not work here.
IndexedImage PlateSprite(const Palette& menu, const vpc::PsfFont& font, const std::string& text) {
  const int width = int(text.size()) * font.width() + 12;
  const int height = font.height() + 8;
  IndexedImage img(width, height);
  const uint8_t fill = Nearest(menu, 1, 127, Rgb8(14, 10, 40));
  const uint8_t rim = uint8_t(kYellowRamp + 12);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      img.at(x, y) = edge ? rim : fill;
    }
  }
  for (size_t i = 0; i < text.size(); ++i) {
    // Going through uint8_t keeps a byte above 127 from being sign-extended into a huge code.
    const uint8_t* glyph = font.Glyph(char32_t(uint8_t(text[i])));
    if (glyph == nullptr) continue;
    for (int y = 0; y < font.height(); ++y)
      for (int x = 0; x < font.width(); ++x)
        if (font.Pixel(glyph, x, y)) {
          // The caption darkens downwards: in a font 16 rows high, from entry 223 in the top row
          // to 218 in the last.
          img.at(6 + int(i) * font.width() + x, 4 + y) =
              uint8_t(kRedRamp + 15 - y * 6 / font.height());
        }
  }
  return img;
}

}  // namespace mkdemo
