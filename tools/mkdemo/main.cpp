// SPDX-License-Identifier: GPL-2.0-or-later
// mkdemo: writes the demo folder that `make run` starts the launcher in.
//
//   mkdemo [--source DIR] OUTDIR [HOST_PROGRAM]
//   mkdemo --icons OUTDIR [--ico FILE]
//
// The configurations, scripts and the add-on's readme come from the text
// sources in DIR (the project's demo/ folder by default); the pictures, the
// sprites and both fonts are drawn here, the fonts from Debian's console
// fonts. HOST_PROGRAM (by default demo-hello next to this program) becomes
// BIN\HELLO, the program the demo's scripts start. With --icons it writes
// the program's icons instead (icon.h).

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "dos_text.h"
#include "glyphs.h"
#include "icon.h"
#include "image.h"
#include "platform/vga/psf_font.h"

namespace fs = std::filesystem;

namespace {

using mkdemo::WriteFile;

constexpr const char* kConsoleFonts = "/usr/share/consolefonts";
// The system font is narrow, so that the Russian version line fits the
// screen's width, and short, as it is drawn at row 190.
constexpr std::array<const char*, 3> kSmallFonts = {
    "FullCyrSlav-Terminus12x6.psf.gz", "CyrSlav-Terminus12x6.psf.gz", "Uni2-Terminus12x6.psf.gz"};

// The resource folder both configurations name ("RES" and "\RES").
constexpr const char* kResources = "RES";
// The Russian configuration is started from its own folder, as the launcher
// reads vkstrt.ini from the folder it starts in.
constexpr const char* kRussianFolder = "RU";
constexpr const char* kHostProgram = "BIN/HELLO";
// The add-on's data file: more than two copy blocks of 2,048 bytes.
constexpr size_t kAddonDataBytes = 5000;

struct Arguments {
  fs::path source = MKDEMO_SOURCE_DIR;
  fs::path out;
  std::optional<fs::path> host_program;
  bool icons = false;
  fs::path ico;  // with --icons: the Windows icon too
};

std::optional<Arguments> Parse(int argc, char** argv) {
  Arguments a;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--source" && i + 1 < argc) {
      a.source = argv[++i];
    } else if (arg == "--icons") {
      a.icons = true;
    } else if (arg == "--ico" && i + 1 < argc) {
      a.ico = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > (a.icons ? 1 : 2)) return std::nullopt;
  a.out = positional[0];
  if (positional.size() == 2) a.host_program = positional[1];
  return a;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where a text source goes in the demo folder.
fs::path TargetOf(const fs::path& relative) {
  if (relative == "vkstrt.ini") return relative;
  if (relative == "vkstrt-ru.ini") return fs::path(kRussianFolder) / "vkstrt.ini";
  if (*relative.begin() == kResources) return relative;
  throw std::runtime_error("demo source " + relative.string() +
                           " has no place in the demo folder (vkstrt.ini, vkstrt-ru.ini, RES/...)");
}

void WriteTexts(const fs::path& source, const fs::path& out) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), source);
    WriteFile(out / TargetOf(relative),
              mkdemo::ToDosText(ReadText(entry.path()), relative.string()));
  }
}

vpc::PsfFont LoadFont(bool small) {
  std::optional<vpc::PsfFont> font;
  if (small) {
    for (const char* name : kSmallFonts) {
      font = vpc::PsfFont::Load(fs::path(kConsoleFonts) / name);
      if (font) break;
    }
  } else {
    font = vpc::PsfFont::LoadDefault();
  }
  if (!font) {
    throw std::runtime_error(std::string("no ") + (small ? "6x12" : "8x16") +
                             " Cyrillic console font in " + kConsoleFonts +
                             " (Debian package console-setup-linux)");
  }
  return *std::move(font);
}

void WritePictures(const fs::path& out, const vpc::PsfFont& big, mkdemo::Palette& menu_palette) {
  const mkdemo::Picture menu = mkdemo::MenuBackground();
  menu_palette = menu.palette;
  WriteFile(out / kResources / "mmenu.bmp", mkdemo::EncodeBmp(menu.image, menu.palette));
  const mkdemo::Picture show = mkdemo::ShowPicture();
  WriteFile(out / kResources / "pics" / "view.bmp", mkdemo::EncodeBmp(show.image, show.palette));
  // The intro pictures are looked for in the start folder, not the resources.
  for (int n = 1; n <= 2; ++n) {
    const mkdemo::Picture logo = mkdemo::IntroLogo(n, big);
    WriteFile(out / "korvn" / ("logo" + std::to_string(n) + ".bmp"),
              mkdemo::EncodeBmp(logo.image, logo.palette));
  }
}

void WriteSprites(const fs::path& out, const vpc::PsfFont& big, const mkdemo::Palette& menu) {
  // Top-left origin and a colour map, unlike the glyphs: the loader reads
  // both kinds.
  const mkdemo::TgaOptions options{mkdemo::TgaOrigin::TopLeft, &menu, "vkstrt demo sprite"};
  const fs::path folder = out / kResources / "sprites";
  WriteFile(folder / "gem.tga", mkdemo::EncodeTga(mkdemo::GemSprite(), options));
  WriteFile(folder / "ball.tga", mkdemo::EncodeTga(mkdemo::BallSprite(), options));
  WriteFile(folder / "plate.tga",
            mkdemo::EncodeTga(mkdemo::PlateSprite(menu, big, "mode 0"), options));
}

void WriteFonts(const fs::path& out, const vpc::PsfFont& small, const vpc::PsfFont& big) {
  const fs::path folder = out / kResources / "font";
  mkdemo::WriteFont(mkdemo::RenderFont(small, mkdemo::FontStyle::System), folder, "sys",
                    "sysfont.txt");
  mkdemo::WriteFont(mkdemo::RenderFont(big, mkdemo::FontStyle::Menu), folder, "menu",
                    "vrkfont.txt");
}

void WriteAddonData(const fs::path& out) {
  std::vector<uint8_t> data(kAddonDataBytes);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = uint8_t(i * 7 + i / 256);
  WriteFile(out / kResources / "addon" / "map01.dat", data);
}

fs::path DefaultHostProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find demo-hello: name it on the command line");
  return self.parent_path() / "demo-hello";
}

void CopyHostProgram(const fs::path& from, const fs::path& out) {
  const fs::path to = out / kHostProgram;
  fs::create_directories(to.parent_path());
  // Removed first: MinGW's copy_file refuses to overwrite, whatever it is told.
  fs::remove(to);
  fs::copy_file(from, to);
  fs::permissions(to,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> args = Parse(argc, argv);
  if (!args) {
    std::cerr << "usage: mkdemo [--source DIR] OUTDIR [HOST_PROGRAM]\n"
                 "       mkdemo --icons OUTDIR [--ico FILE]\n";
    return 2;
  }
  try {
    if (args->icons) {
      mkdemo::WriteIcons(args->out, args->ico);
      return 0;
    }
    const vpc::PsfFont small = LoadFont(true);
    const vpc::PsfFont big = LoadFont(false);
    WriteTexts(args->source, args->out);
    mkdemo::Palette menu_palette{};
    WritePictures(args->out, big, menu_palette);
    WriteSprites(args->out, big, menu_palette);
    WriteFonts(args->out, small, big);
    WriteAddonData(args->out);
    CopyHostProgram(args->host_program ? *args->host_program : DefaultHostProgram(), args->out);
  } catch (const std::exception& error) {
    std::cerr << "mkdemo: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
