// vkstrt: the launcher on the virtual PC. Reads the host options, builds the
// machine and its front-end, and runs the launcher's main routine; the ways a
// run ends all unwind to here.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/host_options.h"
#include "core/korvn.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "frontend/deferred_window.h"
#include "frontend/frame_trace.h"
#include "frontend/headless.h"
#include "frontend/input_script.h"
#include "platform/dos_runner.h"
#include "platform/host/display.h"
#include "platform/host/host_file.h"
#include "platform/host/program_start.h"
#include "platform/host/standard_output.h"
#include "platform/host/stop_signals.h"
#include "platform/machine.h"
#include "platform/stop.h"

namespace {

// The window a run asks for, opening while the launcher starts, or nullptr
// when it asks for none. `script` runs the input script's steps in the
// window too; `headless` goes on when no window opens.
std::unique_ptr<frontend::DeferredWindow> WindowOnItsWay(const app::HostOptions& options,
                                                         frontend::HeadlessFrontend* script,
                                                         frontend::HeadlessFrontend& headless) {
  if (options.video != app::VideoKind::Window) return nullptr;
  const app::WindowChoices& choices = options.window;
  frontend::WindowOptions window;
  window.scaling = {choices.aspect, choices.integer_scaling};
  window.scale = choices.scale;
  window.fullscreen = choices.fullscreen;
  window.screenshot_folder = choices.screenshot_folder;
  return std::make_unique<frontend::DeferredWindow>(
      frontend::DeferredWindow::FromModule(std::move(window), script), script, headless);
}

void ReportStop(const vpc::MachineStop& stop) {
  std::cout.flush();
  // Closing the window stops the run without a word.
  if (!stop.message.empty()) std::cerr << "vkstrt: " << stop.message << '\n';
}

int RunLauncher(vpc::MachineConfig config, frontend::HeadlessFrontend& headless,
                frontend::DeferredWindow* window) {
  vpc::Machine machine(std::move(config));
  machine.console().SetHostOutput(&std::cout);
  machine.SetFrontend(window != nullptr ? static_cast<vpc::FrontendHooks*>(window) : &headless);
  vpc::Machine::SetCurrent(&machine);
  // The DPMI start-up hands the program its selector for the first megabyte.
  StartRealModeServices();

  int exit_code = 0;
  bool machine_stopped = false;
  try {
    KorvnMain();
  } catch (const RunErrorStop& stop) {
    WriteRunErrorReport(stop);
    exit_code = kRunErrorExitCode;
  } catch (const vpc::ProgramExit& exit) {
    exit_code = exit.code;
  } catch (const vpc::MachineStop& stop) {
    // A signal ends the run as DOS ends a program: the screen back in text mode.
    if (stop.signal != 0) machine.ReturnToTextMode();
    ReportStop(stop);
    exit_code = stop.code;
    machine_stopped = true;
  }
  if (!machine_stopped) {
    // The screen as the program left it, for the script's last shots.
    try {
      headless.Finish(machine);
    } catch (const vpc::MachineStop& stop) {
      ReportStop(stop);
      exit_code = stop.code;
    }
  }
  std::cout.flush();
  vpc::Machine::SetCurrent(nullptr);
  machine.SetFrontend(nullptr);
  return exit_code;
}

// A reply of the program's own (--help, --version): exit code 0 only once
// it has reached standard output.
int Reply(const std::string& text) {
  std::string error;
  if (vpc::host::WriteStandardOutput(text, error)) return 0;
  std::cerr << "vkstrt: cannot write to standard output: " << error << '\n';
  return app::kOutputExitCode;
}

// The steps of --input FILE; false when it cannot be read or is malformed,
// having said why.
bool ReadInputScript(const std::filesystem::path& file, std::vector<frontend::Step>& steps) {
  std::string text;
  std::string error;
  if (!vpc::host::ReadWholeFile(file, frontend::kMaxInputScriptBytes, text, error)) {
    std::cerr << "vkstrt: --input " << file.string() << ": cannot read it: " << error
              << "; try --help\n";
    return false;
  }
  try {
    steps = frontend::ParseInputScript(text, file.string());
  } catch (const frontend::InputScriptError& bad) {
    std::cerr << "vkstrt: " << bad.what() << '\n';
    return false;
  }
  return true;
}

// A trace that lost lines makes a run that went well end with the output
// error; any other end of the run says more and stands.
int EndFrameTrace(const std::filesystem::path& file, int exit_code) {
  std::string error;
  if (frontend::StopFrameTrace(error)) return exit_code;
  std::cerr << "vkstrt: --trace-frames " << file.string() << ": cannot write it: " << error << '\n';
  return exit_code == 0 ? app::kOutputExitCode : exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = vpc::host::StartProgram(argc, argv);
  app::ParsedOptions parsed =
      app::ParseHostOptions(args, {vpc::host::DisplayAvailable(), std::filesystem::current_path()});
  switch (parsed.request) {
    case app::Request::Help:
      return Reply(app::HelpText());
    case app::Request::Version:
      return Reply(std::string(app::kProgramName) + ' ' + app::kVersion + '\n');
    case app::Request::Error:
      std::cerr << "vkstrt: " << parsed.error << "; try --help\n";
      return app::kUsageExitCode;
    case app::Request::Run:
      break;
  }

  app::HostOptions& options = parsed.options;
  if (options.trace_frames) {
    std::string error;
    if (!frontend::StartFrameTrace(*options.trace_frames, error)) {
      std::cerr << "vkstrt: --trace-frames " << options.trace_frames->string()
                << ": cannot write it: " << error << '\n';
      return app::kUsageExitCode;
    }
  }

  std::vector<frontend::Step> steps;
  if (options.input && !ReadInputScript(*options.input, steps)) return app::kUsageExitCode;
  // From here on a signal ends the run at the machine's next safe point,
  // with the clean-up of a stop (see vpc::Machine::EndOnStopSignal); until
  // here it ends the program at once, also while an input script from a pipe
  // is awaited.
  vpc::host::HandleStopSignals();
  // Both outlive the machine; the window uses the headless runner for the
  // script's steps.
  frontend::HeadlessFrontend headless(std::move(steps), options.max_ticks);
  const std::unique_ptr<frontend::DeferredWindow> window =
      WindowOnItsWay(options, options.input ? &headless : nullptr, headless);
  options.machine.clock = app::ClockFor(options, options.video);
  options.machine.headless = window == nullptr;
  if (options.machine.dos_runner.empty()) options.machine.dos_runner = vpc::DefaultDosRunner();
  options.machine.notice = [](const std::string& line) {
    std::cerr << "vkstrt: " << line << std::endl;
  };
  const int exit_code = RunLauncher(std::move(options.machine), headless, window.get());
  return options.trace_frames ? EndFrameTrace(*options.trace_frames, exit_code) : exit_code;
}
