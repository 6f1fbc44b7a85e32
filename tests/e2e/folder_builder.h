// SPDX-License-Identifier: GPL-2.0-or-later
// Builds a launcher folder for a headless run of vkstrt: vkstrt.ini, fonts
// made of tiny TGA glyphs, 320x200 BMP pictures, scripts; runs vkstrt in it
// with an input script and reads its PNG shots back.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/picture_files.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"

namespace e2e {

namespace fs = std::filesystem;

// A PNG shot read back with libpng.
struct Shot {
  bool ok = false;
  bool indexed = false;
  uint32_t width = 0, height = 0;
  std::vector<Rgb> palette;
  std::vector<uint8_t> pixels;  // indexed: one byte a pixel

  uint8_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

inline Shot ReadShot(const fs::path& file) {
  const testing_png::DecodedPng png = testing_png::ReadPng(file);
  Shot out;
  out.ok = png.ok;
  out.width = png.width;
  out.height = png.height;
  out.indexed = png.colour_type == PNG_COLOR_TYPE_PALETTE;
  for (const png_color& c : png.palette)
    out.palette.push_back({c.red, c.green, c.blue});
  out.pixels = png.pixels;
  return out;
}

// A 6-bit DAC value as a shot shows it.
inline uint8_t Widen(uint8_t dac) {
  return static_cast<uint8_t>((dac << 2) | (dac >> 4));
}
// What the DAC makes of an 8-bit picture colour, as a shot shows it.
inline Rgb Shown(Rgb c) {
  return {Widen(static_cast<uint8_t>(c.r >> 2)), Widen(static_cast<uint8_t>(c.g >> 2)),
          Widen(static_cast<uint8_t>(c.b >> 2))};
}

// The glyph every printable ASCII code gets in the test fonts: a solid
// block of pixel value 1, so that text shows as base colour + 1.
constexpr uint16_t kGlyphWidth = 4;
constexpr uint16_t kGlyphHeight = 6;
constexpr uint8_t kGlyphValue = 1;

class LauncherFolder {
 public:
  // The resource folder is `res` below the folder (configuration: dir res).
  explicit LauncherFolder(const std::string& name) : root_(scratch_.Folder(name)) { Fonts(); }

  const fs::path& root() const { return root_; }
  fs::path res() const { return root_ / "res"; }

  // Writes a file by its path relative to the folder ("/" separated).
  void Write(const std::string& relative, const std::string& bytes) const {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    WriteFile(path, bytes);
  }
  std::string Read(const std::string& relative) const { return ReadFile(root_ / relative); }

  // vkstrt.ini: "dir res" and then `settings`.
  void Ini(const std::string& settings) const { Write("vkstrt.ini", "dir res\r\n" + settings); }
  void Script(const std::string& name, const std::string& text) const {
    Write("res/script/" + name, text);
  }
  void Background(const std::function<Rgb(int)>& colour,
                  const std::function<uint8_t(int, int)>& pixel) const {
    Write("res/mmenu.bmp", MakeBmp(colour, pixel));
  }
  // Both intro pictures, plain grey, so that the intro takes its full time.
  void IntroPictures() const {
    const std::string bmp = MakeBmp(
        [](int i) {
          return Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
        },
        [](int, int) { return uint8_t{128}; });
    Write("korvn/logo1.bmp", bmp);
    Write("korvn/logo2.bmp", bmp);
  }

  // Runs vkstrt headless with `input` as its input script.
  RunResult Run(const std::string& input, std::vector<std::string> extra = {}) const {
    const fs::path script = root_.parent_path() / (root_.filename().string() + ".input");
    WriteFile(script, input);
    std::vector<std::string> args{"--video", "headless", "--input", script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunVkstrt(args, root_);
  }

  Shot ShotAt(const std::string& name) const { return ReadShot(root_ / name); }

 private:
  void Fonts() const {
    std::vector<uint8_t> block(kGlyphWidth * kGlyphHeight, kGlyphValue);
    Write("res/font/g.tga", MakeTga(kGlyphWidth, kGlyphHeight, block));
    std::string description;
    for (int code = 33; code < 127; ++code)
      description += std::to_string(code) + " g.tga\r\n";
    description += "0 end\r\n";
    Write("res/font/sysfont.txt", description);
    Write("res/font/vrkfont.txt", description);
  }

  test_support::ScratchFolder scratch_;
  fs::path root_;
};

}  // namespace e2e
