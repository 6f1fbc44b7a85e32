// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/copy_file.h"
#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "script/script_commands.h"
#include "script_fixture.h"
#include "support/full_disk.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the script commands that touch files and programs (copy, del, mkdir, rmdir, exec, exec1)
// and checks their effects from outside the interpreter. A script is written to drive C:, which is
// the host folder root(), and run; the test then looks at the host files, the log lines, the
// console text, the video mode and the current DOS folder. Program tests use small shell scripts
// that record where and with what words they were started. State lasts through a test, so loops
// clear old results before each pass.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  // The product alone repeats every 256 bytes; the added i / 256 shifts each run by one. So blocks
  // that are swapped or written twice show up: byte 0 is 0, byte 2048 is 8.
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(i * 7 + i / 256);
  return bytes;
}

// The video mode byte the BIOS keeps at 449h.
uint8_t VideoMode(vpc::Machine& m) {
  return m.Read8(0x449);
}

TEST_F(ScriptTest, CopyCarriesTheBytesAndLogsBothNames) {
  // An empty file, exactly one 2048-byte block, and two full blocks with a short last one of 904
  // bytes.
  for (const size_t size : {size_t{0}, size_t{2048}, size_t{5000}}) {
    SCOPED_TRACE(size);
    WriteFile("ADDON/LEVEL.DAT", Pattern(size));
    // With size 0 this old text is the longer one, so a copy that did not truncate the destination
    // would leave its tail behind.
    WriteFile("GAME/LEVEL.DAT", "older and longer than the new one");
    Run("copy ADDON\\LEVEL.DAT GAME\\LEVEL.DAT\r\n");
    EXPECT_EQ(ReadFile("GAME/LEVEL.DAT"), Pattern(size));
  }
  EXPECT_EQ(Logged().front(), "[script]: copying file ADDON\\LEVEL.DAT to GAME\\LEVEL.DAT");
}

TEST_F(ScriptTest, ACopyThatCannotOpenReportsInTextModeWaitsForEnterAndTheScriptGoesOn) {
  struct Case {
    const char* name;
    const char* script;
    const char* line;
  };
  WriteFile("a.txt", "source");
  WriteFile("same.txt", "kept whole");
  const std::vector<Case> cases = {
      {"missing source", "copy none.txt b.txt\r\nmkdir next\r\n",
       "error while copying file none.txt to b.txt\n"},
      {"destination a folder", "copy a.txt sub\r\nmkdir next\r\n",
       "error while copying file a.txt to sub\n"},
      // Onto itself, however named: the file stays as it is.
      {"same name", "copy same.txt same.txt\r\nmkdir next\r\n",
       "error while copying file same.txt to same.txt\n"},
      {"same file named otherwise", "copy same.txt C:\\SUB\\..\\SAME.TXT\r\nmkdir next\r\n",
       "error while copying file same.txt to C:\\SUB\\..\\SAME.TXT\n"},
      {"same file through a link", "copy same.txt sub\\link.txt\r\nmkdir next\r\n",
       "error while copying file same.txt to sub\\link.txt\n"},
  };
  std::filesystem::create_directories(root() / "sub");
  // The link's target is relative to sub, so it leads to same.txt in the root. Comparing names
  // alone could not tell that both are one file.
  std::filesystem::create_symlink("../same.txt", root() / "sub" / "link.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root() / "next");
    // Starts each case in the graphics mode, so that mode 3 afterwards proves the failed copy
    // switched to text.
    InitVgaMode();
    PushKeys("x\r");
    const size_t console_before = ConsoleText().size();
    Run(c.script);
    // The console text grows over the cases, so only the new part is compared: the error line,
    // then the typed x echoed and the line end from Enter.
    EXPECT_EQ(ConsoleText().substr(console_before), std::string(c.line) + "x\n");
    EXPECT_EQ(VideoMode(m()), 0x03);
    EXPECT_FALSE(KeyPressed()) << "Enter was not waited for";
    EXPECT_TRUE(FileExists("next"));
  }
  EXPECT_FALSE(FileExists("b.txt"));
  // Opening the destination for writing first would have emptied the file before the copy noticed
  // it was its own source.
  EXPECT_EQ(ReadFile("same.txt"), "kept whole");
}

TEST_F(ScriptTest, ACopyStopsWhenTheDestinationsDiskIsFull) {
  const std::unique_ptr<FullDisk> full = FullDisk::Make();
  if (!full) GTEST_SKIP() << "the host lets this test make no full file system";
  vpc::MachineConfig config;
  config.drives['C'] = root();
  config.drives['D'] = full->folder();
  vpc::Machine machine(config);
  // The DOS file calls below act on the current machine, and only this one has the full disk as
  // D:. Its C: is the fixture's folder, so big.dat is there too.
  vpc::Machine::SetCurrent(&machine);
  WriteFile("big.dat", Pattern(5000));
  {
    BinaryFile in;
    BinaryFile full;
    ASSERT_EQ(in.Reset("C:\\big.dat"), 0);
    ASSERT_EQ(full.Reset("D:\\full"), 0);
    EXPECT_FALSE(CopyFileBlocks(in, full));
    in.Close();
    full.Close();
  }
  // The local machine is destroyed when the test returns, so the fixture's own machine must be
  // current again before that.
  vpc::Machine::SetCurrent(&m());
}

// DOS takes the first 255 bytes of a name; the log shows it whole and a copy
// failure as DOS took it.
TEST_F(ScriptTest, FileCommandsUseTheFirst255BytesOfAName) {
  const std::string a(255, 'a');
  const std::string b(255, 'b');
  const std::string m(255, 'm');
  WriteFile(a, "data");
  // Each name is 256 bytes long, and its last digit is the byte that gets cut. That is why "del"
  // with a 4 at the end still deletes the file that "copy" named with a 1.
  Run("copy " + a + "1 " + b + "2\r\nmkdir " + m + "3\r\ndel " + a + "4\r\n");
  EXPECT_EQ(ReadFile(b), "data");
  EXPECT_TRUE(std::filesystem::is_directory(root() / m));
  EXPECT_FALSE(FileExists(a));
  EXPECT_EQ(Logged().front(), "[script]: copying file " + a + "1 to " + b + "2");

  InitVgaMode();
  PushKeys("\r");
  const size_t console_before = ConsoleText().size();
  // The source was deleted above, so this copy fails and prints both names without their digits.
  Run("copy " + a + "1 " + b + "2\r\n");
  EXPECT_EQ(ConsoleText().substr(console_before),
            "error while copying file " + a + " to " + b + "\n\n");
}

TEST_F(ScriptTest, DelAndMkdirIgnoreTheirFailures) {
  WriteFile("old.txt", "x");
  WriteFile("sub/keep.txt", "x");
  // Four of the six commands fail: the second del, del on a folder, the second mkdir, and mkdir
  // under a missing parent. Each is still logged, which with the end line makes seven lines.
  Run("del old.txt\r\ndel old.txt\r\ndel sub\r\nmkdir new\r\nmkdir new\r\nmkdir no\\such\r\n");
  EXPECT_FALSE(FileExists("old.txt"));
  EXPECT_TRUE(FileExists("sub/keep.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(root() / "new"));
  EXPECT_FALSE(FileExists("no"));
  EXPECT_EQ(Logged().size(), 7u);
  EXPECT_EQ(Logged()[2], std::string(u8"[script]: удаление файла: sub"_cp866));
  EXPECT_EQ(Logged()[5], std::string(u8"[script]: Создание каталога: no\\such"_cp866));
}

TEST_F(ScriptTest, RmdirDeletesTheFilesLogsEachEntryAndRemovesAnEmptiedFolder) {
  std::filesystem::create_directories(root() / "empty");
  WriteFile("addon/a.dat", "a");
  Run("rmdir empty\r\nrmdir addon\r\n");
  EXPECT_FALSE(FileExists("empty"));
  EXPECT_FALSE(FileExists("addon"));
  EXPECT_EQ(Logged(),
            (Lines{std::string(u8"[script]: Удаление каталога: empty"_cp866),
                   std::string(u8"[script]: Удаление каталога: addon"_cp866),
                   std::string(u8"[script]: удаление файла: a.dat"_cp866), "[script]: end"}));
}

// The files directly in the folder go first; sub is not emptied, so the folder cannot be removed
// and the run stops there. What was already deleted stays deleted.
TEST_F(ScriptTest, RmdirOfAFolderThatCannotBeRemovedStopsTheProgram) {
  WriteFile("addon/one.dat", "1");
  WriteFile("addon/two.dat", "2");
  WriteFile("addon/sub/deep.dat", "3");
  try {
    Run("rmdir addon\r\nmkdir after\r\n");
    ADD_FAILURE() << "no stop";
  } catch (const RunErrorStop&) {
  }
  EXPECT_FALSE(FileExists("addon/one.dat"));
  EXPECT_FALSE(FileExists("addon/two.dat"));
  EXPECT_TRUE(FileExists("addon/sub/deep.dat"));
  EXPECT_FALSE(FileExists("after"));
  const Lines logged = Logged();
  ASSERT_EQ(logged.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(logged[i].starts_with(u8"[script]: удаление файла: "_cp866)) << logged[i];
  }

  EXPECT_THROW(Run("rmdir missing\r\n"), RunErrorStop);
}

TEST(ProgramName, SplitsAtTheLastSeparator) {
  struct Case {
    const char* program;
    const char* folder;
    const char* file;
  };
  // A backslash, a slash or a colon ends the folder part, whichever comes last, and stays with it.
  // Folder and file joined give the name back unchanged.
  for (const Case& c :
       {Case{"D:\\GAME\\RUN.EXE", "D:\\GAME\\", "RUN.EXE"}, Case{"RUN.EXE", "", "RUN.EXE"},
        Case{"D:RUN.EXE", "D:", "RUN.EXE"}, Case{"game/bin\\x/run", "game/bin\\x/", "run"},
        Case{"\\RUN.EXE", "\\", "RUN.EXE"}}) {
    const ProgramPlace place = SplitProgramName(c.program);
    EXPECT_EQ(place.folder, c.folder) << c.program;
    EXPECT_EQ(place.file, c.file) << c.program;
  }
}

class ProgramTest : public ScriptTest {
 protected:
  // A host program that writes its folder and its arguments to where.txt.
  void HostProgram(const std::string& relative) {
    // where.txt is created in the folder the program runs in, so its place shows the working
    // folder as well as its first line does. The arguments follow, one a line.
    WriteFile(relative,
              "#!/bin/sh\npwd > where.txt\nfor a in \"$@\"; do echo \"$a\" >> where.txt; done\n");
    ASSERT_EQ(::chmod((root() / relative).c_str(), 0755), 0);
  }
  // Resolves links and "." so that the path can be compared with what pwd prints. The path must
  // exist, or canonical throws.
  std::string Host(const std::string& relative) const {
    return std::filesystem::canonical(root() / relative).string();
  }
};

TEST_F(ProgramTest, Exec1RunsItInItsFolderInTextModeThenBackToMode13hWithRamps) {
  HostProgram("GAME/run.sh");
  for (const char* program :
       {"GAME\\run.sh", "C:\\GAME\\run.sh", "c:\\GAME\\run.sh", "\\GAME\\run.sh"}) {
    SCOPED_TRACE(program);
    // Without this, a pass whose program never ran would find the file of the pass before.
    std::filesystem::remove(root() / "GAME/where.txt");
    // The quotes make one script argument of the tail; the program still gets it as two words.
    Run(std::string("exec1 ") + program + " \"-skip intro\"\r\n");
    EXPECT_EQ(ReadFile("GAME/where.txt"), Host("GAME") + "\n-skip\nintro\n");
    EXPECT_EQ(DosGetCurrentDir(), "C:\\");
    EXPECT_EQ(VideoMode(m()), 0x13);
    const auto dac = m().card().Palette();
    // The ramps end at 223 in red, 239 in green and 255 in blue. Entry 255 is black in the card's
    // default palette, so 63 there means the ramps were loaded.
    EXPECT_EQ(dac[223 * 3], 63);
    EXPECT_EQ(dac[239 * 3 + 1], 63);
    EXPECT_EQ(dac[255 * 3 + 2], 63);
  }
  EXPECT_EQ(Logged().front(), std::string(u8"[script]: Запуск приложения*: GAME\\run.sh"_cp866));
}

TEST_F(ProgramTest, Exec1ReturnsToTheStartFolderWhenTheProgramIsMissing) {
  std::filesystem::create_directories(root() / "START");
  ASSERT_EQ(DosChangeDir("C:\\START"), 0);
  HostProgram("START/run.sh");
  // The second exec1 names a folder that does not exist. The mkdir after it has a relative name,
  // so it lands in START only if the current folder is right again.
  Run("exec1 run.sh x\r\nexec1 \\nowhere\\none.exe x\r\nmkdir here\r\n");
  EXPECT_EQ(ReadFile("START/where.txt"), Host("START") + "\nx\n");
  EXPECT_EQ(DosGetCurrentDir(), "C:\\START");
  EXPECT_TRUE(FileExists("START/here"));
  EXPECT_EQ(VideoMode(m()), 0x13);
}

TEST_F(ProgramTest, ExecTakesTheFirst255BytesOfTheProgramsName) {
  const std::string program(255, 'p');
  HostProgram(program);
  Run("exec " + program + "ignored x\r\n");
  EXPECT_EQ(ReadFile("where.txt"), Host(".") + "\nx\n");
}

TEST_F(ProgramTest, ExecRunsTheProgramInTheCurrentFolderWithATailOfAtMost126Bytes) {
  HostProgram("GAME/run.sh");
  InitVgaMode();
  const std::string long_tail(200, 'a');
  Run("exec GAME\\run.sh " + long_tail + "\r\n");
  // Unlike exec1, exec does not enter the program's folder: where.txt appears in the root, not in
  // GAME. The 200-byte tail arrives cut to 126.
  EXPECT_EQ(ReadFile("where.txt"), Host(".") + "\n" + std::string(126, 'a') + "\n");
  EXPECT_EQ(VideoMode(m()), 0x13) << "exec changed the video mode";
  EXPECT_EQ(Logged().front(), std::string(u8"[script]: Запуск приложения: GAME\\run.sh"_cp866));
}

}  // namespace
