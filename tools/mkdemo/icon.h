// SPDX-License-Identifier: GPL-2.0-or-later
// The program's icon, cut from the demo's own art: the striped sun over the
// grid of the picture the demo shows, as a square PNG in several sizes.
#pragma once

#include <filesystem>

namespace mkdemo {

// Writes OUT/NxN/apps/vkstrt.png for each size of the desktop's icon theme
// (its hicolor folder layout), and with `ico` also that file: the same
// pictures as one Windows icon; throws std::runtime_error.
void WriteIcons(const std::filesystem::path& out, const std::filesystem::path& ico = {});

}  // namespace mkdemo
