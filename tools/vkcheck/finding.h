// SPDX-License-Identifier: GPL-2.0-or-later
// One thing vkcheck found: where, how bad, and what the launcher does there.
#pragma once

#include <cstdint>
#include <string>

namespace vkcheck {

// An error is where the launcher stops or ends; a warning anything else it
// does that the author probably does not want.
enum class Severity { Error, Warning };

struct Finding {
  std::string file;     // host path relative to the folder checked, "/" between names (UTF-8)
  uint32_t line = 0;    // from 1; 0: the file as a whole
  uint32_t column = 0;  // byte of the line, from 1; 0 with line 0
  Severity severity = Severity::Warning;
  std::string message;  // UTF-8
};

}  // namespace vkcheck
