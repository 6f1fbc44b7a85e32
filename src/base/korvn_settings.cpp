// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/korvn_settings.h"

// Holds the shared settings and version texts, which ResetSettings returns to their initial
// values.
Settings settings;

std::string version_text;
std::string release_date_text;

void ResetSettings() {
  settings = Settings{};
  version_text.clear();
  release_date_text.clear();
}
