// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures for the tests written as their rows, and printed as rows when an
// expectation fails.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "font/picture_rows.h"

// Rows of equal length, top row first.
inline tbarr PictureOf(std::initializer_list<std::initializer_list<uint8_t>> rows) {
  const auto width = rows.size() == 0 ? size_t{0} : rows.begin()->size();
  tbarr picture(static_cast<uint16_t>(rows.size()), static_cast<uint16_t>(width));
  size_t y = 0;
  for (const auto& row : rows)
    std::copy_n(row.begin(), std::min(row.size(), width), picture[y++].begin());
  return picture;
}

inline void PrintTo(const tbarr& picture, std::ostream* out) {
  *out << picture.size() << " x " << picture.width() << " {";
  for (size_t y = 0; y < picture.size(); ++y) {
    *out << (y == 0 ? "{" : ", {");
    for (size_t x = 0; x < picture.width(); ++x)
      *out << (x == 0 ? "" : ", ") << int{picture[y][x]};
    *out << "}";
  }
  *out << "}";
}
