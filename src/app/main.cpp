// SPDX-License-Identifier: GPL-2.0-or-later
// vkstrt: the launcher on the virtual PC. Reads the host options, builds the
// machine and its front-end, and runs the launcher's main routine; the ways a
// run ends all unwind to here.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/host_config.h"
#include "app/host_options.h"
#include "app/library.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "frontend/deferred_window.h"
#include "frontend/frame_trace.h"
#include "frontend/headless.h"
#include "frontend/input_recording.h"
#include "frontend/input_script.h"
#include "frontend/watching_frontend.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_runner.h"
#include "platform/host/display.h"
#include "platform/host/host_file.h"
#include "platform/host/loaded_module.h"
#include "platform/host/local_time.h"
#include "platform/host/program_start.h"
#include "platform/host/replace_file.h"
#include "platform/host/standard_output.h"
#include "platform/host/stop_signals.h"
#include "platform/host/terminal.h"
#include "platform/host/user_folders.h"
#include "platform/machine/machine.h"
#include "platform/machine/stop.h"

namespace {

app::HostEnvironment ReadHostEnvironment() {
  app::HostEnvironment env;
  env.display_available = vpc::host::DisplayAvailable();
  env.current_folder = std::filesystem::current_path();
  env.home = vpc::host::HomeFolder();
  const std::filesystem::path config = vpc::host::UserConfigFolder();
  if (!config.empty()) env.user_config = config / app::kProgramName / app::kConfigFileName;
  env.system_configs = vpc::host::SystemConfigFolders();
  return env;
}

// What a window that does not open means for the run (see --video).
frontend::DeferredWindow::IfNoWindow IfNoWindow(const app::HostOptions& options) {
  frontend::DeferredWindow::IfNoWindow if_no_window{vpc::host::DisplayTried(), {}};
  if (options.video_given) {
    if_no_window.ends_because = "--video window asks for one";
  } else if (!options.input) {
    // Without input a headless run would only wait, unseen.
    if_no_window.ends_because =
        "for a headless run give an input script with --input FILE (see --help)";
  }
  return if_no_window;
}

// The window a run asks for, opening while the launcher starts, or nullptr
// when it asks for none. `script` runs the input script's steps in the
// window too; `headless` goes on when no window opens.
std::unique_ptr<frontend::DeferredWindow> WindowOnItsWay(const app::HostOptions& options,
                                                         frontend::HeadlessFrontend* script,
                                                         frontend::HeadlessFrontend& headless,
                                                         frontend::InputRecording* recording) {
  if (options.video != app::VideoKind::Window) return nullptr;
  const app::WindowChoices& choices = options.window;
  frontend::WindowOptions window;
  window.scaling = {choices.aspect, choices.integer_scaling};
  window.scale = choices.scale;
  window.fullscreen = choices.fullscreen;
  window.opengl = choices.opengl == app::OpenGlChoice::On    ? frontend::OpenGlUse::On
                  : choices.opengl == app::OpenGlChoice::Off ? frontend::OpenGlUse::Off
                                                             : frontend::OpenGlUse::Auto;
  window.screenshot_folder = choices.screenshot_folder;
  window.recording = recording;
  return std::make_unique<frontend::DeferredWindow>(
      frontend::DeferredWindow::FromModule(std::move(window), script), script, headless,
      IfNoWindow(options));
}

// The launcher's state back to that of a program start, but for the
// highlighted entry, which the live preview keeps.
void ResetLauncherForRestart() {
  const uint8_t entry = CurrentEntry;
  ResetLauncherState();
  CurrentEntry = entry;
}

// One line on standard error that may carry an add-on's or a shared
// script's words: their control characters are shown, not obeyed.
void Say(std::string_view line) {
  std::cerr << "vkstrt: " << vpc::host::EscapeControls(line) << std::endl;
}

void ReportStop(const vpc::MachineStop& stop) {
  std::cout.flush();
  // Closing the window stops the run without a word.
  if (!stop.message.empty()) Say(stop.message);
}

// `watch`, when given, stands between the machine and its front-end and may
// end the run for a restart, which `restart` then says. `stopped`: the run
// was ended from outside the launcher (the window closed, a signal, a limit).
// `again`: the library runs another add-on next, the launcher afresh.
int RunLauncher(vpc::MachineConfig config, frontend::HeadlessFrontend& headless,
                frontend::DeferredWindow* window, frontend::WatchingFrontend* watch, bool again,
                bool& restart, bool& stopped) {
  vpc::Machine machine(std::move(config));
  if (again) headless.NewMachine(machine);
  // On a terminal the launcher's text is shown, its control bytes not obeyed;
  // into a file or a pipe it goes as it is.
  machine.console().SetHostOutput(&std::cout, vpc::host::StandardOutputIsTerminal());
  machine.SetFrontend(watch != nullptr    ? static_cast<vpc::FrontendHooks*>(watch)
                      : window != nullptr ? static_cast<vpc::FrontendHooks*>(window)
                                          : &headless);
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
    // The screen as the program left it, for the script's last shots and
    // the window's capture.
    try {
      headless.Finish(machine);
      machine.frontend()->RunEnded(machine);
    } catch (const vpc::MachineStop& stop) {
      ReportStop(stop);
      exit_code = stop.code;
    }
  }
  std::cout.flush();
  stopped = machine_stopped;
  restart = watch != nullptr && watch->TakeRestart();
  // While the machine still runs: the files that the launcher's state holds.
  if (restart) ResetLauncherForRestart();
  if (again) ResetLauncherState();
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

// --write-config: the user's file to start from, never over one there.
int WriteUserConfig(const app::HostEnvironment& environment) {
  namespace fs = std::filesystem;
  if (!environment.user_config) {
    std::cerr << "vkstrt: --write-config: the environment names no folder for your "
                 "configuration file\n";
    return app::kUsageExitCode;
  }
  const fs::path& file = *environment.user_config;
  std::error_code error;
  if (fs::symlink_status(file, error).type() != fs::file_type::not_found) {
    std::cerr << "vkstrt: --write-config: " << file.string()
              << " is there already; it is left as it is\n";
    return app::kUsageExitCode;
  }
  std::string why;
  fs::create_directories(file.parent_path(), error);
  if (error || !vpc::host::ReplaceWholeFile(file, app::ConfigTemplate(), why)) {
    std::cerr << "vkstrt: --write-config: " << file.string()
              << ": cannot write it: " << (error ? error.message() : why) << '\n';
    return app::kOutputExitCode;
  }
  return Reply("vkstrt: wrote " + file.string() + "\n");
}

// The steps of --input FILE; false when it cannot be read or is malformed,
// having said why.
bool ReadInputScript(const std::filesystem::path& file, const app::HostOptions& options,
                     std::vector<frontend::Step>& steps) {
  std::string text;
  std::string error;
  if (!vpc::host::ReadWholeFile(file, frontend::kMaxInputScriptBytes, text, error)) {
    std::cerr << "vkstrt: --input " << file.string() << ": cannot read it: " << error
              << "; try --help\n";
    return false;
  }
  try {
    steps = frontend::ParseInputScript(text, file.string());
    // A script from a pipe (a process substitution, a FIFO) is the player's
    // own command line's: its folder is the current one.
    const std::filesystem::path here = std::filesystem::current_path();
    std::error_code ec;
    const std::filesystem::path own =
        std::filesystem::is_regular_file(file, ec) ? (here / file).parent_path() : here;
    frontend::CheckOutputPlaces(steps, file.string(), here,
                                {own, options.window.screenshot_folder});
  } catch (const frontend::InputScriptError& bad) {
    Say(bad.what());
    return false;
  }
  return true;
}

// Whether the folder the run starts in holds a vkstrt.ini.
bool StartHasConfiguration(const app::HostOptions& options) {
  const std::string& start = options.machine.start;
  const vpc::Dos dos(options.machine.drives, start);
  const std::optional<std::filesystem::path> ini =
      dos.HostPath(start + (start.ends_with('\\') ? "" : "\\") + "VKSTRT.INI");
  std::error_code error;
  return ini && std::filesystem::exists(*ini, error);
}

// A window run given no add-on, in a folder that holds none: the library
// (not for an author's --watch or --record, which follow one folder).
bool ShowsLibrary(const app::HostOptions& options, bool window) {
  return window && options.library && !options.add_on_given && !options.watch && !options.record &&
         !StartHasConfiguration(options);
}

// The demo to offer: the one beside the program in its build tree, else the
// copy vkstrt-demo plays, made from the installed demo (read-only, and the
// launcher writes into its folder) as vkstrt-demo makes it: aside, then
// moved into place whole.
std::optional<std::filesystem::path> DemoFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = vpc::host::RunningProgramFile().parent_path();
  if (fs::is_regular_file(program / "demo" / "vkstrt.ini", error)) return program / "demo";
  if (vpc::host::UserDataFolder().empty()) return std::nullopt;
  const fs::path copy = vpc::host::UserDataFolder() / app::kProgramName / "demo";
  if (fs::is_directory(copy, error)) return copy;
  const fs::path installed = program.parent_path() / "share" / app::kProgramName / "demo";
  if (!fs::is_regular_file(installed / "vkstrt.ini", error)) return std::nullopt;
  const fs::path part =
      copy.string() + ".part-" + std::to_string(vpc::host::WallClockNanoseconds());
  fs::create_directories(copy.parent_path(), error);
  fs::copy(installed, part, fs::copy_options::recursive, error);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(part, error))
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
  fs::rename(part, copy, error);
  fs::remove_all(part, error);  // another start made it first, or the copy failed
  return fs::is_directory(copy, error) ? std::optional<fs::path>(copy) : std::nullopt;
}

// The library and the add-ons chosen in it, until Escape in the library or
// the run is ended from outside.
int RunLibrary(app::HostOptions& options, frontend::HeadlessFrontend& headless,
               frontend::DeferredWindow& window) {
  const std::filesystem::path here = std::filesystem::current_path();
  app::PlayedFolders played(vpc::host::UserStateFolder() / app::kProgramName / "library");
  const std::optional<std::filesystem::path> demo = DemoFolder();
  int exit_code = 0;
  for (;;) {
    std::optional<std::filesystem::path> chosen;
    {
      vpc::MachineConfig config = options.machine;
      vpc::Machine machine(std::move(config));
      headless.NewMachine(machine);
      machine.SetFrontend(&window);
      vpc::Machine::SetCurrent(&machine);
      try {
        chosen = app::ChooseAddOn(machine, played, demo, here);
      } catch (const vpc::MachineStop& stop) {
        ReportStop(stop);
        exit_code = stop.code;
      }
      vpc::Machine::SetCurrent(nullptr);
      machine.SetFrontend(nullptr);
    }
    if (!chosen) return exit_code;
    std::error_code error;
    options.machine.drives['C'] = std::filesystem::canonical(*chosen, error);
    options.machine.start = "C:\\";
    bool restart = false;
    bool stopped = false;
    exit_code = RunLauncher(options.machine, headless, &window, nullptr, true, restart, stopped);
    if (stopped) return exit_code;
  }
}

// The launcher says so itself when it finds no vkstrt.ini; the host adds
// where it looked and how to look elsewhere.
void NoteMissingIni(const app::HostOptions& options) {
  if (StartHasConfiguration(options)) return;
  const std::string& start = options.machine.start;
  const std::optional<std::filesystem::path> folder = app::StartFolder(options);
  std::cerr << "vkstrt: no vkstrt.ini in the host folder "
            << (folder ? folder->string() : std::string("?")) << " (" << start
            << "); to start elsewhere run vkstrt FOLDER or give --start\n";
}

// An output of `option` that could not be written whole (`error`) makes a
// run that went well end with the output error; any other end of the run
// says more and stands.
int EndOutput(const char* option, const std::filesystem::path& file, const std::string& error,
              int exit_code) {
  std::cerr << "vkstrt: " << option << ' ' << file.string() << ": " << error << '\n';
  return exit_code == 0 ? app::kOutputExitCode : exit_code;
}

// The recording of --record, made before the run so that a file that
// cannot be written stops it at once; nullptr having said why.
std::unique_ptr<frontend::InputRecording> OpenRecording(const std::filesystem::path& file) {
  std::string error;
  std::unique_ptr<frontend::InputRecording> recording = frontend::InputRecording::Open(file, error);
  if (!recording) std::cerr << "vkstrt: --record " << file.string() << ": " << error << '\n';
  return recording;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = vpc::host::StartProgram(argc, argv);
  const app::HostEnvironment environment = ReadHostEnvironment();
  app::ParsedOptions parsed = app::ParseHostOptions(args, environment);
  // A file's words may hold control bytes: shown, never obeyed (Say).
  for (const std::string& warning : parsed.warnings)
    Say("warning: " + warning);
  switch (parsed.request) {
    case app::Request::Help:
      return Reply(app::HelpText());
    case app::Request::PrintConfig:
      return Reply(app::ConfigReport(parsed.in_force, parsed.files));
    case app::Request::WriteConfig:
      return WriteUserConfig(environment);
    case app::Request::Version:
      return Reply(std::string(app::kProgramName) + ' ' + app::kVersion + '\n');
    case app::Request::Error: {
      // Every mistake, a line each; the hint once, after the last.
      std::string_view rest = parsed.error;
      for (size_t end; (end = rest.find('\n')) != std::string_view::npos;
           rest.remove_prefix(end + 1))
        Say(rest.substr(0, end));
      Say(std::string(rest) + "; try --help");
      return app::kUsageExitCode;
    }
    case app::Request::Run:
      break;
  }

  app::HostOptions& options = parsed.options;
  // No display for the window it would open, and no script to run headless:
  // such a run would only wait, unseen, until the tick limit.
  if (!options.video_given && options.video == app::VideoKind::Headless && !options.input) {
    std::cerr << "vkstrt: cannot open a window " << vpc::host::DisplayTried()
              << "; for a headless run give an input script with --input FILE (see --help)\n";
    return app::kUsageExitCode;
  }
  if (options.trace_frames) {
    std::string error;
    if (!frontend::StartFrameTrace(*options.trace_frames, error)) {
      std::cerr << "vkstrt: --trace-frames " << options.trace_frames->string()
                << ": cannot write it: " << error << '\n';
      return app::kUsageExitCode;
    }
  }

  std::vector<frontend::Step> steps;
  if (options.input && !ReadInputScript(*options.input, options, steps)) return app::kUsageExitCode;
  // From here on a signal ends the run at the machine's next safe point,
  // with the clean-up of a stop (see vpc::Machine::EndOnStopSignal); until
  // here it ends the program at once, also while an input script from a pipe
  // is awaited.
  vpc::host::HandleStopSignals();
  // Both outlive the machine; the window uses the headless runner for the
  // script's steps.
  frontend::HeadlessFrontend headless(std::move(steps), options.max_ticks,
                                      options.input ? options.input->string() : "");
  // Outlives the window, which writes to it.
  std::unique_ptr<frontend::InputRecording> recording;
  if (options.record && !(recording = OpenRecording(*options.record))) return app::kUsageExitCode;
  const std::unique_ptr<frontend::DeferredWindow> window =
      WindowOnItsWay(options, options.input ? &headless : nullptr, headless, recording.get());
  options.machine.clock = app::ClockFor(options, options.video);
  options.machine.headless = window == nullptr;
  if (options.machine.dos_runner.empty()) options.machine.dos_runner = vpc::DefaultDosRunner();
  options.machine.notice = [](const std::string& line) { Say(line); };
  const bool library = ShowsLibrary(options, window != nullptr);
  if (!library) NoteMissingIni(options);
  std::optional<frontend::WatchingFrontend> watch;
  if (options.watch) {
    frontend::DeferredWindow* shown = window.get();
    watch.emplace(shown != nullptr ? static_cast<vpc::FrontendHooks&>(*shown) : headless,
                  options.machine.drives.at('C'));
    if (!watch->Limited().empty()) Say("--watch: " + watch->Limited());
  }
  int exit_code = 0;
  if (library) {
    exit_code = RunLibrary(options, headless, *window);
  } else {
    for (bool restart = true, stopped = false; restart;) {
      exit_code = RunLauncher(options.machine, headless, window.get(), watch ? &*watch : nullptr,
                              false, restart, stopped);
      if (restart) std::cerr << "vkstrt: the folder changed: starting the launcher again\n";
    }
  }
  if (std::string error; recording && !recording->Close(error)) {
    exit_code = EndOutput("--record", recording->file(), error, exit_code);
  }
  if (std::string error; options.trace_frames && !frontend::StopFrameTrace(error)) {
    exit_code =
        EndOutput("--trace-frames", *options.trace_frames, "cannot write it: " + error, exit_code);
  }
  return exit_code;
}
