// SPDX-License-Identifier: GPL-2.0-or-later
#include "options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace vkfont {
namespace {

// Spacing below -12 would move the pen backwards through the 16-bit wrap.
constexpr int kMinSpacing = -12;
// The error texts in ReadSampleOption and the help text spell these limits out as plain digits, so
// a change here has to be made there too.
constexpr int kMaxSpacing = 100;
constexpr int kMaxScale = 8;

// The whole text must be one number within low..high. from_chars takes no leading blank or "+",
// and no "-" for an unsigned T; the check on `end` turns away trailing characters, as in "4x", and
// an overflow or an empty text comes back in `ec`.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T low, T high) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<Palette> ParsePalette(std::string_view text) {
  if (text == "vga") return Palette::Vga;
  if (text == "grey" || text == "gray") return Palette::Grey;
  if (text == "ramps") return Palette::Ramps;
  return std::nullopt;
}

// Reads one sample option at args[i] (with its value in the same word after
// "=" or in the next word); an error text, or empty.
std::string ReadSampleOption(const std::vector<std::string>& args, size_t& i, SampleOptions& o) {
  std::string name = args[i];
  std::optional<std::string> value;
  // The first "=" splits the word: "--scale=4" becomes the name "--scale" and the value "4".
  // "--scale=" gives an empty value, which counts as given, so the next word is not taken and the
  // number parser refuses it.
  if (const size_t eq = name.find('='); eq != std::string::npos) {
    value = name.substr(eq + 1);
    name.resize(eq);
  }
  if (name == "--full") {
    if (value) return "--full takes no value";
    o.full_screen = true;
    return {};
  }
  // Names are checked before a value is sought, so a mistyped option at the end of the line is
  // reported as unknown, not as lacking a value. It also leaves the last branch below to the two
  // spellings of colour alone; a new option needs an entry here and a branch there.
  if (name != "--colour" && name != "--color" && name != "--spacing" && name != "--palette" &&
      name != "--scale") {
    return "unknown option " + name;
  }
  if (!value) {
    if (i + 1 >= args.size()) return name + " needs a value";
    // Moves the caller's index too, so that ParseOptions does not read the value again as an
    // argument. The word is taken whatever it looks like, which lets "--spacing -5" work.
    value = args[++i];
  }
  if (name == "--palette") {
    const auto palette = ParsePalette(*value);
    if (!palette) return "--palette takes vga, grey or ramps, not \"" + *value + "\"";
    o.palette = *palette;
  } else if (name == "--scale") {
    const auto scale = ParseNumber<int>(*value, 1, kMaxScale);
    if (!scale) return "--scale takes 1 to 8, not \"" + *value + "\"";
    o.scale = *scale;
  } else if (name == "--spacing") {
    const auto spacing = ParseNumber<int>(*value, kMinSpacing, kMaxSpacing);
    if (!spacing) return "--spacing takes -12 to 100, not \"" + *value + "\"";
    // The range check above keeps the number well within 16 bits. Without this option `spacing`
    // stays unset, which differs from a given 0.
    o.spacing = static_cast<int16_t>(*spacing);
  } else {
    const auto colour = ParseNumber<uint32_t>(*value, 0, UINT32_MAX);
    if (!colour) return name + " takes a number from 0 to 4294967295, not \"" + *value + "\"";
    o.colour = *colour;
  }
  return {};
}

}  // namespace

// Takes the words after the program name, the command first. A non-empty `error` means the options
// may be only partly filled, so callers must test it before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  if (args.empty()) {
    result.error = "no command given";
    return result;
  }
  const std::string& command = args[0];
  // The command of a fresh Options is Help, so the untouched result already asks for it.
  if (command == "--help" || command == "-h" || command == "help") return result;
  if (command == "--version") {
    o.command = Command::Version;
    return result;
  }
  // Both commands take exactly three files or texts; the count is checked once the loop has sorted
  // out the options.
  constexpr size_t kWanted = 3;
  if (command == "cut") {
    o.command = Command::Cut;
  } else if (command == "sample") {
    o.command = Command::Sample;
  } else {
    result.error = "unknown command " + command;
    return result;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // `o` refers to the result's own options, so this drops what was read so far and sets the
      // command back to Help. An error in an earlier word has already returned by then.
      o = Options{};
      return result;
    }
    // A text to sample may itself start with "-"; "--" ends the options.
    if (arg == "--") {
      o.files.insert(o.files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // A lone "-" is kept as an ordinary argument. A text such as "-5" lands here as an option
    // unless "--" comes before it.
    if (arg.size() > 1 && arg[0] == '-') {
      if (o.command != Command::Sample) {
        result.error = "unknown option " + arg;
        return result;
      }
      // May move `i` on by one word. An option given twice simply overwrites its field, so the
      // last one counts.
      result.error = ReadSampleOption(args, i, o.sample);
      if (!result.error.empty()) return result;
      continue;
    }
    o.files.push_back(arg);
  }
  // Words after "--" count as well: "cut a b" ends with "cut takes 3 arguments, not 2".
  if (o.files.size() != kWanted) {
    result.error = command + " takes " + std::to_string(kWanted) + " arguments, not " +
                   std::to_string(o.files.size());
  }
  return result;
}

std::string HelpText() {
  return R"(Usage: vkfont cut SHEET.bmp CODES.txt OUT.fnt
       vkfont sample FONT.fnt TEXT OUT.png [options]
       vkfont sample FONT.txt TEXT OUT.png [options]
       vkfont --help
       vkfont --version

Makes and shows the fonts of the launcher, with the launcher's own font code
run on the virtual PC: the fixed-cell fonts (12 x 15 pixels a character) and
the picture-per-glyph fonts of the menu (vrkfont.txt, sysfont.txt).

cut     Cuts the 137 cells of a font sheet (a 512 x 256 8-bit BMP, pixel data
        at byte 1078) into a 46080-byte binary font file. CODES.txt holds the
        character code (0-255, CP866) of each cell, left to right and row by
        row, separated by blanks or line breaks. The progress lines are the
        launcher's own.
sample  Draws TEXT (UTF-8, converted to CP866; a line break starts a new
        line) with the font on the 320 x 200 screen and writes it as PNG,
        cut to the text with a 4-pixel margin. A FONT whose name ends in
        .txt is a glyph font's description, with its TGA pictures beside
        it: the text is drawn as the menu draws its captions (zero pixels
        are not drawn; the pen moves by a glyph's width plus the spacing,
        by 3 plus the spacing after a space, and after a character
        without a picture, which is named in a warning on standard error,
        as far as after the one before it); lines are as tall as the
        tallest glyph drawn. A glyph picture that cannot be opened, drawn
        as an empty 8 x 8 cell, is named in a warning too.

Sample options:
  --colour N      base colour added to every cell byte (mod 256); default 0
  --spacing N     extra pixels between characters, -12 to 100; default 0,
                  and for a glyph font the launcher's 2
  --palette P     vga (the BIOS default palette, what mode 13h sets),
                  grey (entry i is grey level i) or ramps (16 ramps of 16
                  entries, each from black up to one hue); default vga
  --scale N       enlarge the picture N times (1-8); default 1
  --full          keep the whole 320 x 200 screen

Each file's folder is mapped as a drive of the virtual PC (the first as C:,
the next as D:, ...), and the file is named there; nothing else of the host
is reachable. Names must be valid DOS names in code page 866.

Exit codes: 0 done, 1 a file (or standard output) could not be read or
written, 2 a bad command line.
)";
}

}  // namespace vkfont
