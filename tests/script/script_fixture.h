// SPDX-License-Identifier: GPL-2.0-or-later
// A launcher machine for the script tests: scripts written to drive C:, the
// log open, and the log's lines read back (without the time stamp line).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/vk_logs.h"
#include "script/script.h"
#include "support/launcher_fixture.h"

class ScriptTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    OpenLog();
  }

  // The log on, as the configuration's "logs" switches it on.
  void OpenLog() {
    InitLogs("Vkstartr.log");
    logs = true;
  }

  // Writes the script as C:\s.txt and runs it.
  void Run(std::string_view text) {
    WriteFile("s.txt", text);
    LaunchScript("C:\\s.txt");
  }

  // The log's lines after the time stamp, the "Running Script" lines of Run dropped.
  std::vector<std::string> Logged() const { return LoggedLines(ReadFile("Vkstartr.log")); }

  // The same of a log's text.
  static std::vector<std::string> LoggedLines(const std::string& log) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
      lines.push_back(log.substr(at, end - at));
    }
    if (!lines.empty()) lines.erase(lines.begin());
    std::erase(lines, "[script]: Running Script: C:\\s.txt");
    return lines;
  }

  // A byte of the 64 KB display window at A0000h.
  uint8_t Screen(uint32_t offset) { return m().Read8(0xA0000 + offset); }
};
