// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos_exec.h"
#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Checks how a DOS start is turned into DOSBox's arguments and how a runner is launched with them.
// Short names and program extensions are tested as plain functions; the other tests use a fixture
// whose drives C and D are host folders. Start fills a DosStart, DosboxArguments makes -conf and
// -c pairs of it or returns an error, and Commands reduces the pairs to their commands. The last
// two tests go through Exec instead, which also covers notices, the exit code and a real child
// process.
TEST(DosboxShortNames, AsDosboxListsAFolder) {
  // Host names in directory-read order and what DOSBox 0.74's "dir" showed.
  const Names host = {"12345678.1234",
                      "Ünïcödé.txt",
                      "a~b.txt",
                      "x[1].txt",
                      "a'b",
                      "a=b",
                      "a b",
                      "a.b.c.d.e.f.g",
                      "file.t t",
                      "lower",
                      "é",
                      "tail.txt.",
                      "name.",
                      "x.y.zz z",
                      "x;y",
                      "a&b",
                      "ABCDEF~1.TXT",
                      "a%b",
                      "a.b.c.d.e",
                      "abcdefghij.txt",
                      "ab cd ef gh.t x t",
                      "...",
                      "abcdefghij.dat",
                      ".hidden",
                      "a..b",
                      "a.b.c",
                      "Mixed"};
  // Each entry answers the host name at the same index. Numbers are counted per six-byte prefix,
  // whatever the extension: abcdefghij.txt, "ab cd ef gh.t x t" and abcdefghij.dat take ~1, ~2 and
  // ~3. A dropped space alone forces a number, so "a b" becomes AB~1. Only ASCII letters are
  // raised, and the prefix is measured in UTF-8 bytes: ÜNïC is 2+1+2+1 = 6.
  const Names dos = {"123456~1.123",
                     "ÜNïC~1.TXT",
                     "A~B.TXT",
                     "X[1].TXT",
                     "A'B",
                     "A=B",
                     "AB~1",
                     "A~1.G",
                     "FILE~1.TT",
                     "LOWER",
                     "é",
                     "TAIL~1",
                     "NAME",
                     "X~1.ZZZ",
                     "X;Y",
                     "A&B",
                     "ABCDEF~1.TXT",
                     "A%B",
                     "A~1.E",
                     "ABCDEF~1.TXT",
                     "ABCDEF~2.TXT",
                     "~1",
                     "ABCDEF~3.DAT",
                     "HIDDEN~1",
                     "A..B",
                     "A.B.C",
                     "MIXED"};
  EXPECT_EQ(DosboxShortNames(host), dos);

  // Numbers go by reading order; from ~10 on the prefix gives way.
  Names many, expected;
  for (int i = 1; i <= 12; ++i) {
    many.push_back("longname" + std::to_string(i) + ".txt");
    // The part before the dot stays at eight characters: LONGNA~9 is 6+2, LONGN~10 is 5+3.
    expected.push_back(i < 10 ? "LONGNA~" + std::to_string(i) + ".TXT"
                              : "LONGN~" + std::to_string(i) + ".TXT");
  }
  EXPECT_EQ(DosboxShortNames(many), expected);
}

// Only what follows the last dot decides, so a.exe.txt and a.bat~ fail, as does a bare "exe" with
// no dot. A folder in front of the name makes no difference.
TEST(DosProgram, IsKnownByItsExtensionInAnyCase) {
  for (const char* name : {"a.exe", "A.EXE", "b.Com", "RUN.bat", "dir/x.BAT"})
    EXPECT_TRUE(IsDosProgram(name)) << name;
  for (const char* name : {"run.sh", "exe", "a.exe.txt", "a.bat~", ".exe2"})
    EXPECT_FALSE(IsDosProgram(name)) << name;
}

class DosRunner : public DosTest {
 protected:
  // The stand-in runners record beside the drives, which a sandbox hides.
  void SetUp() override {
    DosTest::SetUp();
    dos().SetPrograms(ProgramTrust::Trusted);
  }
  DosStart Start(Names program, std::string tail = "") {
    DosStart start;
    start.drives = Drives();
    // An empty list stands for the drive's root, for which no cd command is expected.
    start.current_folders = {{'C', {}}, {'D', {}}};
    start.program = std::move(program);
    start.tail = std::move(tail);
    return start;
  }
  // The -c commands of a start, in order.
  Names Commands(const DosStart& start) {
    std::vector<std::string> args;
    EXPECT_EQ(DosboxArguments(start, "/tmp/x.conf", args), DosError::None);
    EXPECT_EQ(Names(args.begin(), args.begin() + 2), (Names{"-conf", "/tmp/x.conf"}));
    Names commands;
    // The pairs begin after -conf and its path, so flags sit at even indexes and commands at odd
    // ones.
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
      EXPECT_EQ(args[i], "-c");
      commands.push_back(args[i + 1]);
    }
    return commands;
  }
};

TEST_F(DosRunner, CommandsMountEveryDriveSetEachFolderAndRunTheProgram) {
  fs::create_directories(c_ / "Long Game Folder" / "bin");
  fs::create_directories(d_ / "saves");
  WriteHost(c_ / "Long Game Folder" / "bin" / "LongProgram.exe", "MZ");
  WriteHost(c_ / "Long Game Folder" / "Setup.Bat", "@echo off\r\n");

  struct Case {
    const char* what;
    DosStart start;
    Names tail;  // the commands after the mounts
  };
  // The program lies on C while the current drive is D, so the command must carry the full path of
  // the program, drive included.
  DosStart in_game = Start({"Long Game Folder", "bin", "LongProgram.exe"}, "-skip \"a b\"");
  in_game.current_folders['C'] = {"Long Game Folder", "bin"};
  in_game.current_folders['D'] = {"saves"};
  in_game.current_drive = 'D';
  // The aliases follow the short-name rules: "Long Game Folder" loses its spaces and becomes
  // LONGGA~1, while "bin" fits and is only raised to BIN. One space parts program and tail whether
  // or not the tail brings its own, and a tail of just a CR leaves no trailing space.
  const Case cases[] = {
      {"long names become aliases; each drive keeps its folder; the tail follows",
       in_game,
       {"cd C:\\LONGGA~1\\BIN", "cd D:\\SAVES",
        "D:", "C:\\LONGGA~1\\BIN\\LONGPR~1.EXE -skip \"a b\"", "exit"}},
      {"a batch file is called, else the exit after it never runs",
       Start({"Long Game Folder", "Setup.Bat"}, " x"),
       {"C:", "call C:\\LONGGA~1\\SETUP.BAT x", "exit"}},
      {"no tail",
       Start({"Long Game Folder", "Setup.Bat"}, "\r"),
       {"C:", "call C:\\LONGGA~1\\SETUP.BAT", "exit"}},
  };
  for (const Case& c : cases) {
    const Names commands = Commands(c.start);
    // Stops the test on a short list, since the lines below index three commands and build a range
    // from the fourth.
    ASSERT_GE(commands.size(), 3u) << c.what;
    EXPECT_EQ(commands[0], "mount C \"" + c_.string() + "\"") << c.what;
    EXPECT_EQ(commands[1], "mount D \"" + d_.string() + "\"") << c.what;
    // Secure mode must follow the mounts, because DOSBox accepts no further mount once it is on.
    EXPECT_EQ(commands[2], "config -securemode") << c.what;
    EXPECT_EQ(Names(commands.begin() + 3, commands.end()), c.tail) << c.what;
  }

  std::vector<std::string> args;
  // A missing program gives PathNotFound even though only the last name of its path is missing.
  EXPECT_EQ(DosboxArguments(Start({"gone.exe"}), "/tmp/x.conf", args), DosError::PathNotFound);
}

TEST_F(DosRunner, ATailReachesTheProgramAsOneCommandOrTheStartIsRefused) {
  WriteHost(c_ / "RUN.BAT", "");
  const std::string long_tail(200, 'x');
  struct Case {
    std::string tail;
    std::string line;  // the program's command; empty: refused
  };
  // The zero-byte case passes its length, as a string made from the bare literal would end at that
  // byte.
  std::vector<Case> cases = {
      {"a\nmount e /tmp\ndel e:\\keep.txt", ""},
      {"a\rb\nmount e /tmp", "call C:\\RUN.BAT a"},  // a CR ends the tail first
      {long_tail, "call C:\\RUN.BAT " + long_tail.substr(0, kMaxDosTail)},
      {"a\tb\bc\x1b[0m\x7f\xff", "call C:\\RUN.BAT a\tb\bc\x1b[0m\x7f\xff"},
      {std::string("a\0b", 3), ""},
  };
  // Every other byte below 20h, which DOSBox would drop or act on.
  for (int byte = 1; byte < 0x20; ++byte) {
    // Tab, backspace and escape are let through, as the table above shows, and a CR ends the tail
    // instead of refusing it.
    if (byte != '\t' && byte != '\b' && byte != '\x1b' && byte != '\r')
      cases.push_back({"a" + std::string(1, static_cast<char>(byte)) + "b", ""});
  }
  for (const Case& c : cases) {
    std::vector<std::string> args;
    const DosError e = DosboxArguments(Start({"RUN.BAT"}, c.tail), "/tmp/x.conf", args);
    if (c.line.empty()) {
      EXPECT_EQ(e, DosError::AccessDenied) << ::testing::PrintToString(c.tail);
    } else {
      ASSERT_EQ(e, DosError::None) << ::testing::PrintToString(c.tail);
      // The arguments end with the program's command, "-c" and "exit", so the program is third
      // from the end.
      EXPECT_EQ(args[args.size() - 3], c.line);
    }
  }

  // Host names carry a line feed as well: a folder, the program itself.
  fs::create_directories(c_ / "a\nmkdir x");
  WriteHost(c_ / "a\nmkdir x" / "RUN.BAT", "");
  WriteHost(c_ / "b\nmkdir y.bat", "");
  std::vector<std::string> args;
  EXPECT_EQ(DosboxArguments(Start({"a\nmkdir x", "RUN.BAT"}), "/tmp/x.conf", args),
            DosError::AccessDenied);
  EXPECT_EQ(DosboxArguments(Start({"b\nmkdir y.bat"}), "/tmp/x.conf", args),
            DosError::AccessDenied);
  // Here only the current folder holds the line feed, which would reach DOSBox through the cd
  // command.
  DosStart in_folder = Start({"RUN.BAT"});
  in_folder.current_folders['C'] = {"a\nmkdir x"};
  EXPECT_EQ(DosboxArguments(in_folder, "/tmp/x.conf", args), DosError::AccessDenied);
}

// The program and exit stand at the end of the list, so they are what a cut would lose; the whole
// start is refused instead.
TEST_F(DosRunner, AStartIsRefusedWhenDosboxWouldDropItsLastCommands) {
  WriteHost(c_ / "RUN.BAT", "");
  DosStart start = Start({"RUN.BAT"});
  std::vector<std::string> args;
  // Mounts, secure mode, drive, program and exit, with one drive more each time.
  for (char letter = 'E'; letter <= 'Z'; ++letter) {
    const fs::path root = base_ / std::string(1, letter);
    fs::create_directories(root);
    start.drives[letter] = root;
    // No cd is counted because every drive is at its root. The first round has C, D and E, so 3 +
    // 4 = 7 commands; the last has 24 drives and 28 commands. Exactly kMaxDosboxCommands is still
    // accepted.
    const size_t commands = start.drives.size() + 4;
    EXPECT_EQ(DosboxArguments(start, "/tmp/x.conf", args),
              commands <= kMaxDosboxCommands ? DosError::None : DosError::AccessDenied)
        << commands;
  }
}

TEST_F(DosRunner, WithoutARunnerADosProgramDoesNotStartAndSaysWhy) {
  WriteHost(c_ / "GAME.EXE", "MZ");
  std::vector<std::string> notices;
  dos().SetNotice([&](const std::string& line) { notices.push_back(line); });
  int code = -1;
  // Two attempts show that the same failure is told each time, not just once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dos().Exec("game.exe", "", code, {}), DosError::AccessDenied);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the program says it
  }
  // The notice is expected to name only the runner's first word, without its -x.
  dos().SetDosRunner("/nonexistent/dosbox -x", false);
  EXPECT_EQ(dos().Exec("game.exe", "", code, {}), DosError::AccessDenied);
  const std::string no_runner =
      "cannot start C:\\GAME.EXE: no DOS runner (dosbox is not on the path; see --dos-runner)";
  EXPECT_EQ(notices,
            (std::vector<std::string>{
                no_runner, no_runner,
                "cannot start C:\\GAME.EXE: the DOS runner /nonexistent/dosbox is not found"}));
  // A start that fails leaves the caller's exit code as it was.
  EXPECT_EQ(code, -1);
}

TEST_F(DosRunner, TheRunnerGetsItsWordsTheCommandsAConfigurationAndTheHeadlessDrivers) {
  // A stand-in runner that records what it was given.
  const fs::path runner = base_ / "runner.sh";
  const fs::path record = base_ / "record.txt";
  // The script writes its arguments one per line, then the two SDL drivers, then the
  // configuration. That file is $3 because "-first word" and -conf come before it. It has to be
  // copied while the script runs, as it is removed afterwards.
  WriteHost(runner,
            "#!/bin/sh\n{ printf '%s\\n' \"$@\"; echo \"$SDL_VIDEODRIVER/$SDL_AUDIODRIVER\";"
            " cat \"$3\"; } > '" +
                record.string() + "'\necho banner\n");
  chmod(runner.c_str(), 0755);
  WriteHost(c_ / "RUN.COM", "");
  // The quotes keep a word with a space whole, both in the runner's path and in its first
  // argument.
  dos().SetDosRunner("\"" + runner.string() + "\" \"-first word\"", true);
  ::testing::internal::CaptureStdout();
  int code = -1;
  ASSERT_EQ(dos().Exec("run.com", "x", code, {}), DosError::None);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // the banner is dropped
  EXPECT_EQ(code, 0);

  const std::string got = ReadHost(record);
  const std::string expected_start = "-first word\n-conf\n";
  ASSERT_EQ(got.substr(0, expected_start.size()), expected_start) << got;
  // The configuration's path is not known beforehand, so the start of the record is compared
  // exactly and the rest is searched for after it.
  EXPECT_NE(
      got.find("-c\nmount C \"" + c_.string() + "\"\n-c\nmount D \"" + d_.string() +
               "\"\n-c\nconfig -securemode\n-c\nC:\n-c\nC:\\RUN.COM x\n-c\nexit\ndummy/dummy\n"),
      std::string::npos)
      << got;
  EXPECT_NE(got.find("mididevice=none"), std::string::npos) << got;
  for (const char* off : {"serial1=disabled", "serial4=disabled", "ipx=false"})
    EXPECT_NE(got.find(off), std::string::npos) << off << "\n" << got;
  // The configuration is gone once the runner has ended.
  const size_t conf = expected_start.size();
  // The path is the record's third line: it starts at offset 18, after "-first word" and "-conf"
  // with their line feeds, and runs to the next line feed.
  EXPECT_FALSE(fs::exists(got.substr(conf, got.find('\n', conf) - conf)));
}

}  // namespace
}  // namespace vpc::testing
