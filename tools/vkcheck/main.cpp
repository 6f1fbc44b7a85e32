// vkcheck: tells the author of a launcher folder what the launcher would do
// with it that they probably do not want.
//
//   vkcheck [--start C:\PATH] FOLDER
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker.h"
#include "platform/host/program_start.h"
#include "platform/host/standard_output.h"

namespace {

constexpr int kFoundNothing = 0;
constexpr int kFoundSomething = 1;
// Also the result when the check throws or the output fails, so 1 is left to mean findings.
constexpr int kUsageError = 2;

// A raw string, so the backslash in C:\PATH is printed as written. The limits and exit codes named
// here are typed by hand and must follow the checks and the constants above.
constexpr const char* kHelp = R"(usage: vkcheck [--start C:\PATH] FOLDER

Reads the launcher folder FOLDER as vkstrt does when it is started there
(FOLDER is drive C:) with the launcher's own readers, and reports, file by
file and line by line, what the launcher would do that its author probably
does not want:
  - in vkstrt.ini: a word that is no keyword (the reader skips it), a number
    that would stop the launcher with "Invalid input", a caption or label
    longer than 23 bytes (it is cut), more than 255 entries or labels, a
    value read as a keyword, a menu entry whose script cannot be opened;
  - in the font descriptions: a description or glyph picture that is missing,
    an invalid code, a code above 255;
  - in the scripts: a word that is no command (a misspelt command, the second
    word of an unquoted text), which ends the script there; an invalid number;
  - pictures (the menu background, the intro pictures, "logo") that are
    missing or not 320x200 8-bit BMPs with their pixels at 1078; glyphs and
    sprites that are missing or not uncompressed 8-bit TGAs.
Nothing in FOLDER is changed and no command of a script is run.

  --start C:\PATH  the folder the launcher starts in, where it finds
                   vkstrt.ini (default C:\, FOLDER itself)
  -h, --help       this text

Exit code: 0 when nothing is found, 1 when something is, 2 for a usage error
or when the check cannot be done or its report cannot be written.
)";

// With help set, check.folder stays empty and must not be used.
struct Arguments {
  bool help = false;
  vkcheck::CheckOptions check;
};

// Fills `error` whenever it returns nullopt. The loop starts at index 0, so argv must not hold the
// program's name, which would count as a folder. A bad option fails even after -h, because the
// loop returns at once.
std::optional<Arguments> Parse(const std::vector<std::string>& argv, std::string& error) {
  Arguments a;
  std::vector<std::string> folders;
  const size_t argc = argv.size();
  for (size_t i = 0; i < argc; ++i) {
    const std::string& arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      a.help = true;
    } else if (arg == "--start") {
      if (i + 1 == argc) {
        error = "--start needs a folder such as C:\\GAME";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like: "--start --help" fails as a path rather
      // than showing the help. A repeated --start replaces the earlier one.
      a.check.start = argv[++i];
      // The length is tested first because substr(1, 2) throws on an empty string. "C:\" and
      // "c:\GAME" pass; "C:" is too short and "D:\GAME" is on the wrong drive.
      if (a.check.start.size() < 3 || (a.check.start[0] != 'C' && a.check.start[0] != 'c') ||
          a.check.start.substr(1, 2) != ":\\") {
        error = "--start " + a.check.start + ": expected a folder of drive C:, such as C:\\GAME";
        return std::nullopt;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      folders.push_back(arg);
    }
  }
  // Help comes before the folder tests, so it needs no folder.
  if (a.help) return a;
  if (folders.size() != 1) {
    error = folders.empty() ? "no folder given" : "give one folder";
    return std::nullopt;
  }
  std::error_code ec;
  // With the error code overload a path that is missing or cannot be examined gives false instead
  // of an exception, which nothing around Parse would catch.
  if (!std::filesystem::is_directory(folders[0], ec)) {
    error = folders[0] + " is no folder";
    return std::nullopt;
  }
  // A folder that cannot be listed would pass for one without vkstrt.ini.
  if (std::filesystem::directory_iterator(folders[0], ec); ec) {
    error = folders[0] + ": cannot read it: " + ec.message();
    return std::nullopt;
  }
  a.check.folder = std::filesystem::absolute(folders[0]);
  return a;
}

// `exit_code` once `text` has reached standard output: a report
// lost on a full disk must not pass for a clean folder.
int Delivered(std::string_view text, int exit_code) {
  std::string error;
  if (vpc::host::WriteStandardOutput(text, error)) return exit_code;
  std::cerr << "vkcheck: cannot write to standard output: " << error << '\n';
  // Replaces the caller's code: a run without findings whose output fails ends with 2, not 0.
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
  // CheckFolder throws when it cannot make its scratch folder, for one; that ends with 2 and a
  // message on standard error.
  try {
    const std::vector<vkcheck::Finding> findings = vkcheck::CheckFolder(args->check);
    // The report is complete before any of it is written, so a check that throws leaves standard
    // output empty.
    std::string report;
    for (const vkcheck::Finding& finding : findings)
      report += vkcheck::FormatFinding(finding) + '\n';
    return Delivered(report, findings.empty() ? kFoundNothing : kFoundSomething);
  } catch (const std::exception& failure) {
    std::cerr << "vkcheck: " << failure.what() << '\n';
    return kUsageError;
  }
}
