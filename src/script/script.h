// The script interpreter of the menu entries.
#pragma once

#include <string_view>

void LaunchScript(std::string_view path);
void WaitSec(float seconds);
