// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/picture_rows.h"

#include <algorithm>
#include <utility>

// Copies the overlap of the old and new shapes into a fresh zeroed block, since a new width moves
// where rows start; 2 x 3 made 3 x 2 keeps four cells.
void ReshapeRows(tbarr& rows, uint16_t height, uint16_t width) {
  if (rows.size() == height && rows.width() == width) return;
  tbarr reshaped(height, width);
  const size_t kept_rows = std::min<size_t>(rows.size(), height);
  const size_t kept_columns = std::min(rows.width(), width);
  for (size_t y = 0; y < kept_rows; ++y)
    std::copy_n(rows[y].begin(), kept_columns, reshaped[y].begin());
  rows = std::move(reshaped);
}
