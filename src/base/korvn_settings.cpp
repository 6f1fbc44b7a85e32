// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/korvn_settings.h"

Settings settings;

std::string version_text;
std::string release_date_text;
