// A virtual PC with a scratch drive C: for the tests of the screen modules
// (real-mode services, palette, video set-up, pictures, fonts).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dos/realmode.h"
#include "dos/run_error.h"
#include "platform/machine.h"
#include "video/tbvga.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vk-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests carry slashes in their names
    }
    root_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    StartMachine(vpc::VbeLevel::V20);
  }

  void TearDown() override {
    ResetVideo();
    vpc::Machine::SetCurrent(nullptr);
    machine_.reset();
    std::filesystem::remove_all(root_);
  }

  // A fresh machine (and fresh launcher modules) whose BIOS offers `vbe`.
  void StartMachine(vpc::VbeLevel vbe) {
    if (machine_) ResetVideo();
    vpc::MachineConfig config;
    config.drives['C'] = root_;
    config.vbe = vbe;
    machine_ = std::make_unique<vpc::Machine>(config);
    machine_->console().SetHostOutput(&console_out_);
    vpc::Machine::SetCurrent(machine_.get());
    ResetRealModeServices();
    ResetVideo();
    ClearPendingIoError();
  }

  vpc::Machine& m() { return *machine_; }
  std::string ConsoleText() const { return console_out_.str(); }

  void WriteHostFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void WriteHostFile(const std::string& relative, const std::string& text) {
    WriteHostFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  const std::filesystem::path& root() const { return root_; }

  // The DAC entry as red, green, blue.
  std::array<uint8_t, 3> Dac(int index) {
    const auto p = m().card().Palette();
    return {p[index * 3], p[index * 3 + 1], p[index * 3 + 2]};
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<vpc::Machine> machine_;
  std::ostringstream console_out_;
};
