// SPDX-License-Identifier: GPL-2.0-or-later
// vkcheck: tells the author of a launcher folder what the launcher would do
// with it that they probably do not want.
//
//   vkcheck [--start C:\PATH] [--format text|json] FOLDER
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker.h"
#include "platform/host/program_start.h"
#include "platform/host/standard_output.h"
#include "report.h"
#include "vk_version.h"
#include "watch.h"

namespace {

// Turns the command line into one check of a folder and its outcome into an exit code. Parse
// either fills Arguments or leaves a message in its `error` parameter, and main then picks help,
// version, watching or a single check, in that order. Help, version and the single report leave
// through Delivered, so a failed write changes the exit code. Error messages go to standard error
// and do not mix with a report.
constexpr int kFoundNothing = 0;
constexpr int kFoundSomething = 1;
constexpr int kUsageError = 2;

// The raw string keeps backslashes and quotes as typed. The options and exit codes it lists must
// be kept in step with Parse and the constants above.
constexpr const char* kHelp = R"(usage: vkcheck [--start C:\PATH] [--format text|json] FOLDER

Reads the launcher folder FOLDER as vkstrt does when it is started there
(FOLDER is drive C:) with the launcher's own readers, and reports, file by
file and line by line, what the launcher would do that its author probably
does not want:
  - in vkstrt.ini: a word that is no keyword (the reader skips it), a number
    that would stop the launcher with "Invalid input", a caption or label
    longer than 23 bytes (it is cut), more than 255 entries or labels, a
    value read as a keyword, a menu entry whose script cannot be opened;
  - in the font descriptions: a description or glyph picture that is missing,
    an invalid code, a code with no glyph slot (the low 16 bits count);
  - in the scripts: a word that is no command (a misspelt command, the second
    word of an unquoted text), which ends the script there; an invalid number;
  - characters of captions, labels, messages and the version line that the
    font drawing them has no glyph for;
  - text written in UTF-8 in vkstrt.ini, a font description or a script,
    which the launcher reads as code page 866 (convert with vkconv);
  - pictures (the menu background, the intro pictures, "logo") that are
    missing or not 320x200 8-bit BMPs with their pixels at 1078; glyphs and
    sprites that are missing or not uncompressed 8-bit TGAs.
After an invalid number, where the launcher stops, the check goes on at the
next line. Nothing in FOLDER is changed and no command of a script is run.

Each finding is a line "FILE:LINE:COLUMN: severity: message" (FILE: for one
about the whole file), FILE relative to FOLDER; "error" where the launcher
stops or ends, "warning" for the rest.

  --start C:\PATH       the folder the launcher starts in, where it finds
                        vkstrt.ini (default C:\, FOLDER itself)
  --format text|json    the report as lines (the default), or as a JSON
                        array of objects with "file", "line", "column",
                        "severity" and "message"
  --watch               check again whenever a file below FOLDER changes,
                        each report followed by a line "-- N findings"
                        (Ctrl+C ends)
  -h, --help            this text
  --version             the program name and version

Exit code: 0 when nothing is found, 1 when something is, 2 for a usage error
or when the check cannot be done or its report cannot be written.
)";

enum class Format { Text, Json };

// What Parse hands to main. With `help` or `version` set, `check.folder` may still be empty,
// because Parse returns before filling it; otherwise it is the absolute path of a folder that
// could be opened for listing.
struct Arguments {
  bool help = false;
  Format format = Format::Text;
  bool version = false;
  bool watch = false;
  vkcheck::CheckOptions check;
};

std::optional<Arguments> Parse(const std::vector<std::string>& argv, std::string& error) {
  Arguments a;
  std::vector<std::string> folders;
  const size_t argc = argv.size();
  // Starts at index 0 and takes a word without a leading dash for a folder, so `argv` must hold
  // the arguments alone, without the program name.
  for (size_t i = 0; i < argc; ++i) {
    const std::string& arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      a.help = true;
    } else if (arg == "--version") {
      a.version = true;
    } else if (arg == "--watch") {
      a.watch = true;
    } else if (arg == "--start") {
      if (i + 1 == argc) {
        error = "--start needs a folder such as C:\\GAME";
        return std::nullopt;
      }
      a.check.start = argv[++i];
      // The length test comes first and keeps the index and the substr in range. `C:\` and
      // `c:\GAME` pass, `C:GAME` and `D:\` do not. Whether the folder exists is not tested here.
      if (a.check.start.size() < 3 || (a.check.start[0] != 'C' && a.check.start[0] != 'c') ||
          a.check.start.substr(1, 2) != ":\\") {
        error = "--start " + a.check.start + ": expected a folder of drive C:, such as C:\\GAME";
        return std::nullopt;
      }
    } else if (arg == "--format") {
      const std::string value = i + 1 < argc ? argv[++i] : "";
      if (value != "text" && value != "json") {
        error = "--format needs text or json";
        return std::nullopt;
      }
      a.format = value == "json" ? Format::Json : Format::Text;
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" ends up here too. A folder whose name begins with a dash has to be given as
      // `./-name`.
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      // Collected rather than judged at once, so that the test after the loop can tell no folder
      // from several, and options may follow the folder.
      folders.push_back(arg);
    }
  }
  // Comes before the folder tests so that `vkcheck --help` works without a folder. A bad option
  // anywhere on the line has already failed in the loop.
  if (a.help || a.version) return a;
  if (folders.size() != 1) {
    error = folders.empty() ? "no folder given" : "give one folder";
    return std::nullopt;
  }
  std::error_code ec;
  // With the error_code overload a path that cannot be examined gives false instead of throwing;
  // main calls Parse outside its try block.
  if (!std::filesystem::is_directory(folders[0], ec)) {
    error = folders[0] + " is no folder";
    return std::nullopt;
  }
  // A folder that cannot be listed would pass for one without vkstrt.ini.
  if (std::filesystem::directory_iterator(folders[0], ec); ec) {
    error = folders[0] + ": cannot read it: " + ec.message();
    return std::nullopt;
  }
  // An absolute path no longer depends on the current directory of the process.
  a.check.folder = std::filesystem::absolute(folders[0]);
  return a;
}

// `exit_code` once `text` has reached standard output: a report
// lost on a full disk must not pass for a clean folder.
int Delivered(std::string_view text, int exit_code) {
  std::string error;
  if (vpc::host::WriteStandardOutput(text, error)) return exit_code;
  std::cerr << "vkcheck: cannot write to standard output: " << error << '\n';
  // Replaces the code passed in: a run with findings whose report could not be written ends with
  // 2, not 1.
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Arguments> args = Parse(vpc::host::StartProgram(argc, argv), error);
  if (!args) {
    std::cerr << "vkcheck: " << error << "; try --help\n";
    return kUsageError;
  }
  if (args->help) {
    return Delivered(kHelp, kFoundNothing);
  }
  if (args->version) {
    return Delivered(std::string("vkcheck ") + vk::kVersion + '\n', kFoundNothing);
  }
  // WatchFolder gets the check options alone, and its result becomes the exit code.
  if (args->watch) return vkcheck::WatchFolder(args->check);
  // An exception from the check or from building the report ends with 2, so a caller can tell a
  // check that failed from one that found something.
  try {
    const std::vector<vkcheck::Finding> findings = vkcheck::CheckFolder(args->check);
    const std::string report = args->format == Format::Json ? vkcheck::JsonReport(findings)
                                                            : vkcheck::TextReport(findings);
    // Severity plays no part here: a single warning gives 1 just as an error does.
    return Delivered(report, findings.empty() ? kFoundNothing : kFoundSomething);
  } catch (const std::exception& failure) {
    std::cerr << "vkcheck: " << failure.what() << '\n';
    return kUsageError;
  }
}
