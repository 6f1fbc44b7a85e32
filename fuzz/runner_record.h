// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS runner of the script target: runner_stub, which records what it was
// started with (see there). After each input every record must be the
// command line of one start on the scratch drive and nothing more: the
// mount of C:, secure mode, at most C:'s folder, the drive, the one program
// line and "exit", none of them holding a byte that DOSBox's command lines
// would take as the end of a command (or drop). Anything else is a finding.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class RunnerRecord {
 public:
  // The runner as a DOS runner setting names it.
  static std::string Command() { return "\"" VK_FUZZ_RUNNER_STUB "\""; }

  static RunnerRecord& Get() {
    static RunnerRecord record;
    return record;
  }

  // Checks and removes what the starts of one input recorded.
  void CheckAndClear(const std::filesystem::path& drive) const {
    std::ifstream in(file_, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(file_);
    size_t at = 0;
    while (at < text.size()) {
      const size_t count = Number(text, at);
      std::vector<std::string> words;
      for (size_t i = 0; i < count; ++i) {
        const size_t length = Number(text, at);
        if (at + length + 1 > text.size()) Finding("a record is cut short", text);
        words.push_back(text.substr(at, length));
        at += length + 1;
      }
      CheckStart(words, drive);
    }
  }

 private:
  RunnerRecord() {
    std::string name = (std::filesystem::temp_directory_path() / "vk-fuzz-run-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    folder_ = name;
    file_ = folder_ / "record";
    ::setenv("VK_FUZZ_RUNNER_RECORD", file_.c_str(), 1);
  }
  ~RunnerRecord() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  [[noreturn]] static void Finding(const char* what, std::string_view context) {
    std::fprintf(stderr, "fuzz: DOS runner: %s: %.*s\n", what, static_cast<int>(context.size()),
                 context.data());
    std::abort();
  }

  static size_t Number(const std::string& text, size_t& at) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) Finding("a record is cut short", text);
    const size_t value = std::stoul(text.substr(at, end - at));
    at = end + 1;
    return value;
  }

  // What DOSBox 0.74's batch reader hands on as it is.
  static bool OneLine(std::string_view command) {
    for (const char c : command) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\b' && c != '\x1b') {
        return false;
      }
    }
    return true;
  }

  static void CheckStart(const std::vector<std::string>& words,
                         const std::filesystem::path& drive) {
    if (words.size() < 3 || words[1] != "-conf" || words.size() % 2 != 1) {
      Finding("not the runner's own arguments", words.empty() ? "" : words[0]);
    }
    std::vector<std::string> commands;
    for (size_t i = 3; i < words.size(); i += 2) {
      if (words[i] != "-c") Finding("an argument that is no -c", words[i]);
      if (!OneLine(words[i + 1])) Finding("a command holds a line end", words[i + 1]);
      commands.push_back(words[i + 1]);
    }
    // The limit of -c commands DOSBox 0.74 takes.
    if (commands.size() > 11) Finding("more commands than DOSBox takes", commands.back());
    size_t i = 0;
    const auto expect = [&](bool ok, const char* what) {
      if (!ok) Finding(what, i < commands.size() ? commands[i] : "(none)");
      ++i;
    };
    const auto next = [&] { return i < commands.size() ? std::string_view(commands[i]) : ""; };
    expect(next() == "mount C \"" + drive.string() + "\"", "not the drive's mount");
    expect(next() == "config -securemode", "no secure mode after the mounts");
    if (next().starts_with("cd ")) expect(next().starts_with("cd C:\\"), "a folder off C:");
    expect(next() == "C:", "not the current drive");
    expect(next().starts_with("C:\\") || next().starts_with("call C:\\"), "not a program line");
    expect(next() == "exit", "not exit after the program");
    if (i != commands.size()) Finding("commands after exit", commands[i]);
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace fuzz
