// SPDX-License-Identifier: GPL-2.0-or-later
// vkcheck's work: runs the launcher's own readers over a launcher folder on a
// virtual PC and collects what the launcher would do that its author
// probably does not want.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "finding.h"

namespace vkcheck {

struct CheckOptions {
  std::filesystem::path folder;  // mapped as drive C:
  std::string start = "C:\\";    // the current drive and folder the launcher starts in
};

// A file reports at most this many findings; one more says how many are
// not shown.
constexpr size_t kMaxFindingsPerFile = 100;

// The findings file by file (in the order the launcher meets the files), each
// file's by line and column.
std::vector<Finding> CheckFolder(const CheckOptions& options);

}  // namespace vkcheck
