// SPDX-License-Identifier: GPL-2.0-or-later
// demo-hello: the small host program the demo's scripts start. It says hello
// with its arguments and working folder, so that a run shows what the
// launcher passed and from where; then it gives a person at a terminal a
// moment to read it. It never waits for long: a headless run goes on.
#include <chrono>
#include <filesystem>
#include <iostream>

#include "platform/host/terminal.h"

namespace {

constexpr std::chrono::milliseconds kReadingTime{1500};

}  // namespace

int main(int argc, char** argv) {
  std::cout << "Hello from the demo's host program!\n";
  std::cout << "  arguments:";
  if (argc < 2) std::cout << " (none)";
  for (int i = 1; i < argc; ++i)
    std::cout << " [" << argv[i] << ']';
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  std::cout << "\n  working folder: " << (error ? "(unknown)" : here.string()) << '\n';
  std::cout.flush();
  // Enter ends the pause early.
  if (vpc::host::StandardInputIsTerminal()) vpc::host::WaitForStandardInput(kReadingTime);
  return 0;
}
