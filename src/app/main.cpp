// vkstrt: the launcher on the virtual PC. Reads the host options, builds the
// machine and its front-end, and runs the launcher's main routine; the ways a
// run ends all unwind to here.
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/host_options.h"
#include "core/korvn.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "frontend/frame_trace.h"
#include "frontend/headless.h"
#include "frontend/input_script.h"
#include "platform/dos_runner.h"
#include "platform/machine.h"
#include "platform/stop.h"

namespace {

bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The front-end a run gets for the one it asks for. There is no window
// front-end yet, so a window run is a headless run for now.
app::VideoKind AvailableVideo(app::VideoKind requested) {
  if (requested == app::VideoKind::Window) {
    std::cerr << "vkstrt: there is no window front-end yet; running headless\n";
  }
  return app::VideoKind::Headless;
}

void ReportStop(const vpc::MachineStop& stop) {
  std::cout.flush();
  std::cerr << stop.message << '\n';
}

int RunLauncher(vpc::MachineConfig config, std::vector<frontend::Step> steps, uint64_t max_ticks) {
  // Declared before the machine, so that it outlives it.
  frontend::HeadlessFrontend headless(std::move(steps), max_ticks);
  vpc::Machine machine(std::move(config));
  machine.SetFrontend(&headless);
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::ParsedOptions parsed =
      app::ParseHostOptions(args, {DisplayAvailable(), std::filesystem::current_path()});
  switch (parsed.request) {
    case app::Request::Help:
      std::cout << app::HelpText() << std::flush;
      return 0;
    case app::Request::Version:
      std::cout << app::kProgramName << ' ' << app::kVersion << std::endl;
      return 0;
    case app::Request::Error:
      std::cerr << "vkstrt: " << parsed.error << "; try --help\n";
      return app::kUsageExitCode;
    case app::Request::Run:
      break;
  }

  app::HostOptions& options = parsed.options;
  const app::VideoKind video = AvailableVideo(options.video);
  options.machine.clock = app::ClockFor(options, video);
  options.machine.headless = video == app::VideoKind::Headless;
  if (options.machine.dos_runner.empty()) options.machine.dos_runner = vpc::DefaultDosRunner();

  if (options.trace_frames) {
    std::string error;
    if (!frontend::StartFrameTrace(*options.trace_frames, error)) {
      std::cerr << "vkstrt: --trace-frames: " << error << '\n';
      return app::kUsageExitCode;
    }
  }

  std::vector<frontend::Step> steps;
  if (options.input) {
    try {
      steps = frontend::LoadInputScript(*options.input);
    } catch (const frontend::InputScriptError& error) {
      std::cerr << "vkstrt: " << error.what() << '\n';
      return app::kUsageExitCode;
    }
  }
  return RunLauncher(std::move(options.machine), std::move(steps), options.max_ticks);
}
