// SPDX-License-Identifier: GPL-2.0-or-later
// The word reader and both number reads on a text file of any bytes. The
// first byte picks the order of the reads (two bits a read, repeating), the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/dos_file.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "scratch_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t order = data[0];
  fuzz::ScratchMachine machine;
  machine.Write("in.txt", fuzz::AsText(data + 1, size - 1));
  machine.Run([&] {
    TextFile file;
    if (file.Open("in.txt") != 0) std::abort();
    // Every read takes at least one byte until the file is exhausted; the
    // bound only guards against a read that stops taking any.
    const size_t max_reads = 2 * size + 8;
    for (size_t i = 0; i < max_reads && !file.Exhausted(); ++i) {
      switch ((order >> (2 * (i % 4))) & 3) {
        case 0:
        case 1: {
          std::string word = ReadWord(file);
          ALowCase(word);
          if (word == "end") return;
          break;
        }
        case 2:
          ReadUnsigned(file);
          CheckIo();
          break;
        case 3:
          ReadReal(file);
          CheckIo();
          break;
      }
    }
    file.Close();
  });
  return 0;
}
