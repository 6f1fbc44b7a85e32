// SPDX-License-Identifier: GPL-2.0-or-later
#include "options.h"

namespace vkconv {

// Reads the arguments once from left to right into an Options, then checks that the choices fit
// together. Element 0 is parsed like the others, so the program's name must not be in the list.
// The first problem ends the work with `error` set, and the options beside it may then be only
// partly filled.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  bool files_only = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as file names. After "--" so does everything else:
    // "-- -o" names a file "-o".
    if (files_only || arg.empty() || arg[0] != '-' || arg == "-") {
      o.files.push_back(arg);
    } else if (arg == "--") {
      files_only = true;
    } else if (arg == "-h" || arg == "--help") {
      o.request = Request::Help;
      // Help skips the rest of the line and the checks below: "--help --bogus" shows the help, but
      // "--bogus --help" is an error.
      return result;
    } else if (arg == "--version") {
      o.request = Request::Version;
    } else if (arg == "--to-cp866" || arg == "--to-utf8") {
      const Direction direction = arg == "--to-cp866" ? Direction::ToCp866 : Direction::ToUtf8;
      // Repeating the same direction is harmless; only the opposite one is refused.
      if (o.direction != Direction::None && o.direction != direction) {
        result.error = "give one of --to-cp866 and --to-utf8";
        return result;
      }
      o.direction = direction;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "-o") {
      if (i + 1 == args.size()) {
        result.error = "-o needs a file";
        return result;
      }
      // The next argument is taken whatever it looks like, even "--check", and the increment keeps
      // the loop from reading it again.
      o.output = args[++i];
    } else {
      result.error = "unknown option " + arg;
      return result;
    }
  }
  // Must precede the checks below, since --version needs neither direction nor file.
  if (o.request == Request::Version) return result;
  if (o.direction == Direction::None) {
    result.error = "give --to-cp866 or --to-utf8";
  } else if (o.files.empty()) {
    result.error = "no file given";
  } else if (!o.output.empty() && o.files.size() != 1) {
    result.error = "-o takes the conversion of one file, not " + std::to_string(o.files.size());
  } else if (!o.output.empty() && o.check) {
    result.error = "--check writes nothing: it takes no -o";
  }
  return result;
}

// The exit codes and rules told here repeat what the conversion code does, so both must change
// together.
std::string HelpText() {
  return R"(usage: vkconv --to-cp866 [--check] FILE...
       vkconv --to-utf8 [--check] FILE...
       vkconv --to-cp866|--to-utf8 FILE -o OUT

Converts the text files of a launcher folder (vkstrt.ini, the scripts, the
font descriptions) between the UTF-8 of today's editors and code page 866,
which the launcher reads, in place.

  --to-cp866  UTF-8 to code page 866, every line ended with CR LF; a byte
              order mark at the start is dropped
  --to-utf8   code page 866 to UTF-8, every line ended with LF
  --check     change nothing: name each file that would change, and exit 1
              if one would
  -o OUT      write the conversion of the one FILE to OUT instead
  -h, --help  this text
  --version   the program's name and version

A character that code page 866 has no place for, or a byte that is not
UTF-8, is reported as FILE:LINE:COLUMN: error: ..., and nothing of that file
is changed. A file in the encoding asked for already is left as it is, with
a note; --to-utf8 refuses a file with control bytes, which is no text. A file
is replaced at once, keeping its permissions: the conversion goes into a
temporary file beside it, which then takes its name. OUT gets the
permissions of FILE.

Exit code: 0 when every file is converted or was already (or, with --check,
none would change), 1 when a file is refused or would change, 2 when a file cannot be
read or written or the command line is wrong.
)";
}

}  // namespace vkconv
