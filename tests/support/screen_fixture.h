// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher fixture with what the screen modules' tests add: a machine
// whose BIOS offers a chosen VBE level, files from byte vectors, and the DAC.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/launcher_fixture.h"

// Report lines as the video module writes them: CR LF after each.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

class ScreenTest : public LauncherTest {
 protected:
  using LauncherTest::StartMachine;
  void StartMachine(vpc::VbeLevel vbe) { LauncherTest::StartMachine(kStartTime, vbe); }

  void WriteHostFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    WriteFile(relative,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void WriteHostFile(const std::string& relative, const std::string& text) {
    WriteFile(relative, text);
  }

  // The DAC entry as red, green, blue.
  std::array<uint8_t, 3> Dac(int index) {
    const auto p = m().card().Palette();
    return {p[index * 3], p[index * 3 + 1], p[index * 3 + 2]};
  }
};
