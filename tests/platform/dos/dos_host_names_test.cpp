// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;

// Host names are UTF-8 inside the program; the host path that a DOS path
// leads to names the same entries on every host, also where the host's own
// paths are not UTF-8 (Windows).
TEST_F(DosTest, AHostPathNamesTheEntriesOfItsNonAsciiNames) {
  const fs::path folder = c_ / fs::path(u8"Жук");
  fs::create_directory(folder);
  WriteHost(folder / fs::path(u8"Файл.txt"), "x");
  const std::string dos_folder = "C:\\" + Cp("Жук");

  EXPECT_EQ(dos().HostPath(dos_folder + "\\" + Cp("Файл.txt")), folder / fs::path(u8"Файл.txt"));
  // A name not made yet, below a folder that is missing too.
  EXPECT_EQ(dos().HostPath(dos_folder + "\\" + Cp("Нет") + "\\" + Cp("Я.txt")),
            folder / fs::path(u8"Нет") / fs::path(u8"Я.txt"));
}

}  // namespace
}  // namespace vpc::testing
