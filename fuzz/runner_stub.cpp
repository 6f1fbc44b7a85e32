// SPDX-License-Identifier: GPL-2.0-or-later
// A DOS runner for the fuzz targets: records the words it was started with
// and ends at once. Each start appends one record to the file that
// VK_FUZZ_RUNNER_RECORD names: the count of words, then each word as its
// length and its bytes, every field ending in a line feed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  const char* record = std::getenv("VK_FUZZ_RUNNER_RECORD");
  if (record == nullptr) return 2;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(record, "ab"), std::fclose);
  if (!out) return 2;
  std::fprintf(out.get(), "%d\n", argc);
  for (int i = 0; i < argc; ++i) {
    std::fprintf(out.get(), "%zu\n", std::strlen(argv[i]));
    std::fwrite(argv[i], 1, std::strlen(argv[i]), out.get());
    std::fputc('\n', out.get());
  }
  return 0;
}
