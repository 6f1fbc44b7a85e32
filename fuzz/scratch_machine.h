// SPDX-License-Identifier: GPL-2.0-or-later
// What every fuzz target of the launcher's readers shares: one scratch folder
// per process as drive C: ("drive" in a folder of its own, beside which a
// target may keep a canary), emptied before each input, and a throw-away
// virtual PC on it with the launcher's modules at their program-start
// values. The machine has no input: a blocking key read ends the run (125),
// and a tick limit ends a run that waits for ever (124). Both, the program's
// own Halt and the fatal input/output error stop are normal ends of an input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

#include "base/vk_logs.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "platform/machine/frontend_hooks.h"
#include "platform/machine/machine.h"
#include "platform/machine/stop.h"
#include "video/tbvga.h"

namespace fuzz {

// About a minute and a half of machine time: long enough for any wait a
// script of a fuzz input's size means, short enough to keep inputs fast.
constexpr uint64_t kTickLimit = 1500;
constexpr uint32_t kVideoMemoryBytes = 256 * 1024;

class ScratchDrive {
 public:
  static ScratchDrive& Get() {
    static ScratchDrive drive;
    return drive;
  }
  const std::filesystem::path& root() const { return root_; }
  // The folder that holds the drive.
  const std::filesystem::path& parent() const { return parent_; }

  // Everything a previous input left is removed; the folder itself stays.
  void Empty() const {
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      std::filesystem::remove_all(entry.path());
  }

  // Written with the process's umask: no execute bits, so that "exec" and
  // "exec1" start no host program (a DOS program goes to the DOS runner).
  void Write(const std::string& relative, std::string_view bytes) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  ScratchDrive() {
    std::string name = (std::filesystem::temp_directory_path() / "vk-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    parent_ = name;
    root_ = parent_ / "drive";
    std::filesystem::create_directory(root_);
  }
  ~ScratchDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(parent_, ignored);
  }
  std::filesystem::path parent_;
  std::filesystem::path root_;
};

// No input ever comes; past the tick limit the run ends.
class NoInput : public vpc::FrontendHooks {
 public:
  void Pump(vpc::Machine& machine) override {
    if (machine.clock().ElapsedTicks() > kTickLimit) machine.Stop(124, "tick limit");
  }
  bool InputMayCome() const override { return false; }
  bool WaitUntil(vpc::Machine&, std::chrono::steady_clock::time_point) override { return false; }
};

// Swallows the console's host output.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class ScratchMachine {
 public:
  // `dos_runner`: the DOS runner setting; none by default.
  explicit ScratchMachine(std::string dos_runner = "") : sink_(&null_buffer_) {
    ScratchDrive::Get().Empty();
    vpc::MachineConfig config;
    config.drives['C'] = ScratchDrive::Get().root();
    config.dos_runner = std::move(dos_runner);
    config.headless = true;
    config.clock = vpc::ClockKind::Virtual;
    config.start_time = vpc::DateTime{2009, 5, 31, 14, 5, 9};
    // Mode 13h and the text mode are all the readers reach; a small card
    // keeps the machine quick to build for every input.
    config.video_memory_bytes = kVideoMemoryBytes;
    machine_ = std::make_unique<vpc::Machine>(config);
    machine_->console().SetHostOutput(&sink_);
    machine_->SetFrontend(&no_input_);
    vpc::Machine::SetCurrent(machine_.get());
    ResetLauncherState();
  }
  ~ScratchMachine() {
    // Files that module state holds are closed while the machine still runs.
    ResetLauncherState();
    vpc::Machine::SetCurrent(nullptr);
  }
  ScratchMachine(const ScratchMachine&) = delete;
  ScratchMachine& operator=(const ScratchMachine&) = delete;

  void Write(const std::string& relative, std::string_view bytes) const {
    ScratchDrive::Get().Write(relative, bytes);
  }

  // Runs `body`; the program's expected stops end it quietly. Anything else
  // escapes to libFuzzer as a finding.
  template <typename Body>
  void Run(Body body) {
    try {
      body();
    } catch (const RunErrorStop&) {
    } catch (const vpc::ProgramExit&) {
    } catch (const vpc::MachineStop&) {
    }
  }

 private:
  NullBuffer null_buffer_;
  std::ostream sink_;
  NoInput no_input_;
  std::unique_ptr<vpc::Machine> machine_;
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
