// SPDX-License-Identifier: GPL-2.0-or-later
// vkcheck on whole folders: silent on the demo, and on a folder seeded with
// one of each problem a report of each, once, at its line and column.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/folder_builder.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the built vkcheck program on folders made for each test and compares its report, exit code
// and, in one test, its memory use with what is expected. Most tests go from a seeded folder
// through RunVkcheck, which cuts the output into lines, to ExpectReport, which compares them by
// position, so the order of the findings is tested too. The tests count on exit code 0 for a clean
// folder, 1 for findings and 2 for bad arguments or output that cannot be written. The tests of
// peak memory and of a full output device start the program through the e2e helpers instead, which
// keep its error output apart.
const fs::path kVkcheck = fs::path(VK_BINARY_DIR) / "tools" / "vkcheck" / "vkcheck";
const fs::path kMkdemo = fs::path(VK_BINARY_DIR) / "tools" / "mkdemo" / "mkdemo";
// Handed to mkdemo as its second argument when the demo folder is made.
const fs::path kHostProgram = fs::path(VK_BINARY_DIR) / "tools" / "mkdemo" / "demo-hello";

struct CheckRun {
  // Stays -1 when the program could not be started or did not exit normally, which matches none of
  // the codes the tests expect.
  int exit_code = -1;
  std::vector<std::string> lines;  // standard output
};

// Single quotes keep spaces and backslashes in the path from the shell; the path itself must hold
// no single quote, which would end the quoting early.
std::string Shell(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Runs vkcheck through the shell and collects its output and exit code. `args` goes into the
// command as it is, so callers quote their own paths with Shell and put a space between options
// and folder.
CheckRun RunVkcheck(const std::string& args) {
  CheckRun run;
  // Standard error is merged into the pipe, so `lines` holds both streams: a stray message there
  // makes a test that counts lines fail.
  const std::string command = Shell(kVkcheck) + " " + args + " 2>&1";
  // The deleter closes the pipe if reading throws; on the normal way the pointer is released below
  // and closed by hand.
  std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
  if (!out) return run;
  std::string text;
  char buffer[4096];
  // Reads until fread returns 0, at the end of the output. The process must be read to its end
  // before pclose, or it could block on a full pipe.
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, out.get())) > 0;)
    text.append(buffer, got);
  // pclose is called here and not by the deleter because its result holds the exit status;
  // release() keeps the pipe from being closed twice.
  const int status = pclose(out.release());
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Cuts at each line feed: "a\nb\n" gives "a" (at 0, end 1) and "b" (at 2, end 3), then find
  // fails at 4 and the loop ends. Text after the last line feed would be dropped.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    run.lines.push_back(text.substr(at, end - at));
  return run;
}

// Gives each line its line feed back, so that the result can be compared with a whole expected
// report: the single line "[]" becomes "[]\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  return all;
}

// What a report line must start with and hold.
struct Expected {
  // Matched at the start of the line, so file, line, column and severity must all be right.
  std::string place;  // "vkstrt.ini:4:1: warning: "
  // Matched anywhere in the line, so a test can give just the telling part of a message.
  std::string holds;
};

// Compares the report with `expected` line by line, in the same order. Exit code 1 is required
// whether the findings are warnings or errors, so this does not serve for clean folders or bad
// arguments.
void ExpectReport(const CheckRun& run, const std::vector<Expected>& expected) {
  EXPECT_EQ(run.exit_code, 1);
  // The counts must agree before the loop indexes both lists. A finding too many fails here, and
  // the whole report is printed. The ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(run.lines.size(), expected.size()) << Joined(run.lines);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(run.lines[i].starts_with(expected[i].place) &&
                run.lines[i].find(expected[i].holds) != std::string::npos)
        << "line " << i + 1 << ": " << run.lines[i] << "\nexpected " << expected[i].place << "... "
        << expected[i].holds;
  }
}

// A font description with a glyph for each of `codes` (all g.tga, the
// folder's block glyph) after the entries `first`.
std::string Font(const std::string& first, int from = 33, int to = 126) {
  std::string description = first;
  for (int code = from; code <= to; ++code)
    description += std::to_string(code) + " g.tga\r\n";
  // Code 0 with the word "end" closes the description after the last glyph.
  return description + "0 end\r\n";
}

// A well-formed picture that tests then damage byte by byte: a grey palette, where colour i is (i,
// i, i), and pixels that hold their x, cut to a byte, so that x = 256 is 0 again.
std::string Bmp() {
  return e2e::MakeBmp(
      [](int i) {
        return e2e::Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
      },
      [](int x, int) { return uint8_t(x); });
}

// Checks the demo from its root and from its RU folder. Both runs must give exit code 0 and no
// output at all, error output included.
TEST(Vkcheck, FindsNothingInTheDemoFolderFromEitherStartFolder) {
  ASSERT_TRUE(fs::exists(kMkdemo)) << "build the mkdemo target first";
  const test_support::ScratchFolder scratch;
  const fs::path demo = scratch.path() / "demo";
  // mkdemo's own output is discarded; a system() result of 0 means that the shell ran it and it
  // exited with 0. Without a demo the rest would test nothing, hence the ASSERT.
  ASSERT_EQ(std::system((Shell(kMkdemo) + " " + Shell(demo) + " " + Shell(kHostProgram) +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  // The option ends in a space because it is joined directly to the quoted folder. The single
  // quotes keep the shell from taking the backslash of C:\RU for an escape.
  for (const std::string start : {"", "--start 'C:\\RU' "}) {
    const CheckRun run = RunVkcheck(start + Shell(demo));
    EXPECT_EQ(run.exit_code, 0) << start << Joined(run.lines);
    EXPECT_TRUE(run.lines.empty()) << start << Joined(run.lines);
  }
}

// Seeds one folder with many different faults and expects one finding for each. Parts without a
// fault, such as clean.txt and the Quit line, must give none.
TEST(Vkcheck, ReportsEachProblemOnceAtItsLineAndLeavesTheFolderAlone) {
  const e2e::LauncherFolder folder("vkcheck-seeded");
  // The numbers at the right are lines of the finished vkstrt.ini: the text handed to Ini begins
  // on its second line, so "debg" is reported at 4:1.
  std::string ini =
      "logs\r\n"                                             // 2
      "videomode font vrkfont.txt\r\n"                       // 3
      "debg\r\n"                                             // 4
      "label 10 8 224 \"A label that is far too long\"\r\n"  // 5
      "menu 40 60 208 Play play.txt\r\n"                     // 6
      "menu 40 70 208 More more.txt\r\n"                     // 7
      "menu 40 80 208 Num num.txt\r\n"                       // 8
      "menu 40 90 208 Blank blank.txt\r\n"                   // 9
      "menu 40 100 208 Clean clean.txt\r\n"                  // 10
      "menu 40 110 208 Gone gone.txt\r\n"                    // 11
      "menu 40 120 208 Quit quit\r\n"                        // 12
      "language Russian\r\n";                                // 13
  // Labels 2 to 256 on lines 14 to 268: the 256th finds the table full.
  for (int i = 0; i < 255; ++i)
    ini += "label 1 1 1 L\r\n";
  // The value starts at column 12, after the ten letters of menufadeup and a space. The comma
  // makes "2,5" an invalid number.
  ini += "menufadeup 2,5\r\n";  // 269
  folder.Ini(ini);

  // Byte 2 of a TGA header is the image type; 9 marks run-length coding with a colour map. The
  // file still opens, so the finding is about its format and not about a missing file.
  std::string rle = e2e::MakeTga(2, 2, {1, 2, 3, 4});
  rle[2] = 9;
  folder.Write("res/font/bad.tga", rle);
  folder.Write("res/font/sysfont.txt", Font("65 bad.tga\r\nzz g.tga\r\n"));
  folder.Write("res/font/vrkfont.txt", Font("65 g.tga\r\n66 missing.tga\r\n300 g.tga\r\n"));

  // The height of a BMP is a signed little-endian number in bytes 22 to 25; a negative one means
  // rows stored from the top down.
  std::string top_down = Bmp();
  top_down[22] = char(0x38);  // height -200
  // Sign extension of the low byte set above: FF FF FF 38 is -200, because 0x38 is 56 and 56 - 256
  // = -200.
  top_down[23] = top_down[24] = top_down[25] = char(0xFF);
  folder.Write("res/top.bmp", top_down);
  // The message text has no quotes, so only "Hello" is taken as the text and "world", at column
  // 27, is read as the next command.
  folder.Script("play.txt",
                "logo top.bmp\r\nsprite 1 2 1 nosuch.tga\r\nmessage 10 10 208 1 Hello world\r\n");
  folder.Script("more.txt", "wait 1\r\nreadky\r\n");
  // The "x" in place of a number is the one finding expected here; none is expected for a.tga,
  // which this test never writes.
  folder.Script("num.txt", "sprite 1 x 1 a.tga\r\n");
  // The line with nothing but CR LF is read as an empty word. The sound command after it must give
  // no finding.
  folder.Script("blank.txt", "wait 1\r\n\r\nreadkey\r\n");
  folder.Script("clean.txt", "wait 1\r\n");

  const std::string q = "\"";
  // Findings come in the order vkstrt.ini, sysfont.txt, vrkfont.txt, menu background, then the
  // scripts as the menu lines name them. The missing gone.txt is reported at its menu line, since
  // there is no script to point into. The background finding is there because this test writes no
  // res/mmenu.bmp.
  ExpectReport(
      RunVkcheck(Shell(folder.root())),
      {
          {"vkstrt.ini:3:11: warning: ", "value of videomode is read as the keyword font"},
          {"vkstrt.ini:4:1: warning: ", q + "debg" + q + " is no keyword"},
          {"vkstrt.ini:5:17: warning: ",
           "cut to its first 23 bytes: " + q + "A label that is far too" + q},
          {"vkstrt.ini:11:22: warning: ", "script res/script/gone.txt cannot be opened"},
          {"vkstrt.ini:13:10: warning: ", "language Russian chooses English"},
          {"vkstrt.ini:268:1: warning: ", "more than 255 labels"},
          {"vkstrt.ini:269:12: error: ", "number: " + q + "2,5" + q +
                                             ": the launcher stops here with " + q +
                                             "Invalid input" + q},
          {"res/font/sysfont.txt:1:4: warning: ", "res/font/bad.tga: not an uncompressed 8-bit"},
          {"res/font/sysfont.txt:2:1: error: ", "code: " + q + "zz" + q + ": the launcher stops"},
          {"res/font/vrkfont.txt:2:4: warning: ", "res/font/missing.tga: cannot be opened"},
          {"res/font/vrkfont.txt:3:5: warning: ", "code 300 has no glyph"},
          {"res/mmenu.bmp: warning: ", "cannot be opened"},
          {"res/script/play.txt:1:6: warning: ", "res/top.bmp: not a 320x200 8-bit BMP"},
          {"res/script/play.txt:2:14: warning: ",
           "sprite res/sprites/nosuch.tga: cannot be opened"},
          {"res/script/play.txt:3:27: warning: ", q + "world" + q + " is no command"},
          {"res/script/more.txt:2:1: warning: ", q + "readky" + q + " is no command"},
          {"res/script/num.txt:1:10: error: ", "number: " + q + "x" + q + ": the launcher stops"},
          {"res/script/blank.txt:2:2: warning: ", "an empty word"},
      });
  // The launcher's log went elsewhere: the folder is as it was.
  EXPECT_FALSE(fs::exists(folder.root() / "Vkstartr.log"));
}

// Smaller folders for the problems that hide each other in one folder.
TEST(Vkcheck, ReportsWhatStopsTheLauncherBeforeTheMenu) {
  {
    // Nothing is written to this folder, so it has no vkstrt.ini. The finding has no line or
    // column, as there is no text to point at.
    const e2e::LauncherFolder folder("vkcheck-no-ini");
    ExpectReport(RunVkcheck(Shell(folder.root())), {{"vkstrt.ini: error: ", "exit code 1"}});
  }
  {
    const e2e::LauncherFolder folder("vkcheck-no-font");
    folder.Ini("videomode end\r\nmenu 1 1 1 \"A caption of thirty bytes long\" quit\r\n");
    // A plain background, all of colour 0, keeps the warning about a missing res/mmenu.bmp out of
    // the expected list.
    folder.Background([](int) { return e2e::Rgb{}; }, [](int, int) { return uint8_t{0}; });
    // The builder puts a menu font in each folder, so the file has to be taken away to test a
    // missing one.
    fs::remove(folder.res() / "font" / "vrkfont.txt");
    ExpectReport(RunVkcheck(Shell(folder.root())),
                 {{"vkstrt.ini:2:11: warning: ", "is \"end\": the reading of vkstrt.ini ends here"},
                  {"res/font/vrkfont.txt: error: ", "Error while loading font"}});
  }
}

// Damages pictures in ways that leave them openable, so that the findings must come from their
// headers and lengths.
TEST(Vkcheck, ChecksPictureLayoutsAndCutShortImages) {
  const e2e::LauncherFolder folder("vkcheck-layouts");
  folder.Ini("menu 1 1 1 Show show.txt\r\n");
  // The sound file has 65078 bytes: 54 of headers, 256 palette entries of 4 bytes and 320 x 200
  // pixels. Cut to 60000, it keeps a good header with too few pixels behind it.
  std::string short_bmp = Bmp();
  short_bmp.resize(60000);
  folder.Write("res/mmenu.bmp", short_bmp);
  std::string deep = Bmp();
  // Bytes 28 and 10 of a BMP hold the bits a pixel and the start of the pixel data. With a palette
  // the pixels start at 54 + 1024 = 1078, or 0x0436; clearing byte 11 takes off the 1024.
  deep[28] = 24;    // 24 bits a pixel
  deep[10] = 0x36;  // pixels at 54
  deep[11] = 0;
  folder.Write("res/deep.bmp", deep);
  // A 4 x 4 picture takes 18 bytes of header and 16 pixels, 34 in all; without the last 3 there
  // are the 31 that the finding names.
  std::string cut = e2e::MakeTga(4, 4, std::vector<uint8_t>(16, 1));
  cut.resize(cut.size() - 3);
  folder.Write("res/sprites/cut.tga", cut);
  folder.Script("show.txt", "logo deep.bmp\r\nsprite 0 0 1 cut.tga\r\nlogo deep.bmp\r\n");
  ExpectReport(RunVkcheck(Shell(folder.root())),
               {{"res/mmenu.bmp: warning: ", "60000 bytes long, not 65078"},
                {"res/script/show.txt:1:6: warning: ", "24 bits a pixel, pixel data at 54"},
                {"res/script/show.txt:2:14: error: ", "cut short (31 bytes, 34 needed)"}});
}

// The launcher's readers follow the files without acting on them: no command
// of a script is run and no glyph or sprite is loaded, so that a picture the
// launcher would stop at hides nothing after it.
TEST(Vkcheck, FollowsWithoutRunningCommandsOrLoadingPictures) {
  // The script holds commands that would change the folder if they ran, and the fonts and sprites
  // hold a picture cut short ahead of a further fault.
  const e2e::LauncherFolder folder("vkcheck-follows");
  folder.Ini("menu 1 1 1 Act act.txt\r\n");
  folder.Background([](int) { return e2e::Rgb{}; }, [](int, int) { return uint8_t{0}; });
  std::string cut = e2e::MakeTga(4, 4, std::vector<uint8_t>(16, 1));
  cut.resize(cut.size() - 3);
  folder.Write("res/font/cut.tga", cut);
  folder.Write("res/font/vrkfont.txt", Font("65 cut.tga\r\n66 missing.tga\r\n"));
  folder.Write("res/sprites/cut.tga", cut);
  // keep.txt and the folder `old` are what the script's del and rmdir would remove.
  folder.Write("keep.txt", "kept");
  fs::create_directories(folder.root() / "old");
  folder.Script("act.txt",
                "copy keep.txt copied.txt\r\ndel keep.txt\r\nmkdir made\r\nrmdir old\r\n"
                "sprite 0 0 1 cut.tga\r\nreadky\r\n");
  ExpectReport(RunVkcheck(Shell(folder.root())),
               {{"res/font/vrkfont.txt:1:4: error: ", "res/font/cut.tga: cut short"},
                {"res/font/vrkfont.txt:2:4: warning: ", "res/font/missing.tga: cannot be opened"},
                {"res/script/act.txt:5:14: error: ", "res/sprites/cut.tga: cut short"},
                {"res/script/act.txt:6:1: warning: ", "\"readky\" is no command"}});
  // The folder must show no trace of the script: nothing deleted, copied, made or removed.
  EXPECT_EQ(folder.Read("keep.txt"), "kept");
  EXPECT_FALSE(fs::exists(folder.root() / "copied.txt"));
  EXPECT_FALSE(fs::exists(folder.root() / "made"));
  EXPECT_TRUE(fs::is_directory(folder.root() / "old"));
}

// Seven faults in one folder, one run: the check goes on after each invalid
// number at the next line, and names the files as the host spells them.
// The UTF-8 line is one finding, not a second one of glyphs; the script of a
// menu line with an invalid number is checked all the same.
TEST(Vkcheck, ListsEveryFaultOfAFolderInOneRunGoingOnAfterInvalidNumbers) {
  // The menu names play.txt and the file is res/Script/PLAY.TXT, so the reports must show the
  // spelling on the disk. For gone.txt, which is not there, only the folder has a spelling to take
  // over.
  const e2e::LauncherFolder folder("vkcheck-seven");
  folder.Write("vkstrt.ini",
               "dir res\r\n"
               "label 1O 8 224 Title\r\n"            // 1: an invalid number
               "menu 40 60 208 \"Quit ~\" quit\r\n"  // 2: no glyph for "~"
               "menu 40 70 208 Play play.txt\r\n"
               "debg\r\n"                          // 3: no keyword
               "menufadeup 2,5\r\n"                // 4: an invalid number
               "menu 40 80 208 Gone gone.txt\r\n"  // 5: no such script
               "menu 40 90 2O8 Bad bad.txt\r\n");  // 6: an invalid number, its script read
  folder.Write("vkstrt.conf", "scale = 9\nshaders = crt\n");            // a bad value, a newer name
  folder.Write("res/Script/bad.txt", "mesage 10 10 208 1 \"Hi\"\r\n");  // no such command
  // The range ends at 125 and so leaves out 126, the "~" of the Quit caption.
  folder.Write("res/font/vrkfont.txt", Font("", 33, 125));
  folder.Background([](int) { return e2e::Rgb{}; }, [](int, int) { return uint8_t{0}; });
  folder.Write("res/Script/PLAY.TXT",
               "wait 1x\r\n"  // 6: an invalid number
               "message 10 10 208 1 \"\u041f\u0440\u0438\u0432\u0435\u0442\"\r\n");  // 7: UTF-8
  const std::string q = "\"";
  // The common end of the messages about invalid numbers. Spelling it out also tests that the
  // report tells what the launcher does from what the check does.
  const std::string stops = ": the launcher stops here with " + q + "Invalid input" + q +
                            " (exit code 217); the check goes on at the next line";
  // vkstrt.conf comes first, then vkstrt.ini, then the scripts in menu order, PLAY.TXT before
  // bad.txt. The six UTF-8 letters take two bytes each, so the message shows them as twelve CP866
  // characters.
  const std::vector<Expected> expected = {
      {"vkstrt.conf:1:9: error: ", "scale 9: the scale is a whole number from 1 to 8"},
      {"vkstrt.conf:2:1: warning: ", "unknown name 'shaders'; left aside"},
      {"vkstrt.ini:2:7: error: ", "not a valid number: " + q + "1O" + q + stops},
      {"vkstrt.ini:3:22: warning: ", "caption " + q + "Quit ~" + q +
                                         ": res/font/vrkfont.txt has no glyph for " + q + "~" + q +
                                         " (126): the launcher draws nothing there"},
      {"vkstrt.ini:5:1: warning: ", q + "debg" + q + " is no keyword"},
      {"vkstrt.ini:6:12: error: ", "not a valid number: " + q + "2,5" + q + stops},
      {"vkstrt.ini:7:21: warning: ", "script res/Script/gone.txt cannot be opened"},
      {"vkstrt.ini:8:12: error: ", "not a valid number: " + q + "2O8" + q + stops},
      {"res/Script/PLAY.TXT:1:6: error: ", "not a valid number: " + q + "1x" + q + stops},
      {"res/Script/PLAY.TXT:2:22: warning: ",
       "the file is written in UTF-8, which the launcher reads as CP866: " + q +
           "\u041f\u0440\u0438\u0432\u0435\u0442" + q + " is drawn as " + q +
           "\u2568\u042f\u2564\u0410\u2568\u2555\u2568\u2593\u2568\u2561\u2564\u0412" + q +
           "; convert it with: vkconv --to-cp866 res/Script/PLAY.TXT"},
      {"res/Script/bad.txt:1:1: warning: ",
       q + "mesage" + q + " is no command: the script ends here (did you mean " + q + "message" +
           q + "?)"},
  };
  ExpectReport(RunVkcheck(Shell(folder.root())), expected);
  // The same findings in JSON, one object a line between the brackets.
  const CheckRun json = RunVkcheck("--format json " + Shell(folder.root()));
  // The two extra lines are the opening and the closing bracket: 11 findings make 13 lines.
  EXPECT_EQ(json.lines.size(), expected.size() + 2) << Joined(json.lines);
  EXPECT_NE(Joined(json.lines)
                .find("{\"file\": \"vkstrt.conf\", \"line\": 2, \"column\": 1, "
                      "\"severity\": \"warning\", \"message\": \"unknown name "
                      "'shaders'; left aside\"}"),
            std::string::npos)
      << Joined(json.lines);
}

// Every character of what the launcher draws is tested against the font
// that draws it; text in CP866 is no UTF-8 finding.
TEST(Vkcheck, ReportsCharactersTheirFontHasNoGlyphFor) {
  // Each text is tested against its own font: captions against vrkfont.txt, messages and the
  // version line against sysfont.txt. The range 66 to 125 below leaves out "A" and "~", so "A" has
  // a glyph only through code 65601.
  const e2e::LauncherFolder folder("vkcheck-glyphs");
  folder.Ini(
      "language russian\r\n"
      "menu 1 1 1 \"A ~ and ~\" quit\r\n"
      "label 1 1 1 Fine\r\n"
      "menu 1 1 1 Say say.txt\r\n");
  folder.Background([](int) { return e2e::Rgb{}; }, [](int, int) { return uint8_t{0}; });
  // Codes keep their low 16 bits: 65601 is the glyph of "A", 65836 is 300.
  folder.Write("res/font/vrkfont.txt", Font("65601 g.tga\r\n65836 g.tga\r\n", 66, 125));
  // "\x8f\xe0\xa8" is CP866 for the first three letters of "Привет".
  folder.Script("say.txt", "message 1 1 1 1 \"Hi \x8f\xe0\xa8\"\r\nmessage 1 1 1 1 Hi~\r\n");
  const std::string q = "\"";
  ExpectReport(
      RunVkcheck(Shell(folder.root())),
      {
          {"vkstrt.ini:3:15: warning: ", q + "A ~ and ~" + q +
                                             ": res/font/vrkfont.txt has no glyph for " + q + "~" +
                                             q + " (126):"},
          {"res/font/sysfont.txt: warning: ",
           "the version line " + q +
               "\u0432\u0435\u0440\u0441\u0438\u044f: 0.6   \u0434\u0430\u0442\u0430 "
               "\u0432\u044b\u043f\u0443\u0441\u043a\u0430: 31.05.2009" +
               q + ": res/font/sysfont.txt has no glyph for " + q + "\u0432" + q + " (162), " + q +
               "\u0435" + q + " (165)"},
          {"res/font/vrkfont.txt:1:7: warning: ",
           "code 65601 (taken as 65: only its low 16 bits count): its picture is the glyph of " +
               q + "A" + q + " (65)"},
          {"res/font/vrkfont.txt:2:7: warning: ",
           "code 65836 (taken as 300: only its low 16 bits count) has no glyph (0 to 255)"},
          {"res/script/say.txt:1:21: warning: ", "message " + q + "Hi \u041f\u0440\u0438" + q +
                                                     ": res/font/sysfont.txt has no glyph for " +
                                                     q + "\u041f" + q + " (143), " + q + "\u0440" +
                                                     q + " (224), " + q + "\u0438" + q + " (168)"},
      });
}

// The JSON report holds the same findings, host names relative to the
// folder checked; a clean folder is an empty array and exit code 0.
TEST(Vkcheck, WritesJsonWithExitCodesZeroForCleanAndOneForFindings) {
  const e2e::LauncherFolder folder("vkcheck-json");
  // The second word is a lone backslash in quotes: the reader takes it as a plain character and
  // not as an escape of the quote after it. JSON must then escape both the quotes and the
  // backslash.
  folder.Write("RU/vkstrt.ini", "dir ..\\res\r\ndebg \"\\\"\r\n");
  const CheckRun found = RunVkcheck("--format json --start 'C:\\RU' " + Shell(folder.root()));
  EXPECT_EQ(found.exit_code, 1);
  EXPECT_EQ(Joined(found.lines),
            "[\n"
            "  {\"file\": \"RU/vkstrt.ini\", \"line\": 2, \"column\": 1, \"severity\": "
            "\"warning\", \"message\": \"\\\"debg\\\" is no keyword: the reader skips it\"},\n"
            "  {\"file\": \"RU/vkstrt.ini\", \"line\": 2, \"column\": 7, \"severity\": "
            "\"warning\", \"message\": \"\\\"\\\\\\\" is no keyword: the reader skips it\"},\n"
            "  {\"file\": \"res/mmenu.bmp\", \"line\": 0, \"column\": 0, \"severity\": "
            "\"warning\", \"message\": \"the menu background: cannot be opened (missing, or "
            "read-only: pictures are opened for writing too)\"}\n"
            "]\n");

  // Takes out both faults, the bad line and the missing background, so the same command must now
  // find nothing.
  folder.Write("RU/vkstrt.ini", "dir ..\\res\r\n");
  folder.Background([](int) { return e2e::Rgb{}; }, [](int, int) { return uint8_t{0}; });
  const CheckRun clean = RunVkcheck("--format json --start 'C:\\RU' " + Shell(folder.root()));
  EXPECT_EQ(clean.exit_code, 0);
  EXPECT_EQ(Joined(clean.lines), "[]\n");
}

TEST(Vkcheck, AnAddOnsControlBytesAreShownInTheTextReportAndKeptInJson) {
  const e2e::LauncherFolder folder("vkcheck-escapes");
  // Sent raw to a terminal, these bytes would set its title and clear its screen.
  folder.Write("vkstrt.ini", "dir res\r\nx\x1b]0;owned\x07\x1b[2J\r\n");
  const CheckRun text = RunVkcheck(Shell(folder.root()));
  const std::string report = Joined(text.lines);
  // No escape byte may reach the text report, wherever in a line it might stand.
  EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
  // (the reader takes words in lower case)
  EXPECT_NE(report.find("x\\x1b]0;owned\\x07\\x1b[2j"), std::string::npos) << report;
  const CheckRun json = RunVkcheck("--format json " + Shell(folder.root()));
  EXPECT_NE(Joined(json.lines).find("x\\u001b]0;owned\\u0007\\u001b[2j"), std::string::npos)
      << Joined(json.lines);
}

// 4 MB of words that are no keywords: the report stops at 100 findings of
// the file and says how many more, and vkcheck's memory stays within a small
// multiple of the file's size.
TEST(Vkcheck, AFileOfNothingButMistakesGivesABoundedReportInBoundedMemory) {
  const e2e::LauncherFolder folder("vkcheck-many");
  std::string ini = "dir res\r\n";
  size_t words = 0;
  // Each round adds 3 bytes to the 9 of the first line, so the loop ends with 1398099 words, each
  // a finding of its own.
  while (ini.size() < (size_t{4} << 20)) {
    ini += "zz ";
    ++words;
  }
  const e2e::LauncherFolder plain("vkcheck-one");
  plain.Write("vkstrt.ini", "dir res\r\nzz\r\n");
  // A run with a single finding measures what the program takes in any case; only the growth above
  // it is tested below.
  const e2e::RunResult baseline =
      e2e::RunProgram(kVkcheck.string(), {plain.root().string()}, plain.root(),
                      std::chrono::seconds(60), {e2e::MemoryAsHeld()});
  folder.Write("vkstrt.ini", ini + "\r\n");
  const e2e::RunResult run =
      e2e::RunProgram(kVkcheck.string(), {folder.root().string()}, folder.root(),
                      std::chrono::seconds(60), {e2e::MemoryAsHeld()});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.out.substr(at, end - at));
  // Guards lines[100] below. Findings of other files may follow, so the total is not fixed.
  ASSERT_GE(lines.size(), 101u);
  // 100 findings and the line that counts the rest, which starts with the file's name too.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("vkstrt.ini:"); }),
            101);
  EXPECT_EQ(lines[100], "vkstrt.ini: warning: " + std::to_string(words - 100) +
                            " more findings in this file, not shown (the first 100 are)");
  // The check's few copies of the file, against the gigabyte that a finding
  // for each word would take.
  RecordProperty("peak_rss_kb", std::to_string(run.peak_rss_kb));
  // Both values are in KiB: 16 * 4 * 1024 is 64 MiB, sixteen times the size of the file.
  EXPECT_LT(run.peak_rss_kb - baseline.peak_rss_kb, 16 * 4 * 1024)
      << "peak " << run.peak_rss_kb << " KiB against " << baseline.peak_rss_kb << " KiB";
}

TEST(Vkcheck, AnswersHelpAndRefusesBadArguments) {
  const CheckRun help = RunVkcheck("--help");
  EXPECT_EQ(help.exit_code, 0);
  ASSERT_FALSE(help.lines.empty());
  EXPECT_TRUE(help.lines[0].starts_with("usage: vkcheck"));
  // No folder, an unknown option, a folder that is not there, a start folder it refuses, an
  // unknown format and an option without its value.
  for (const std::string args :
       {"", "--frobnicate .", "/no/such/folder", "--start D:\\ .", "--format xml .", "--format"}) {
    const CheckRun run = RunVkcheck(args);
    EXPECT_EQ(run.exit_code, 2) << args;
    // One line over both streams: the reason alone, with no usage text or partial report beside
    // it.
    ASSERT_EQ(run.lines.size(), 1u) << args;
    EXPECT_TRUE(run.lines[0].starts_with("vkcheck: ")) << run.lines[0];
  }
}

// Each write to /dev/full fails with "No space left on device". The folder has a finding, which
// alone would give exit code 1, so 2 shows that the failed write takes precedence.
TEST(Vkcheck, AReportOrHelpThatCannotBeWrittenIsExitCode2) {
  const e2e::LauncherFolder folder("vkcheck_full_output");
  folder.Write("vkstrt.ini", "bogus\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{folder.root().string()}}) {
    SCOPED_TRACE(args[0]);
    const e2e::RunResult run =
        e2e::RunWithOutputTo("/dev/full", kVkcheck.string(), args, folder.root());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "vkcheck: cannot write to standard output: No space left on device\n");
  }
}

}  // namespace
