// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "font/sfontvga.h"
#include "font/sfontvga_fixed.h"
#include "glyph_layout.h"
#include "glyph_pictures.h"
#include "host_files.h"
#include "platform/board/cp866.h"
#include "platform/capture/screen_capture.h"
#include "platform/host/host_file.h"
#include "platform/host/replace_file.h"
#include "platform/host/scratch_folder.h"
#include "platform/host/standard_output.h"
#include "platform/machine/machine.h"
#include "platform/machine/stop.h"

namespace vkfont {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kMargin = 4;
constexpr int kLineGap = 2;
constexpr int kDacMax = 63;
// As the menu draws its captions: a zero pixel of a glyph is not drawn.
constexpr uint8_t kTransparent = 1;

int Fail(const std::string& message) {
  std::cout.flush();
  std::cerr << "vkfont: " << message << '\n';
  return kFailureExitCode;
}

// The machine the font code runs on, current while this object lives; what
// the code writes on its console is the tool's standard output.
class FontMachine {
 public:
  explicit FontMachine(const DriveMap& drives) : machine_(Config(drives)) {
    machine_.console().SetHostOutput(&std::cout);
    vpc::Machine::SetCurrent(&machine_);
    StartRealModeServices();
  }
  ~FontMachine() { vpc::Machine::SetCurrent(nullptr); }
  FontMachine(const FontMachine&) = delete;
  FontMachine& operator=(const FontMachine&) = delete;

  vpc::Machine& machine() { return machine_; }

 private:
  static vpc::MachineConfig Config(const DriveMap& drives) {
    vpc::MachineConfig config;
    config.drives = drives.drives();
    config.start = "C:\\";
    config.clock = vpc::ClockKind::Virtual;
    return config;
  }
  vpc::Machine machine_;
};

// DOS names for the host files, in order, with their folders mapped; the
// first `inputs` of them are checked as files to read first. Empty, or the
// message to fail with.
std::string MapFiles(const std::vector<std::string>& files, size_t inputs, DriveMap& drives,
                     std::vector<std::string>& names) {
  for (size_t i = 0; i < inputs; ++i) {
    const std::string problem = InputFileProblem(files[i]);
    if (!problem.empty()) return files[i] + ": " + problem;
  }
  std::string error;
  for (const std::string& file : files) {
    std::string name;
    if (!drives.Add(file, name, error)) return error;
    names.push_back(name);
  }
  return {};
}

std::string StopText(const RunErrorStop& stop) {
  return InOutErrorText(stop.error) + " (run-time error " +
         std::to_string(static_cast<int>(stop.error)) + ")";
}

// --- sample ----------------------------------------------------------------

void SetPalette(vpc::VideoCard& card, Palette palette) {
  switch (palette) {
    case Palette::Vga:
      return;  // as the mode set left it
    case Palette::Grey:
      for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i * kDacMax / 255);
        card.SetPaletteEntry(static_cast<uint8_t>(i), v, v, v);
      }
      return;
    case Palette::Ramps:
      // Ramp k (entries 16k to 16k + 15) rises from black to hue k; ramp 0 is grey.
      for (int i = 0; i < 256; ++i) {
        const int ramp = i / 16;
        const double level = (i % 16) / 15.0;
        double rgb[3] = {1, 1, 1};
        if (ramp > 0) {
          const double hue = (ramp - 1) * 6.0 / 15.0;  // 0 to 6 around the colour wheel
          for (int channel = 0; channel < 3; ++channel) {
            // Red peaks at hue 0, green at 2, blue at 4.
            double d = std::fabs(std::fmod(hue - channel * 2.0 + 9.0, 6.0) - 3.0);
            rgb[channel] = std::clamp(d - 1.0, 0.0, 1.0);
          }
        }
        const auto at = [&](int c) {
          return static_cast<uint8_t>(std::lround(rgb[c] * level * kDacMax));
        };
        card.SetPaletteEntry(static_cast<uint8_t>(i), at(0), at(1), at(2));
      }
      return;
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int LineWidth(const std::string& line, int spacing) {
  if (line.empty()) return 0;
  return static_cast<int>(line.size() - 1) * (kCellWidth + spacing) + kCellWidth;
}

vpc::ScreenImage Crop(const vpc::ScreenImage& screen, int width, int height) {
  vpc::ScreenImage out = screen;
  out.width = width;
  out.height = height;
  out.pixels.clear();
  for (int y = 0; y < height; ++y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width;
    out.pixels.insert(out.pixels.end(), row, row + width);
  }
  return out;
}

vpc::ScreenImage Enlarge(const vpc::ScreenImage& image, int scale) {
  if (scale == 1) return image;
  vpc::ScreenImage out = image;
  out.width = image.width * scale;
  out.height = image.height * scale;
  out.pixels.clear();
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x)
      out.pixels.push_back(image.pixels[(y / scale) * image.width + x / scale]);
  }
  return out;
}

// What Create would silently get wrong: a file it cannot open for reading
// and writing, or one of the wrong size.
std::string CheckFontFile(const std::string& dos_name, const std::string& shown) {
  BinaryFile file;
  if (const uint16_t error = file.Reset(dos_name); error != 0) {
    return shown + ": cannot be opened for reading and writing: " +
           InOutErrorText(static_cast<InOutError>(error)) + "; the font would stay empty";
  }
  const uint32_t size = file.FileSize();
  file.Close();
  if (size != kFontFileBytes) {
    return shown + " is " + std::to_string(size) + " bytes; a font file is " +
           std::to_string(kFontFileBytes);
  }
  return {};
}

// False, having said why, when the text does not fit the screen with its margins.
bool FitsTheScreen(uint32_t width, uint32_t height) {
  if (width + 2 * kMargin <= kScreenWidth && height + 2 * kMargin <= kScreenHeight) return true;
  std::cerr << "vkfont: the text needs " << width << " x " << height
            << " pixels; the screen has room for " << kScreenWidth - 2 * kMargin << " x "
            << kScreenHeight - 2 * kMargin << " (split it into lines)\n";
  return false;
}

// The screen as drawn, cut to the text and its margins unless all of it is
// wanted, into the PNG file.
int WriteSample(vpc::Machine& machine, const Options& options, int width, int height) {
  const SampleOptions& o = options.sample;
  vpc::ScreenImage image = vpc::CaptureScreen(machine);
  if (!o.full_screen) image = Crop(image, width + 2 * kMargin, height + 2 * kMargin);
  image = Enlarge(image, o.scale);
  std::string error;
  if (!vpc::WritePng(image, options.files[2], error)) {
    return Fail(options.files[2] + ": " + error);
  }
  return Delivered("vkfont: wrote " + options.files[2] + " (" + std::to_string(image.width) +
                   " x " + std::to_string(image.height) + ")\n");
}

// The sample of a picture-per-glyph font: its description is read, and its
// pictures loaded, by the launcher's own code, which then draws the text as
// the menu draws its captions (zero pixels left as they are).
int SampleGlyphFont(const Options& options, const std::vector<std::string>& lines,
                    FontMachine& machine, const std::string& dos_name) {
  const SampleOptions& o = options.sample;
  TvgaGraphFont2 font;
  std::vector<std::pair<uint8_t, std::string>> unopened;
  try {
    // The description is on C:, and its pictures beside it.
    unopened = UnopenedPictures("C:", dos_name, lines);
    font.Create("C:", dos_name, o.spacing.value_or(kFontSpacing));
  } catch (const RunErrorStop& stop) {
    return Fail(options.files[0] + ": reading the font failed: " + StopText(stop));
  }
  const GlyphLayout layout = LayOutGlyphs(font, lines, kLineGap);
  const auto shown = [](uint8_t code) {
    return "\"" + vpc::Cp866ToUtf8(std::string(1, static_cast<char>(code))) + "\" (" +
           std::to_string(code) + ")";
  };
  for (const uint8_t code : layout.missing)
    std::cerr << "vkfont: warning: no glyph for " << shown(code) << '\n';
  for (const auto& [code, picture] : unopened) {
    std::cerr << "vkfont: warning: the picture " << vpc::Cp866ToUtf8(picture) << " of "
              << shown(code) << " cannot be opened: an empty 8 x 8 cell takes its place\n";
  }
  if (layout.width == 0) {
    std::cerr << "vkfont: the text draws nothing with this font\n";
    return kUsageExitCode;
  }
  if (!FitsTheScreen(layout.width, layout.height)) return kUsageExitCode;
  try {
    InitVgaMode();
    SetPalette(machine.machine().card(), o.palette);
    for (size_t i = 0; i < lines.size(); ++i) {
      font.DrawString(kMargin, static_cast<uint16_t>(kMargin + i * layout.line_pitch), lines[i],
                      o.colour, kTransparent);
    }
  } catch (const RunErrorStop& stop) {
    return Fail("drawing the sample failed: " + StopText(stop));
  }
  return WriteSample(machine.machine(), options, static_cast<int>(layout.width),
                     static_cast<int>(layout.height));
}

// The sample of a fixed-cell font file, drawn by the launcher's own code.
int SampleFixedFont(const Options& options, const std::vector<std::string>& lines,
                    FontMachine& machine, const std::string& dos_name) {
  const SampleOptions& o = options.sample;
  int width = 0;
  for (const std::string& line : lines)
    width = std::max(width, LineWidth(line, o.spacing.value_or(0)));
  const int height =
      lines.empty() ? 0 : static_cast<int>(lines.size()) * (kCellHeight + kLineGap) - kLineGap;
  if (width == 0) {
    std::cerr << "vkfont: the text is empty\n";
    return kUsageExitCode;
  }
  if (!FitsTheScreen(width, height)) return kUsageExitCode;

  try {
    if (const std::string problem = CheckFontFile(dos_name, options.files[0]); !problem.empty()) {
      return Fail(problem);
    }
    InitVgaMode();
    SetPalette(machine.machine().card(), o.palette);
    TvgaGraphFont font;
    font.Create(dos_name, o.spacing.value_or(0));
    for (size_t i = 0; i < lines.size(); ++i) {
      font.DrawString(kMargin, static_cast<uint16_t>(kMargin + i * (kCellHeight + kLineGap)),
                      lines[i], o.colour);
    }
  } catch (const RunErrorStop& stop) {
    return Fail("drawing the sample failed: " + StopText(stop));
  }
  return WriteSample(machine.machine(), options, width, height);
}

}  // namespace

int Delivered(const std::string& text) {
  std::string error;
  if (vpc::host::WriteStandardOutput(text, error)) return 0;
  return Fail("cannot write to standard output: " + error);
}

int RunCut(const Options& options) {
  DriveMap drives;
  std::vector<std::string> names;
  // The sheet and its code list are read; the font is written in a scratch
  // folder first and then takes its name whole, as every output does.
  const std::vector<std::string> inputs(options.files.begin(), options.files.begin() + 2);
  if (const std::string failure = MapFiles(inputs, 2, drives, names); !failure.empty()) {
    return Fail(failure);
  }
  std::string made_name;
  std::string error;
  // The output's folder and name are checked before any work.
  if (DriveMap output; !output.Add(options.files[2], made_name, error)) return Fail(error);
  const std::unique_ptr<vpc::host::ScratchFolder> scratch =
      vpc::host::ScratchFolder::Make("vkfont-");
  const std::filesystem::path made = scratch ? scratch->path() / "font.fnt" : "";
  if (!scratch || !drives.Add(made, made_name, error)) return Fail("no scratch folder: " + error);
  names.push_back(made_name);

  FontMachine machine(drives);
  TvgaDevGraphFont font;
  try {
    font.CreateFromFile(names[0], names[1]);
  } catch (const RunErrorStop& stop) {
    std::cout << '\n';
    switch (stop.error) {
      case InOutError::ReadPastEnd:
        return Fail(options.files[0] + " is shorter than " + std::to_string(kSheetPixelsAt) +
                    " + " + std::to_string(kSheetWidth * kSheetHeight) + " bytes");
      case InOutError::InvalidInput:
        return Fail(options.files[1] + ": a word that is not a number follows the codes above");
      default:
        return Fail("cutting the sheet failed: " + StopText(stop));
    }
  }
  std::cout << '\n';
  try {
    font.SaveToFile(names[2]);
  } catch (const RunErrorStop& stop) {
    return Fail(options.files[2] + ": writing the font failed: " + StopText(stop));
  }
  std::string bytes;
  if (!vpc::host::ReadWholeFile(made, kFontFileBytes, bytes, error) ||
      !vpc::host::ReplaceWholeFile(options.files[2], bytes, error)) {
    return Fail(options.files[2] + ": writing the font failed: " + error);
  }
  return Delivered("vkfont: wrote " + options.files[2] + " (" + std::to_string(kFontFileBytes) +
                   " bytes)\n");
}

int RunSample(const Options& options) {
  const auto text = vpc::Utf8ToCp866(options.files[1]);
  if (!text) {
    std::cerr << "vkfont: the text is not UTF-8 or has a character outside code page 866\n";
    return kUsageExitCode;
  }
  const std::vector<std::string> lines = SplitLines(*text);
  DriveMap drives;
  std::vector<std::string> names;
  if (const std::string failure = MapFiles({options.files[0]}, 1, drives, names);
      !failure.empty()) {
    return Fail(failure);
  }
  FontMachine machine(drives);
  if (IsGlyphFontDescription(options.files[0])) {
    return SampleGlyphFont(options, lines, machine, names[0]);
  }
  return SampleFixedFont(options, lines, machine, names[0]);
}

}  // namespace vkfont
