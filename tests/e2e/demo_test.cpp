// SPDX-License-Identifier: GPL-2.0-or-later
// The demo folder that `make run` starts the launcher in, as mkdemo writes
// it: the pictures and glyphs in the layouts the launcher reads, and every
// file that the configurations, scripts and font descriptions name present.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/board/cp866.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Has mkdemo write the demo folder once, then checks it in two ways. The first reads the files
// with small parsers of its own (ReadBytes, Le, Words, ReadTga) and follows the names in
// configurations, fonts and scripts to the files they refer to. The second runs the launcher in
// that folder with scripted keys and reads its output and log. The DemoFolder tests share the one
// folder, and the launcher runs write into it, so a test must not leave behind changes that
// another would trip over. The Mkdemo test stands apart and feeds mkdemo sources that it must
// refuse.
const fs::path kMkdemo = fs::path(VK_BINARY_DIR) / "tools" / "mkdemo" / "mkdemo";
const fs::path kHostProgram = fs::path(VK_BINARY_DIR) / "tools" / "mkdemo" / "demo-hello";
const fs::path kLauncher = fs::path(VK_BINARY_DIR) / "vkstrt";

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they loop over the bytes.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian number by starting at its highest byte. For the bytes 40 01 (hex), v is
// first 1, then 1 << 8 | 0x40 = 320. A read past the end throws from at() instead of returning
// rubbish.
uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | d.at(at + size_t(i));
  return v;
}

// An exit code of -1 also stands for a program that was ended by a signal.
struct ProgramRun {
  int exit_code = -1;
  std::string output;  // what it wrote (mkdemo: standard error)
};

// `args` goes into a shell command as it is, so callers put their own quotes around paths. Only
// standard error is captured.
ProgramRun RunMkdemo(const std::string& args) {
  const test_support::ScratchFolder scratch;
  const fs::path errors = scratch.path() / "errors";
  const std::string command = "'" + kMkdemo.string() + "' " + args + " 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> text = ReadBytes(errors);
  run.output.assign(text.begin(), text.end());
  fs::remove(errors);
  return run;
}

// The words of a configuration, script or font description, as the word
// reader splits them; the files hold no blank lines or trailing blanks.
std::vector<std::string> Words(const std::vector<uint8_t>& d) {
  // An unquoted word ends at a blank or CR but not at a lone LF: "dir RES\r\nend" gives dir, RES,
  // end, while "RES\nend" would stay one word. The CR LF line ends checked further down are
  // therefore needed for this splitting.
  std::vector<std::string> words;
  size_t i = 0;
  while (i < d.size()) {
    const uint8_t c = d[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '{') {
      // Text in braces is a comment and yields no word; without a closing brace it runs to the end
      // of the data.
      while (i < d.size() && d[i] != '}')
        ++i;
      ++i;
    } else if (c == '"') {
      std::string w;
      // A quoted word keeps its blanks, and an unclosed one ends with its line.
      for (++i; i < d.size() && d[i] != '"' && d[i] != '\r'; ++i)
        w += char(d[i]);
      ++i;
      words.push_back(w);
    } else {
      std::string w;
      for (; i < d.size() && d[i] != ' ' && d[i] != '\r'; ++i)
        w += char(d[i]);
      words.push_back(w);
    }
  }
  return words;
}

// value() throws if the text has no form in code page 866, so a mistyped expectation cannot turn
// into a wrong byte string. The cast is needed because u8 literals are char8_t.
std::string Cp866(std::u8string_view utf8) {
  return vpc::Utf8ToCp866(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()))
      .value();
}

// One byte per pixel, in the order the file stores them.
struct Tga {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Checks the header the loader relies on; nullopt (with a failure) if bad.
std::optional<Tga> ReadTga(const fs::path& file) {
  const std::vector<uint8_t> d = ReadBytes(file);
  if (d.size() < 18) {
    ADD_FAILURE() << file << ": no TGA header";
    return std::nullopt;
  }
  // Entry count times bytes per entry, with the bits rounded up to whole bytes: 256 entries of 24
  // bits take 256 * 3 = 768 bytes.
  const size_t map_bytes = Le(d, 5, 2) * ((d[7] + 7u) / 8);
  Tga t{int(Le(d, 12, 2)), int(Le(d, 14, 2)), {}};
  // The pixels follow the 18-byte header, an identification field whose length is in byte 0, and
  // the colour map.
  const size_t start = 18 + d[0] + map_bytes;
  // Type 1 is colour-mapped and 3 is greyscale, both uncompressed. A mismatch here is recorded as
  // a failure, but reading goes on.
  EXPECT_TRUE(d[2] == 1 || d[2] == 3) << file << ": not an uncompressed 8-bit image";
  EXPECT_EQ(d[16], 8) << file;
  // The size must match exactly, so trailing data is refused too. This comes before the copy below
  // because `start` could otherwise lie beyond the end of the data.
  if (d.size() != start + size_t(t.width) * size_t(t.height)) {
    ADD_FAILURE() << file << ": " << d.size() << " bytes for " << t.width << "x" << t.height;
    return std::nullopt;
  }
  t.pixels.assign(d.begin() + ptrdiff_t(start), d.end());
  return t;
}

class DemoFolder : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite; the outcome is kept in made_ for SetUp to
  // judge.
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<test_support::ScratchFolder>();
    dir_ = scratch_->path() / "demo";
    made_ = RunMkdemo("'" + dir_.string() + "' '" + kHostProgram.string() + "'");
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  // Fatal failures here keep the test body from running, so no test reports a flood of missing
  // files when the real cause is that mkdemo failed.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kMkdemo)) << "build the mkdemo target first";
    ASSERT_EQ(made_.exit_code, 0) << made_.output;
  }

  // A DOS name as the scripts write it, from the drive root (the demo
  // folder) or from `start`; looked up with its exact case, so that the demo
  // does not lean on the case-blind fallback.
  static fs::path Host(const std::string& dos, const fs::path& start) {
    std::string name = dos;
    for (char& c : name)
      if (c == '\\') c = '/';
    // The leading slash has to go: joining a path with an absolute one would drop dir_ altogether.
    // "\RES\mmenu.bmp" becomes dir_/RES/mmenu.bmp, whereas "font\a.txt" is taken from `start`.
    if (!name.empty() && name[0] == '/') return dir_ / name.substr(1);
    return start / name;
  }

  // The glyphs of a font description: code -> image.
  static std::map<int, Tga> Font(const std::string& description) {
    const fs::path folder = dir_ / "RES" / "font";
    const std::vector<std::string> w = Words(ReadBytes(folder / description));
    std::map<int, Tga> glyphs;
    // Words come in pairs of code and file name. The loop ends at a pair whose second word is
    // "end", or when fewer than two words are left.
    for (size_t i = 0; i + 1 < w.size() && w[i + 1] != "end"; i += 2) {
      const fs::path file = Host(w[i + 1], folder);
      EXPECT_TRUE(fs::is_regular_file(file)) << description << " names " << w[i + 1];
      // An unreadable glyph is left out of the map, so the tests for coverage and width report it
      // as missing as well.
      if (std::optional<Tga> t = ReadTga(file)) glyphs[std::stoi(w[i])] = *t;
    }
    return glyphs;
  }

  // The width DrawString gives a text: each glyph's width plus the spacing
  // of 2, a space 2 + 3.
  static int TextWidth(const std::map<int, Tga>& font, const std::string& text) {
    // With glyphs 7 and 6 wide, "A B" takes (7 + 2) + 5 + (6 + 2) = 22. The spacing after the last
    // glyph is counted too.
    int width = 0;
    // Must be unsigned: where char is signed, Cyrillic codes from 0x80 up would turn negative and
    // match no key of the map.
    for (unsigned char c : text) {
      if (c == ' ') {
        width += 5;
        continue;
      }
      const auto g = font.find(c);
      EXPECT_NE(g, font.end()) << "no glyph for code " << int(c);
      if (g != font.end()) width += g->second.width + 2;
    }
    return width;
  }

  // Static because the suite makes the folder once, while gtest builds a new fixture object for
  // each test.
  static std::unique_ptr<test_support::ScratchFolder> scratch_;
  static fs::path dir_;
  static ProgramRun made_;
};

std::unique_ptr<test_support::ScratchFolder> DemoFolder::scratch_;
fs::path DemoFolder::dir_;
ProgramRun DemoFolder::made_;

TEST_F(DemoFolder, PicturesAreFullScreenBitmapsInTheFixedLayout) {
  for (const char* name :
       {"RES/mmenu.bmp", "RES/pics/view.bmp", "korvn/logo1.bmp", "korvn/logo2.bmp"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> d = ReadBytes(dir_ / name);
    // 14 + 40 bytes of headers, 256 * 4 of colour table and 320 * 200 pixels: 1078 + 64000 =
    // 65078. Rows of 320 bytes need no padding. The fatal check also keeps the indexing below in
    // range.
    ASSERT_EQ(d.size(), 65078u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(Le(d, 10, 4), 1078u);  // pixel data after the 256-entry colour table
    EXPECT_EQ(Le(d, 18, 4), 320u);
    EXPECT_EQ(Le(d, 22, 4), 200u);  // positive: bottom row first
    EXPECT_EQ(Le(d, 28, 2), 8u);
    EXPECT_EQ(Le(d, 30, 4), 0u);
    // Entry 0 is black: the system font's shadow on colour 254 lands there.
    EXPECT_EQ(Le(d, 54, 3), 0u);
    const std::set<uint8_t> used(d.begin() + 1078, d.end());
    EXPECT_GT(used.size(), 60u) << "a picture, not a flat fill";
  }
}

TEST_F(DemoFolder, MenuBackgroundUsesOnlyTheEntriesTheMenuLoads) {
  // The menu sets entries 0-127 from its background; 128-207 keep whatever
  // the intro or the last picture left there.
  const std::vector<uint8_t> d = ReadBytes(dir_ / "RES" / "mmenu.bmp");
  // Without this a missing file would pass, since the loop below would have nothing to look at.
  ASSERT_EQ(d.size(), 65078u);
  for (size_t i = 1078; i < d.size(); ++i)
    ASSERT_LT(d[i], 128) << "pixel " << i - 1078;
}

TEST_F(DemoFolder, FontsCoverCodePage866InTheirRamps) {
  for (const char* description : {"sysfont.txt", "vrkfont.txt"}) {
    SCOPED_TRACE(description);
    const std::map<int, Tga> font = Font(description);
    // Printable ASCII, then in code page 866 the letters А to п (0x80-0xAF) and р to я with Ё and
    // ё (0xE0-0xF1). The gap between them holds box drawing. Space is absent because its width is
    // fixed and needs no glyph.
    std::vector<int> wanted;
    for (int c = 33; c <= 126; ++c)
      wanted.push_back(c);
    for (int c = 0x80; c <= 0xAF; ++c)
      wanted.push_back(c);
    for (int c = 0xE0; c <= 0xF1; ++c)
      wanted.push_back(c);
    for (int c : wanted)
      EXPECT_TRUE(font.count(c)) << "no glyph for code " << c;
    std::set<uint8_t> values;
    for (const auto& [code, glyph] : font) {
      // Collected over the whole font, since a single glyph need not use every value.
      values.insert(glyph.pixels.begin(), glyph.pixels.end());
      // Added to base colour 240, a value above 15 would leave the ramp.
      for (uint8_t v : glyph.pixels)
        ASSERT_LE(v, 15) << "glyph " << code;
    }
    EXPECT_TRUE(values.contains(0) && values.contains(1)) << "background and rim or stroke";
  }
  // The menu font shades its strokes through the ramp, top to bottom.
  std::set<uint8_t> menu_values;
  for (const auto& [code, glyph] : Font("vrkfont.txt"))
    menu_values.insert(glyph.pixels.begin(), glyph.pixels.end());
  EXPECT_TRUE(menu_values.contains(15) && menu_values.contains(8));
}

TEST_F(DemoFolder, ConfigurationsNameScriptsAndTextsThatFit) {
  // `start` is the folder that relative names are resolved from, and `russian` is what the
  // language line should amount to.
  struct Case {
    const char* file;
    fs::path start;
    bool russian;
  };
  const std::vector<Case> cases = {{"vkstrt.ini", dir_, false},
                                   {"RU/vkstrt.ini", dir_ / "RU", true}};
  const std::map<int, Tga> menu_font = Font("vrkfont.txt");
  const std::map<int, Tga> system_font = Font("sysfont.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> w = Words(ReadBytes(dir_ / c.file));
    std::string dir;
    bool russian = false, quit = false;
    int entries = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      // Remembered for the menu entries that follow, so the dir line has to come before them in
      // the file.
      if (w[i] == "dir") dir = w.at(i + 1);
      if (w[i] == "language") russian = w.at(i + 1) == "russian";
      // The words after menu or label are x, two more numbers or words, and the text; menu adds a
      // script name as a fifth.
      if (w[i] != "menu" && w[i] != "label") continue;
      const bool menu = w[i] == "menu";
      const int x = std::stoi(w.at(i + 1));
      const std::string& text = w.at(i + 4);
      // Code page 866 has one byte per character, so size() counts characters.
      EXPECT_LE(text.size(), 23u) << text;
      EXPECT_LE(x + TextWidth(menu_font, text), 320) << "runs off the screen: " << text;
      if (menu) {
        ++entries;
        const std::string& script = w.at(i + 5);
        if (script == "quit") {
          quit = true;
        } else {
          EXPECT_TRUE(fs::is_regular_file(Host(dir + "\\script\\" + script, c.start))) << script;
        }
      }
      // Steps over the arguments, so that a text which happens to read "dir" or "menu" is not
      // taken for a command. The loop's own ++i passes the command word.
      i += menu ? 5 : 4;
    }
    EXPECT_GE(entries, 3);
    EXPECT_TRUE(quit);
    // A file without a language line counts as not Russian.
    EXPECT_EQ(russian, c.russian);
    EXPECT_TRUE(fs::is_regular_file(Host(dir + "\\font\\vrkfont.txt", c.start)));
    EXPECT_TRUE(fs::is_regular_file(Host(dir + "\\mmenu.bmp", c.start)));
    const std::string version =
        c.russian ? Cp866(u8"версия: 0.6   дата выпуска: 31.05.2009") : std::string("version: 0.6");
    EXPECT_LE(3 + TextWidth(system_font, version), 320) << "the version line is cut";
  }
}

TEST_F(DemoFolder, ScriptsUseEveryCommandOnFilesThatExist) {
  // Each command's arguments: 'n' a number, 'w' a word.
  const std::map<std::string, std::string> commands = {
      {"copy", "ww"}, {"exec", "ww"},       {"exec1", "ww"}, {"mkdir", "w"},
      {"rmdir", "w"}, {"del", "w"},         {"logo", "w"},   {"sprite", "nnnw"},
      {"wait", "n"},  {"message", "nnnnw"}, {"readkey", ""}, {"end", ""}};
  const fs::path resources = dir_ / "RES";
  std::set<std::string> used;
  for (const fs::directory_entry& e : fs::directory_iterator(resources / "script")) {
    SCOPED_TRACE(e.path().filename().string());
    const std::vector<std::string> w = Words(ReadBytes(e.path()));
    // There is no step in the loop header because each command advances by its own length, as set
    // by its entry in the table.
    for (size_t i = 0; i < w.size();) {
      const auto command = commands.find(w[i]);
      ASSERT_NE(command, commands.end()) << "the script would stop at '" << w[i] << "'";
      used.insert(w[i]);
      const std::string& kinds = command->second;
      // Checked before the iterators are formed: sprite takes four arguments, so at i it needs i +
      // 5 words.
      ASSERT_LE(i + 1 + kinds.size(), w.size());
      std::vector<std::string> args(w.begin() + ptrdiff_t(i) + 1,
                                    w.begin() + ptrdiff_t(i + 1 + kinds.size()));
      for (size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k] == 'n') {
          EXPECT_EQ(args[k].find_first_not_of("0123456789."), std::string::npos) << args[k];
        }
      }
      if (w[i] == "logo") {
        // The size of a full-screen picture in the fixed layout, 1078 + 64000 bytes.
        EXPECT_EQ(fs::file_size(Host(args[0], resources)), 65078u) << args[0];
      } else if (w[i] == "sprite") {
        const std::optional<Tga> t = ReadTga(resources / "sprites" / args[3]);
        ASSERT_TRUE(t) << args[3];
        // Mode 1 leaves colour 0 out: a drawn sprite shows the screen around it.
        if (args[2] == "1") {
          EXPECT_EQ(t->pixels.front(), 0) << "no transparent corner";
        }
      } else if (w[i] == "copy") {
        // Only the source has to exist; the target is made when the script runs.
        EXPECT_TRUE(fs::is_regular_file(Host(args[0], dir_))) << args[0];
      } else if (w[i] == "exec" || w[i] == "exec1") {
        // Started as named: no extension is added.
        const fs::path program = Host(args[0], dir_);
        EXPECT_TRUE(fs::is_regular_file(program)) << args[0];
        EXPECT_EQ(access(program.c_str(), X_OK), 0) << args[0];
      }
      i += 1 + kinds.size();
    }
  }
  // `used` gathers over all the scripts, so a command may appear in just one of them.
  for (const auto& [name, kinds] : commands)
    EXPECT_TRUE(used.count(name)) << "unused: " << name;
}

TEST_F(DemoFolder, TextsAreCp866WithCrLfLineEnds) {
  for (const char* name : {"vkstrt.ini", "RU/vkstrt.ini", "RES/script/show.txt",
                           "RES/font/vrkfont.txt", "RES/addon/readme.txt"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> d = ReadBytes(dir_ / name);
    // An empty or missing file would otherwise pass, having no line ends to be wrong.
    ASSERT_FALSE(d.empty());
    for (size_t i = 0; i < d.size(); ++i) {
      if (d[i] == '\n') {
        ASSERT_TRUE(i > 0 && d[i - 1] == '\r') << "bare LF at " << i;
      }
      if (d[i] == '\r') {
        ASSERT_TRUE(i + 1 < d.size() && d[i + 1] == '\n') << "bare CR at " << i;
      }
    }
  }
  const std::vector<uint8_t> ru = ReadBytes(dir_ / "RU" / "vkstrt.ini");
  const std::string exit = Cp866(u8"Выход");
  // Compared as code page 866 bytes. The blank on either side ties the text to the quit entry and
  // shows it is written without quotes.
  EXPECT_NE(std::string(ru.begin(), ru.end()).find(" " + exit + " quit"), std::string::npos);
}

// The launcher run headless in the demo folder with an input script; the
// exit code, and what it wrote to standard output.
ProgramRun RunLauncher(const fs::path& folder, const std::string& options,
                       const std::string& tour) {
  // The input script and the output live outside the demo folder, so the run leaves there only
  // what the launcher itself writes.
  const test_support::ScratchFolder scratch;
  const fs::path base = scratch.path() / "run";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the launcher opens it.
  std::ofstream(base.string() + ".txt") << tour;
  const std::string command = "cd '" + folder.string() + "' && '" + kLauncher.string() +
                              "' --video headless " + options + " --input '" + base.string() +
                              ".txt' </dev/null >'" + base.string() + ".out' 2>&1";
  // Both output streams land in one file, so a failure message shows errors along with the console
  // text.
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> out = ReadBytes(base.string() + ".out");
  run.output.assign(out.begin(), out.end());
  fs::remove(base.string() + ".txt");
  fs::remove(base.string() + ".out");
  return run;
}

std::string Text(const fs::path& file) {
  const std::vector<uint8_t> d = ReadBytes(file);
  return std::string(d.begin(), d.end());
}

TEST_F(DemoFolder, TheLauncherRunsEveryEntryAndEndsNormally) {
  // Past the intro, then each entry in turn: the picture (three seconds),
  // the sprites (a key), install, remove, the program; then Escape.
  const ProgramRun run = RunLauncher(dir_, "",
                                     "wait 280\nkey Enter\nwait 70\n"
                                     "key Down\nkey Enter\nwait 5\nkey Space\nwait 5\n"
                                     "key Down\nkey Enter\nwait 50\n"
                                     "key Down\nkey Enter\nwait 50\n"
                                     "key Down\nkey Enter\nwait 50\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // exec1 runs the program from its own folder, exec from the start folder.
  EXPECT_NE(run.output.find("[started] [by] [exec1]\n  working folder: " + (dir_ / "BIN").string() +
                            "\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("[started] [by] [exec]\n  working folder: " + dir_.string() + "\n"),
            std::string::npos)
      << run.output;
  const std::string log = Text(dir_ / "Vkstartr.log");
  EXPECT_EQ(log.find("Error while opening script file"), std::string::npos) << log;
  // The remove script found the file that install had copied.
  EXPECT_NE(log.find(Cp866(u8"[script]: удаление файла: readme.txt\r\n")), std::string::npos)
      << log;
  // The remove script took away the folder as well as the file, so the shared demo folder is free
  // of the add-on again for other tests.
  EXPECT_FALSE(fs::exists(dir_ / "ADDON"));
}

TEST_F(DemoFolder, TheRussianConfigurationEndsByItsQuitEntry) {
  // Up from the first entry wraps to the last one, the quit entry.
  const ProgramRun run = RunLauncher(dir_, "--start 'C:\\RU'", "wait 5\nkey Up\nkey Enter\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string log = Text(dir_ / "RU" / "Vkstartr.log");
  // The leading backslash means the drive root, so this configuration uses the same RES folder as
  // the one in the root.
  EXPECT_NE(log.find("[ini]: Folder with resources: \\RES\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(Cp866(u8"[ini]: menu:  Выход\r\n")), std::string::npos) << log;
}

TEST(Mkdemo, RefusesTextsTheWordReaderWouldMisread) {
  ASSERT_TRUE(fs::exists(kMkdemo)) << "build the mkdemo target first";
  struct Case {
    const char* what;
    const char* second_line;
  };
  // The last case is the euro sign in UTF-8, a character that code page 866 does not have.
  const std::vector<Case> cases = {{"blank line", ""},
                                   {"blank at the end", "dir RES "},
                                   {"tab", "dir\tRES"},
                                   {"outside code page 866", "label 1 1 1 \xE2\x82\xAC"}};
  const test_support::ScratchFolder scratch;
  const fs::path base = scratch.path() / "mkdemo";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty tree, so nothing left by the one before can affect the
    // result.
    fs::remove_all(base);
    fs::create_directories(base / "src");
    std::ofstream(base / "src" / "vkstrt.ini") << "logs\n" << c.second_line << "\nend\n";
    const ProgramRun run = RunMkdemo("--source '" + (base / "src").string() + "' '" +
                                     (base / "out").string() + "' '" + kHostProgram.string() + "'");
    // Exactly 1 means that mkdemo itself refused; a shell that could not start it would give
    // another code.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("vkstrt.ini:2:"), std::string::npos) << run.output;
  }
  fs::remove_all(base);
}

}  // namespace
