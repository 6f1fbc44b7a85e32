// demo-hello: the small host program the demo's scripts start. It says hello
// with its arguments and working folder, so that a run shows what the
// launcher passed and from where; then it gives a person at a terminal a
// moment to read it. It never waits for long: a headless run goes on.
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

namespace {

constexpr int kReadingTimeMs = 1500;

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
  if (isatty(STDIN_FILENO)) {
    // Enter ends the pause early.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, kReadingTimeMs);
  }
  return 0;
}
