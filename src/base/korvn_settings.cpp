// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/korvn_settings.h"

Settings settings;

std::string version_text;
std::string release_date_text;
