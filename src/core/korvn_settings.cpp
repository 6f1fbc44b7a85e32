/*
 * Defines the run's shared globals; both version texts start empty.
 */
#include "core/korvn_settings.h"

Settings settings;

std::string version_text;
std::string release_date_text;
