// SPDX-License-Identifier: GPL-2.0-or-later
// The host options of vkstrt: they set up the virtual PC and its front-end.
// The launcher itself never sees the command line or the environment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_config.h"
#include "platform/host/host_kind.h"
#include "platform/machine/machine_config.h"
#include "vk_version.h"

namespace app {

constexpr const char* kProgramName = "vkstrt";
constexpr const char* kVersion = vk::kVersion;

// Exit code of a malformed option or input script, or one that cannot be read.
constexpr int kUsageExitCode = 2;
// Exit code of an output that cannot be written: the reply to --help or
// --version, the frame trace (as shot and text files of the input script).
constexpr int kOutputExitCode = 2;

enum class VideoKind { Window, Headless };

constexpr int kMaxWindowScale = 8;

// How the window shows the screen (ignored in a headless run).
enum class OpenGlChoice { Auto, On, Off };

struct WindowChoices {
  bool aspect = true;  // 4:3
  bool integer_scaling = false;
  int scale = 3;
  OpenGlChoice opengl = OpenGlChoice::Auto;
  bool fullscreen = false;
  // Absolute: the host's current folder's "screenshots" unless given.
  std::filesystem::path screenshot_folder;
};

// What the options read depends on from the host, passed in so that the
// parsing can be tested.
struct HostEnvironment {
  bool display_available = false;  // DISPLAY or WAYLAND_DISPLAY is set
  std::filesystem::path current_folder;
  // What ~ stands for in a configuration file; empty when HOME is not set.
  std::filesystem::path home;
  // The user's own vkstrt.conf ($XDG_CONFIG_HOME/vkstrt/vkstrt.conf), if
  // there is a place for it.
  std::optional<std::filesystem::path> user_config;
  // The machine's configuration folders, the most important first (each
  // holds vkstrt/vkstrt.conf).
  std::vector<std::filesystem::path> system_configs;
};

struct HostOptions {
  // Drive C: is the host's current folder unless --drive maps it; the clock
  // is left as given here (see `clock`).
  vpc::MachineConfig machine;
  VideoKind video = VideoKind::Headless;
  bool video_given = false;  // --video was given, not chosen from the display
  // Absent: the front-end chooses (virtual when headless, real in a window).
  std::optional<vpc::ClockKind> clock;
  std::optional<std::filesystem::path> input;
  uint64_t max_ticks = 200000;
  // Diagnostics: where the front-end records its presented frames and keys.
  std::optional<std::filesystem::path> trace_frames;
  // Where a window run records what the user does, as an input script.
  std::optional<std::filesystem::path> record;
  // The live preview: the launcher starts again when its folder changes.
  bool watch = false;
  // A window run given no add-on shows the library (see app/library.h).
  bool library = true;
  // Drive C: was mapped (by FOLDER or --drive), not left the current folder.
  bool add_on_given = false;
  WindowChoices window;
};

enum class Request { Run, Help, Version, PrintConfig, WriteConfig, Error };

// One option as it is in force, for --print-config.
struct InForce {
  std::string name;    // the configuration name, "drive"
  std::string value;   // paths absolute; empty for a default that has none
  std::string origin;  // "default" (what stands for none), "command line" or FILE:LINE
  bool is_default = false;
};

struct ConfigFileLooked {
  std::string path;
  bool read = false;  // it was there
};

struct ParsedOptions {
  Request request = Request::Run;
  HostOptions options;
  // Every configuration name (drive once for each drive), in --help's order.
  std::vector<InForce> in_force;
  // Request::Error: a line for each mistake, naming the option (and the
  // file, line and column) and what is wrong with it.
  std::string error;
  // What the run goes on despite: an add-on file's names unknown here.
  std::vector<std::string> warnings;
  // The configuration files looked for, in the order they are read.
  std::vector<ConfigFileLooked> files;
};

// Reads the command line and the configuration files: the user's, then
// vkstrt.conf in the host folder the run starts in; a later one overrides an
// earlier one, and the command line overrides both.
ParsedOptions ParseHostOptions(const std::vector<std::string>& args, const HostEnvironment& env);

// The host folder the run starts in, or nullopt when the start lies on no
// mapped drive.
std::optional<std::filesystem::path> StartFolder(const HostOptions& options);

// What a run would make of an add-on folder's own vkstrt.conf, `file`: the
// mistakes that would stop it and the names it would leave aside.
struct AddOnConfigCheck {
  std::vector<ConfigMistake> errors;
  std::vector<ConfigMistake> warnings;
};
AddOnConfigCheck CheckAddOnConfig(const std::filesystem::path& file);

// The text of --print-config: one `name = value` line per option in force,
// with where it came from as a comment; a configuration file that, read as
// the user's, sets what the command line and the files set (the defaults
// commented out).
std::string ConfigReport(const std::vector<InForce>& in_force,
                         const std::vector<ConfigFileLooked>& files = {});

// The clock a run uses on the front-end it actually gets.
vpc::ClockKind ClockFor(const HostOptions& options, VideoKind video);

// What --write-config writes as the user's file: every option commented
// out, with its default and what it does.
std::string ConfigTemplate();

// Whether a host file name is the launcher's configuration: vkstrt.ini in
// any case, as DOS names it.
bool IsConfigurationName(std::string name);

// The text of --help, in this host's terms or in those of `host`.
std::string HelpText();
std::string HelpText(vpc::host::HostKind host);

// The passages of --help in which the hosts differ: where the player's
// configuration file is, a folder in an example, dragging a folder onto the
// program, the DOS runner's example and default, what the sandbox keeps
// from a program, the default front-end.
struct HelpPlatform {
  std::string config_file;
  std::string example_folder;
  std::string folder_drop;
  std::string dos_runner;
  std::string sandbox;
  std::string video_default;
};
const HelpPlatform& HelpPlatformOf(vpc::host::HostKind host);

// Where an option stands in --help.
enum class HelpSection { VirtualPc, FrontEnd, Window, Answers };
// An option's lines in --help, in the options' order; {NAME} in them stands
// for a passage of HelpPlatform.
struct OptionHelp {
  HelpSection section;
  std::string_view text;
};
std::vector<OptionHelp> OptionHelps();
// An option's lines with the host's passages in place of their {NAME}s.
std::string WithPassages(std::string_view text, const HelpPlatform& platform);
// The man page's list of options, in scdoc: each section's title, then each
// option's synopsis and what it does, from the same lines as --help (the
// POSIX host's passages).
std::string ManPageOptions();
// A configuration name's line in the configuration template and what it says.
struct OptionExample {
  std::string_view line;
  std::string_view what;
};
std::vector<OptionExample> OptionExamples();

// The names that an add-on folder's configuration file may set, in the
// options' order.
std::vector<std::string_view> FolderSettableNames();

// Every option name the parser accepts ("--drive", "-h", ...).
std::vector<std::string_view> OptionNames();

}  // namespace app
