// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/plain_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Checks that floats are written without an exponent, in digits that read back as the same value,
// first on chosen cases and then, where the library offers it, against std::to_chars on random
// ones.
TEST(PlainDecimal, WritesTheShortestDecimalThatReadsBack) {
  // Large values show the float's exact digits instead of padding with zeros, hence
  // 100000002004087734272 for 1e20f.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {11.0f, "11"},
      {-7.0f, "-7"},
      {2.5f, "2.5"},
      {0.1f, "0.1"},
      {-0.3f, "-0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1e20f, "100000002004087734272"},
      {1.5e-7f, "0.00000015"},
      {16777216.0f, "16777216"},
      {123456.79f, "123456.79"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlainDecimal(c.value), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library writes floats itself, the same text as it for floats
// of every magnitude.
TEST(PlainDecimal, IsWhatToCharsWrites) {
  // The fixed seed repeats the same values on every run.
  std::mt19937 random(1);
  for (int i = 0; i < 50000; ++i) {
    // Random bits, rather than random numbers, spread the values over all exponents and signs.
    const uint32_t bits = random();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Such bit patterns also include NaN and infinities, which are skipped.
    if (!std::isfinite(value)) continue;
    char text[128];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    ASSERT_EQ(PlainDecimal(value), std::string(text, end)) << bits;
  }
}
#endif

}  // namespace
