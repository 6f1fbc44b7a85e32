// SPDX-License-Identifier: GPL-2.0-or-later
// The message tables and the texts of the version line.
#include <array>
#include <string>
#include <string_view>

#include "dos/cp866_literal.h"
#include "menu/korvn.h"

namespace {

constexpr std::string_view kIniErrorRus = u8"Ошибка  при чтении конфиг"_cp866;
constexpr std::string_view kFontErrorRus = u8"Ошибка при чтении шрифта"_cp866;

}  // namespace

// Only message 0 has a caller (the configuration reader); the others are
// kept as the tables always held them.
const std::array<std::string, 11> MesEng = {
    "Error while Reading ini file",
    "Error while Reading font file",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "10",
};

const std::array<std::string, 11> MesRus = {
    std::string(kIniErrorRus),
    std::string(kFontErrorRus),
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "10",
};

void ChooseVersionTexts() {
  if (settings.language == Language::Russian) {
    version_text = u8"версия: 0.6"_cp866;
    release_date_text = u8"   дата выпуска: 31.05.2009"_cp866;
  } else {
    version_text = "version: 0.6";
    release_date_text.clear();
  }
}
