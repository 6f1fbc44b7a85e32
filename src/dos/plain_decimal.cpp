// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/plain_decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// The fewest significant digits that read back as the value (printf rounds
// them correctly), written out with the point in place; a whole number in
// full. The C++ library's to_chars does the same where it has floating point.
std::string PlainDecimal(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0.0f) return sign + "0";
  char text[48];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
  // text: [-]D[.DDD]e[+-]XX
  const std::string scientific = text;
  const bool negative = scientific[0] == '-';
  const size_t mark = scientific.find('e');
  std::string significant;
  for (size_t i = negative ? 1 : 0; i < mark; ++i) {
    if (scientific[i] != '.') significant += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + mark + 1);
  std::string plain;
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + significant;
  } else if (static_cast<size_t>(exponent) + 1 >= significant.size()) {
    // A whole number: every way of writing it out is as long, and the
    // shortest one is then the nearest, its exact value.
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
    plain = text;
  } else {
    plain = significant.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            significant.substr(static_cast<size_t>(exponent) + 1);
  }
  return sign + plain;
}
