// SPDX-License-Identifier: GPL-2.0-or-later
#include "config_check.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "app/host_config.h"
#include "app/host_options.h"
#include "platform/dos/dos_files.h"

namespace vkcheck {

// Runs the add-on's own config check over the file in the start folder and merges its two lists,
// errors and warnings, into one list of findings ordered by line and column. A `start` that maps
// to no host folder gives an empty list, and so does a missing file.
std::vector<Finding> CheckAddOnConfigFile(const std::filesystem::path& folder,
                                          const std::string& start) {
  namespace fs = std::filesystem;
  const vpc::Dos dos({{'C', folder}}, start);
  const std::optional<fs::path> start_folder = dos.HostPath(start);
  std::error_code error;
  if (!start_folder) return {};
  const fs::path file = *start_folder / app::kConfigFileName;
  // symlink_status does not follow links, so a dangling link counts as present and still goes to
  // the reader.
  if (fs::symlink_status(file, error).type() == fs::file_type::not_found) return {};
  const app::AddOnConfigCheck check = app::CheckAddOnConfig(file);
  const std::u8string relative = file.lexically_relative(folder).generic_u8string();
  std::vector<Finding> findings;
  for (const auto& [list, severity] :
       {std::pair{&check.errors, Severity::Error}, std::pair{&check.warnings, Severity::Warning}}) {
    for (const app::ConfigMistake& mistake : *list) {
      findings.push_back(
          {std::string(relative.begin(), relative.end()), static_cast<uint32_t>(mistake.line),
           static_cast<uint32_t>(mistake.line == 0 ? 0 : mistake.column), severity, mistake.what});
    }
  }
  // Errors were pushed first, so the stable sort keeps an error ahead of a warning at the same
  // place.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return findings;
}

}  // namespace vkcheck
