// SPDX-License-Identifier: GPL-2.0-or-later
// What the launcher's picture readers would make of a file: the full-screen
// BMPs (the menu background, intro and "logo" pictures) and the TGAs of
// glyphs and sprites.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "finding.h"

namespace vkcheck {

struct PictureProblem {
  std::string text;  // CP866
  Severity severity;
};

// `path` is a DOS path on the current machine; nothing when the launcher
// reads the picture as meant.
std::optional<PictureProblem> BmpProblem(std::string_view path);
std::optional<PictureProblem> TgaProblem(std::string_view path);

// Whether the file can be opened as the launcher opens pictures.
bool PictureOpens(std::string_view path);

}  // namespace vkcheck
