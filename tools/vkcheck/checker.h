// vkcheck's work: runs the launcher's own readers over a launcher folder on a
// virtual PC and collects what the launcher would do that its author
// probably does not want.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vkcheck {

struct Finding {
  std::string file;     // as the launcher names it (CP866), e.g. "RES\script\a.txt"
  uint32_t line = 0;    // 0: the file as a whole
  std::string message;  // CP866
};

struct CheckOptions {
  std::filesystem::path folder;  // mapped as drive C:
  std::string start = "C:\\";    // the current drive and folder the launcher starts in
};

// The findings file by file (in the order the launcher meets the files), each
// file's by line.
std::vector<Finding> CheckFolder(const CheckOptions& options);

// One finding as a line of the report: "file:line: message" (UTF-8).
std::string FormatFinding(const Finding& finding);

}  // namespace vkcheck
