// SPDX-License-Identifier: GPL-2.0-or-later
// The two shapes of vkcheck's report: lines for people, editors and problem
// matchers, and a JSON document for tools.
#pragma once

#include <string>
#include <vector>

#include "finding.h"

namespace vkcheck {

// "FILE:LINE:COLUMN: severity: message", or "FILE: severity: message" for a
// finding about the file as a whole; one line each, with its line end.
std::string TextReport(const std::vector<Finding>& findings);

// A JSON array with one object a line, each with the keys "file", "line",
// "column", "severity" ("error" or "warning") and "message"; line and column
// are 0 for a finding about the file as a whole.
std::string JsonReport(const std::vector<Finding>& findings);

}  // namespace vkcheck
