// SPDX-License-Identifier: GPL-2.0-or-later
#include "watch.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/folder_watch.h"
#include "platform/host/standard_output.h"
#include "report.h"

namespace vkcheck {
namespace {

// Often enough that an author sees the report of an edit within a second,
// seldom enough that a folder of many files costs little.
constexpr std::chrono::milliseconds kLookInterval{200};
constexpr int kCannotWrite = 2;

// One round; a check that cannot be done (a file half written) waits for
// the next change. False when the report cannot be written.
bool Round(const CheckOptions& options) {
  std::string report;
  try {
    const std::vector<Finding> findings = CheckFolder(options);
    report = TextReport(findings);
    report += "-- " + std::to_string(findings.size()) +
              (findings.size() == 1 ? " finding\n" : " findings\n");
  } catch (const std::exception& failure) {
    std::cerr << "vkcheck: " << failure.what() << '\n';
    report = "-- could not check\n";
  }
  std::string error;
  if (vpc::host::WriteStandardOutput(report, error)) return true;
  std::cerr << "vkcheck: cannot write to standard output: " << error << '\n';
  return false;
}

}  // namespace

int WatchFolder(const CheckOptions& options) {
  // The kinds of file a check reads: the configuration, scripts and font
  // descriptions, pictures.
  vpc::host::FolderWatch watch(options.folder, {".ini", ".txt", ".bmp", ".tga"});
  if (!watch.Limited().empty()) std::cerr << "vkcheck: --watch: " << watch.Limited() << '\n';
  while (Round(options)) {
    while (!watch.Changed())
      std::this_thread::sleep_for(kLookInterval);
    // An editor's save may take more than one write: check once it has
    // settled, not the half-written file.
    do {
      std::this_thread::sleep_for(kLookInterval);
    } while (watch.Changed());
  }
  return kCannotWrite;
}

}  // namespace vkcheck
