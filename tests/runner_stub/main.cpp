// SPDX-License-Identifier: GPL-2.0-or-later
// runner-stub: a stand-in for DOSBox as the DOS runner. It writes the words
// of its command line, as its C runtime split them (on Windows by the
// runtime's quoting rules), one a line to the file that RUNNER_STUB_RECORD
// names, and ends with 0. scripts/compare-windows.sh gives it to the Linux
// and the Windows vkstrt to compare what each would have DOSBox run. (The
// variable's name does not begin with VK_: Wine hands no such variable on to
// Windows programs.)
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  const char* record = std::getenv("RUNNER_STUB_RECORD");
  if (record == nullptr) return 2;
  std::ofstream out(record, std::ios::binary | std::ios::app);
  for (int i = 1; i < argc; ++i)
    out << argv[i] << '\n';
  out << "--\n";
  return out ? 0 : 1;
}
