// SPDX-License-Identifier: GPL-2.0-or-later
// The glyph pictures a font description names that the launcher cannot open:
// it draws an empty 8 x 8 cell for each, without a word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vkfont {

// The codes of `lines` (CP866) whose picture, as the description
// `folder`\`description` names it, cannot be opened, each once in the order
// they come, with the picture's name. Reads the description with the
// launcher's own reader, so a description it cannot read stops here as
// there (RunErrorStop).
std::vector<std::pair<uint8_t, std::string>> UnopenedPictures(
    std::string_view folder, std::string_view description, const std::vector<std::string>& lines);

}  // namespace vkfont
