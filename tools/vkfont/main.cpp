// SPDX-License-Identifier: GPL-2.0-or-later
// vkfont: the font authors' tool. Cuts a font sheet into a binary font file
// and draws sample texts with such a file, both with the launcher's own font
// code on the virtual PC.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"
#include "platform/host/program_start.h"
#include "vk_version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = vpc::host::StartProgram(argc, argv);
  const vkfont::ParseResult parsed = vkfont::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "vkfont: " << parsed.error << "; try vkfont --help\n";
    return vkfont::kUsageExitCode;
  }
  switch (parsed.options.command) {
    case vkfont::Command::Help:
      return vkfont::Delivered(vkfont::HelpText());
    case vkfont::Command::Version:
      return vkfont::Delivered(std::string("vkfont ") + vk::kVersion + '\n');
    case vkfont::Command::Cut:
      return vkfont::RunCut(parsed.options);
    case vkfont::Command::Sample:
      return vkfont::RunSample(parsed.options);
  }
  return vkfont::kUsageExitCode;
}
