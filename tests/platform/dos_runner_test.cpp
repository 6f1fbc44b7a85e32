#include "platform/dos_runner.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_exec.h"
#include "platform/dos_test_fixture.h"
#include "platform/host_file_cache.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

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
  // Only ASCII letters are put in upper case, and the cut before the tilde counts UTF-8 bytes, not
  // characters: ÜNïC is 2 + 1 + 2 + 1 = 6 bytes, as many as ABCDEF.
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
  // Twelve names cross the step from one digit to two: LONGNA~9 and LONGN~10 both fill the eight
  // characters of a DOS name, so the prefix shrinks from six letters to five.
  for (int i = 1; i <= 12; ++i) {
    many.push_back("longname" + std::to_string(i) + ".txt");
    expected.push_back(i < 10 ? "LONGNA~" + std::to_string(i) + ".TXT"
                              : "LONGN~" + std::to_string(i) + ".TXT");
  }
  EXPECT_EQ(DosboxShortNames(many), expected);
}

TEST(DosProgram, IsKnownByItsExtensionInAnyCase) {
  for (const char* name : {"a.exe", "A.EXE", "b.Com", "RUN.bat", "dir/x.BAT"})
    EXPECT_TRUE(IsDosProgram(name)) << name;
  // The extension has to be the last one and match in full: a.exe.txt, a.bat~ and .exe2 contain a
  // known extension and still fail, and "exe" has no dot at all.
  for (const char* name : {"run.sh", "exe", "a.exe.txt", "a.bat~", ".exe2"})
    EXPECT_FALSE(IsDosProgram(name)) << name;
}

// Adds two helpers to the scratch drives: one fills in a start, the other turns an accepted start
// into the list of DOSBox commands.
class DosRunner : public DosTest {
 protected:
  // Both drives stand in their root, which is an empty list of folders. The program is given as
  // host names from the root of C: downwards, not as a DOS path.
  DosStart Start(Names program, std::string tail = "") {
    DosStart start;
    start.drives = Drives();
    start.current_folders = {{'C', {}}, {'D', {}}};
    start.program = std::move(program);
    start.tail = std::move(tail);
    return start;
  }
  // The -c commands of a start, in order.
  Names Commands(const DosStart& start) {
    // For starts that are accepted: after the -conf pair at indexes 0 and 1, the arguments must
    // alternate between -c and one command.
    std::vector<std::string> args;
    EXPECT_EQ(DosboxArguments(start, "/tmp/x.conf", args), DosError::None);
    EXPECT_EQ(Names(args.begin(), args.begin() + 2), (Names{"-conf", "/tmp/x.conf"}));
    Names commands;
    // The bound i + 1 keeps the read of the command inside the list, even if a last -c came
    // without one.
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
  // Blanks drop out before the cut, so "Long Game Folder" gives LONGGA~1, while bin fits and is
  // merely put in upper case.
  DosStart in_game = Start({"Long Game Folder", "bin", "LongProgram.exe"}, "-skip \"a b\"");
  in_game.current_folders['C'] = {"Long Game Folder", "bin"};
  in_game.current_folders['D'] = {"saves"};
  // The current drive differs from the program's drive, so the program's command must carry its
  // full path from C: to be found.
  in_game.current_drive = 'D';
  // A drive that stands in its root gets no cd, which is why the last two cases begin with the
  // drive change. One blank parts program and tail whether the tail brings its own (" x") or not
  // ("-skip"), and a tail of a lone CR counts as empty.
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
    ASSERT_GE(commands.size(), 3u) << c.what;
    EXPECT_EQ(commands[0], "mount C \"" + c_.string() + "\"") << c.what;
    EXPECT_EQ(commands[1], "mount D \"" + d_.string() + "\"") << c.what;
    // Secure mode has to follow the mounts, because DOSBox refuses further mount commands once it
    // is on.
    EXPECT_EQ(commands[2], "config -securemode") << c.what;
    EXPECT_EQ(Names(commands.begin() + 3, commands.end()), c.tail) << c.what;
  }

  // No such file was written to C:, so the start fails while its arguments are built, before any
  // runner is involved.
  std::vector<std::string> args;
  EXPECT_EQ(DosboxArguments(Start({"gone.exe"}), "/tmp/x.conf", args), DosError::PathNotFound);
}

TEST_F(DosRunner, ATailReachesTheProgramAsOneCommandOrTheStartIsRefused) {
  WriteHost(c_ / "RUN.BAT", "");
  const std::string long_tail(200, 'x');
  struct Case {
    std::string tail;
    std::string line;  // the program's command; empty: refused
  };
  // A CR cuts the tail before its bytes are judged: the second case passes although a line feed
  // follows the CR, while the first has no CR and is refused. The length 3 in the last case keeps
  // the NUL and the b in the string, which would otherwise end at the NUL.
  std::vector<Case> cases = {
      {"a\nmount e /tmp\ndel e:\\keep.txt", ""},
      {"a\rb\nmount e /tmp", "call C:\\RUN.BAT a"},  // a CR ends the tail first
      {long_tail, "call C:\\RUN.BAT " + long_tail.substr(0, kMaxDosTail)},
      {"a\tb\bc\x1b[0m\x7f\xff", "call C:\\RUN.BAT a\tb\bc\x1b[0m\x7f\xff"},
      {std::string("a\0b", 3), ""},
  };
  // Every other byte below 20h, which DOSBox would drop or act on.
  for (int byte = 1; byte < 0x20; ++byte) {
    // The four bytes left out have cases of their own above: tab, backspace and escape pass
    // through, and CR ends the tail. That leaves 31 - 4 = 27 bytes that must be refused.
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
      // The list ends with the program's command, -c and exit, so the command stands third from
      // the end.
      EXPECT_EQ(args[args.size() - 3], c.line);
    }
  }

  // Host names carry a line feed as well: a folder, the program itself.
  fs::create_directories(c_ / "a\nmkdir x");
  WriteHost(c_ / "a\nmkdir x" / "RUN.BAT", "");
  WriteHost(c_ / "b\nmkdir y.bat", "");
  std::vector<std::string> args;
  // The tail is empty here; the line feed comes from the names, which would be written into the
  // program's command.
  EXPECT_EQ(DosboxArguments(Start({"a\nmkdir x", "RUN.BAT"}), "/tmp/x.conf", args),
            DosError::AccessDenied);
  EXPECT_EQ(DosboxArguments(Start({"b\nmkdir y.bat"}), "/tmp/x.conf", args),
            DosError::AccessDenied);
  // The program's own path is harmless this time. The refusal comes from the current folder of C:,
  // which would go into a cd command.
  DosStart in_folder = Start({"RUN.BAT"});
  in_folder.current_folders['C'] = {"a\nmkdir x"};
  EXPECT_EQ(DosboxArguments(in_folder, "/tmp/x.conf", args), DosError::AccessDenied);
}

TEST_F(DosRunner, AStartIsRefusedWhenDosboxWouldDropItsLastCommands) {
  WriteHost(c_ / "RUN.BAT", "");
  DosStart start = Start({"RUN.BAT"});
  std::vector<std::string> args;
  // Mounts, secure mode, drive, program and exit, with one drive more each time.
  for (char letter = 'E'; letter <= 'Z'; ++letter) {
    const fs::path root = base_ / std::string(1, letter);
    fs::create_directories(root);
    start.drives[letter] = root;
    // One mount for each drive plus four fixed commands; no cd adds to the sum, as no drive has
    // left its root. With E: added that is 3 + 4 = 7, and with Z: it is 24 + 4 = 28.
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
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dos().Exec("game.exe", "", code, {}), DosError::AccessDenied);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the program says it
  }
  dos().SetDosRunner("/nonexistent/dosbox -x", false);
  EXPECT_EQ(dos().Exec("game.exe", "", code, {}), DosError::AccessDenied);
  const std::string no_runner =
      "cannot start C:\\GAME.EXE: no DOS runner (dosbox is not on the path; see --dos-runner)";
  EXPECT_EQ(notices,
            (std::vector<std::string>{
                no_runner, no_runner,
                "cannot start C:\\GAME.EXE: the DOS runner /nonexistent/dosbox is not found"}));
  EXPECT_EQ(code, -1);
}

TEST_F(DosRunner, TheRunnerGetsItsWordsTheCommandsAConfigurationAndTheHeadlessDrivers) {
  // A stand-in runner that records what it was given.
  const fs::path runner = base_ / "runner.sh";
  const fs::path record = base_ / "record.txt";
  // The script's $3 is the configuration file, after "-first word" and -conf. It is copied while
  // the script runs, since the file does not outlast the runner. The banner is printed outside the
  // redirection, so it would show up on standard output if that were passed on.
  WriteHost(runner,
            "#!/bin/sh\n{ printf '%s\\n' \"$@\"; echo \"$SDL_VIDEODRIVER/$SDL_AUDIODRIVER\";"
            " cat \"$3\"; } > '" +
                record.string() + "'\necho banner\n");
  // Without the execute bit the script could not be started as a program.
  chmod(runner.c_str(), 0755);
  WriteHost(c_ / "RUN.COM", "");
  // Quotes hold a word with blanks together, so "-first word" must arrive as a single argument.
  // The true asks for the headless drivers, seen below as dummy/dummy.
  dos().SetDosRunner("\"" + runner.string() + "\" \"-first word\"", true);
  ::testing::internal::CaptureStdout();
  int code = -1;
  ASSERT_EQ(dos().Exec("run.com", "x", code, {}), DosError::None);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // the banner is dropped
  EXPECT_EQ(code, 0);

  const std::string got = ReadHost(record);
  const std::string expected_start = "-first word\n-conf\n";
  ASSERT_EQ(got.substr(0, expected_start.size()), expected_start) << got;
  // One search for the whole run of lines fixes the order of the commands and shows that nothing
  // stands between them.
  EXPECT_NE(
      got.find("-c\nmount C \"" + c_.string() + "\"\n-c\nmount D \"" + d_.string() +
               "\"\n-c\nconfig -securemode\n-c\nC:\n-c\nC:\\RUN.COM x\n-c\nexit\ndummy/dummy\n"),
      std::string::npos)
      << got;
  EXPECT_NE(got.find("mididevice=none"), std::string::npos) << got;
  // The configuration is gone once the runner has ended.
  const size_t conf = expected_start.size();
  // The path is the third recorded line: it starts right after the expected beginning and runs to
  // the next line feed.
  EXPECT_FALSE(fs::exists(got.substr(conf, got.find('\n', conf) - conf)));
}

// The disk cache under the DOS file calls: reads, other handles and the host
// file must see every write as if it had gone to the host at once. Writes
// pass on blocks just read from a source file, as a copy does, so that they
// may wait in the cache.
class DiskCache : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>((i * 7919) >> 5);
    WriteHost(c_ / "source.bin", bytes);
    ASSERT_EQ(dos().Open("source.bin", OpenAccess::Read, source_), DosError::None);
  }
  // The next `count` bytes of the source, read through DOS.
  std::string FromSource(size_t count) {
    std::string bytes(count, '\0');
    uint32_t got = 0;
    EXPECT_EQ(dos().Read(source_, bytes.data(), count, got), DosError::None);
    EXPECT_EQ(got, count);
    return bytes;
  }
  uint16_t source_ = 0;
};

TEST_F(DiskCache, ReadsSeeksAndTruncationsSeeTheFileAsWritten) {
  std::string model;  // what the file holds
  size_t position = 0;
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("data.bin", h), DosError::None);
  const auto write = [&](size_t count) {
    const std::string bytes = FromSource(count);
    uint32_t written = 0;
    ASSERT_EQ(dos().Write(h, bytes.data(), count, written), DosError::None);
    ASSERT_EQ(written, count);
    if (model.size() < position + count) model.resize(position + count);
    model.replace(position, count, bytes);
    position += count;
  };
  const auto read = [&](size_t count) {
    std::string bytes(count, '\0');
    uint32_t got = 0;
    ASSERT_EQ(dos().Read(h, bytes.data(), count, got), DosError::None);
    const std::string want = model.substr(std::min(position, model.size()), count);
    ASSERT_EQ(got, want.size()) << position;
    EXPECT_EQ(bytes.substr(0, got), want) << position;
    position += got;
  };
  const auto seek = [&](size_t to) {
    ASSERT_EQ(dos().Seek(h, to), DosError::None);
    position = to;
  };
  const size_t big = HostFile::kBufferBytes + 1000;
  for (int i = 0; i < 200; ++i)
    write(2048);  // more than one buffer
  seek(100);
  read(10);     // a read after writes
  write(5000);  // a write after read-ahead lands where the reads stopped
  read(3000);
  seek(0);
  read(big);  // larger than the buffer
  write(big);
  seek(model.size() - 10);
  read(100);  // at the end: short
  seek(50000);
  uint32_t written = 9;
  ASSERT_EQ(dos().Write(h, "", 0, written), DosError::None);  // ends the file here
  model.resize(50000);
  seek(49990);
  read(100);
  // Another handle sees what this one wrote, before it is closed.
  seek(0);
  write(10);
  uint16_t other = 0;
  ASSERT_EQ(dos().Open("data.bin", OpenAccess::Read, other), DosError::None);
  char head[10];
  uint32_t got = 0;
  ASSERT_EQ(dos().Read(other, head, 10, got), DosError::None);
  EXPECT_EQ(std::string(head, got), model.substr(0, 10));
  write(10);
  ASSERT_EQ(dos().Read(other, head, 10, got), DosError::None);
  EXPECT_EQ(std::string(head, got), model.substr(10, 10));
  EXPECT_EQ(dos().Close(other), DosError::None);
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "data.bin"), model);
}

// A file size limit makes the host refuse writes past it (EFBIG): a fault
// that is not a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(DiskCache, AWriteOutThatFailsIsReportedByAWriteOrAtClose) {
  uint16_t h = 0;
  uint32_t written = 0;
  const auto copy_block = [&] {
    const std::string block = FromSource(2048);
    ASSERT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::None);
    EXPECT_EQ(written, block.size());
  };
  {
    FileSizeLimit limit(4096);
    // Three blocks wait in the cache; only two fit: Close reports it.
    ASSERT_EQ(dos().Create("close.bin", h), DosError::None);
    for (int i = 0; i < 3; ++i)
      copy_block();
    EXPECT_EQ(dos().Close(h), DosError::WriteFault);

    // A seek writes the cache out; the next Write reports what failed.
    ASSERT_EQ(dos().Create("seek.bin", h), DosError::None);
    for (int i = 0; i < 3; ++i)
      copy_block();
    ASSERT_EQ(dos().Seek(h, 0), DosError::None);
    const std::string block = FromSource(2048);
    EXPECT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::WriteFault);
    EXPECT_EQ(dos().Close(h), DosError::None);  // reported once

    // A write that is no copy goes to the host at once, and fails at once.
    ASSERT_EQ(dos().Create("log.txt", h), DosError::None);
    const std::string line(5000, 'l');
    EXPECT_EQ(dos().Write(h, line.data(), line.size(), written), DosError::WriteFault);
    EXPECT_EQ(dos().Close(h), DosError::None);
  }
  EXPECT_EQ(fs::file_size(c_ / "close.bin"), 4096u);
}

// A waiting copy is written out by the host's in-kernel copy or, where it
// has none, through user space: both give the source's bytes as they were
// read, even when the source is written to and closed before the copy is
// out, and both report a failure.
TEST_F(DiskCache, WaitingCopiesHoldTheSourceAsReadWithAndWithoutInKernelCopy) {
  for (const bool in_kernel : {true, false}) {
    SCOPED_TRACE(in_kernel ? "in-kernel copy" : "through user space");
    HostFile::UseInKernelCopy(in_kernel);
    ASSERT_EQ(dos().Seek(source_, 0), DosError::None);
    const std::string original = ReadHost(c_ / "source.bin");
    uint16_t other = 0;
    ASSERT_EQ(dos().Open("source.bin", OpenAccess::ReadWrite, other), DosError::None);
    uint16_t h = 0;
    ASSERT_EQ(dos().Create("copy.bin", h), DosError::None);
    uint32_t written = 0;
    std::string want;
    for (int i = 0; i < 300; ++i) {  // past one read-ahead and what may wait
      const std::string block = FromSource(2048);
      ASSERT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::None);
      want += block;
    }
    // The source changes under what waits: the copy keeps what was read.
    ASSERT_EQ(dos().Seek(other, static_cast<uint32_t>(want.size() - 4)), DosError::None);
    ASSERT_EQ(dos().Write(other, "XXXX", 4, written), DosError::None);
    ASSERT_EQ(dos().Close(other), DosError::None);
    EXPECT_EQ(dos().Close(h), DosError::None);
    EXPECT_EQ(ReadHost(c_ / "copy.bin"), want);
    EXPECT_EQ(want, original.substr(0, want.size()));
    WriteHost(c_ / "source.bin", original);

    FileSizeLimit limit(4096);
    ASSERT_EQ(dos().Create("limit.bin", h), DosError::None);
    for (int i = 0; i < 3; ++i) {
      const std::string block = FromSource(2048);
      ASSERT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::None);
    }
    EXPECT_EQ(dos().Close(h), DosError::WriteFault);
    EXPECT_EQ(fs::file_size(c_ / "limit.bin"), 4096u);
  }
  HostFile::UseInKernelCopy(true);
}

// A copy loop whose source moves back, or changes on the host after its
// bytes were read, writes what it read, where it wrote it: the blocks wait
// past the points where the source's read-ahead is filled anew.
TEST_F(DiskCache, ACopyWritesWhatItReadAsItsSourceMovesAndChanges) {
  constexpr int kBlock = 2048;
  // Enough blocks to take the copy past where the read-ahead is filled anew.
  constexpr int kPastOneReadAhead = HostFile::kBufferBytes / kBlock + 8;
  // Back into the second read-ahead, off the blocks' grid.
  constexpr uint32_t kBack = HostFile::kBufferBytes + 4464;
  std::string original(4 * HostFile::kBufferBytes, '\0');
  for (size_t i = 0; i < original.size(); ++i)
    original[i] = static_cast<char>((i * 7919) >> 5);
  WriteHost(c_ / "big.bin", original);
  uint16_t source = 0;
  ASSERT_EQ(dos().Open("big.bin", OpenAccess::Read, source), DosError::None);
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("copy.bin", h), DosError::None);
  std::string want;
  const auto copy_block = [&] {
    std::string block(kBlock, '\0');
    uint32_t n = 0;
    ASSERT_EQ(dos().Read(source, block.data(), kBlock, n), DosError::None);
    ASSERT_EQ(n, uint32_t{kBlock});
    ASSERT_EQ(dos().Write(h, block.data(), kBlock, n), DosError::None);
    ASSERT_EQ(n, uint32_t{kBlock});
    want += block;
  };
  for (int i = 0; i < kPastOneReadAhead; ++i)
    copy_block();
  // Back inside the read-ahead, and on past its end: a copy that starts anew.
  ASSERT_EQ(dos().Seek(source, kBack), DosError::None);
  for (int i = 0; i < kPastOneReadAhead; ++i)
    copy_block();
  // Another program rewrites the whole source; what was read stays read.
  WriteHost(c_ / "big.bin", std::string(original.size(), 'X'));
  copy_block();
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(dos().Close(source), DosError::None);
  const std::string copied = ReadHost(c_ / "copy.bin");
  ASSERT_EQ(copied.size(), want.size());
  EXPECT_TRUE(copied == want) << "the copy differs from what was read";
  const size_t first = size_t{kPastOneReadAhead} * kBlock;
  EXPECT_TRUE(want.substr(0, first) == original.substr(0, first));
  EXPECT_TRUE(want.substr(first, first) == original.substr(kBack, first));
}

// Seeks inside the read-ahead, and reads at the end of a file whose size is
// known, give the file's bytes; a file grown by another handle is read to
// its new end.
TEST_F(DiskCache, SeeksInsideReadAheadAndReadsAtTheEnd) {
  const std::string bytes = ReadHost(c_ / "source.bin");
  const auto read_at = [&](uint32_t at, uint32_t count) {
    EXPECT_EQ(dos().Seek(source_, at), DosError::None);
    std::string got(count, '\0');
    uint32_t n = 0;
    EXPECT_EQ(dos().Read(source_, got.data(), count, n), DosError::None);
    got.resize(n);
    EXPECT_EQ(got, bytes.substr(std::min<size_t>(at, bytes.size()), count)) << at;
  };
  for (const auto& [at, count] : std::vector<std::pair<uint32_t, uint32_t>>{{100, 10},
                                                                            {50, 100},
                                                                            {110, 5},
                                                                            {0, 2048},
                                                                            {60000, 10000},
                                                                            {1000, 3},
                                                                            {(1u << 20) - 5, 100},
                                                                            {(1u << 20) - 100, 50},
                                                                            {1u << 20, 10},
                                                                            {(1u << 20) + 7, 1}})
    read_at(at, count);
  uint16_t other = 0;
  ASSERT_EQ(dos().Open("source.bin", OpenAccess::Write, other), DosError::None);
  ASSERT_EQ(dos().Seek(other, 1u << 20), DosError::None);
  uint32_t written = 0;
  ASSERT_EQ(dos().Write(other, "tail", 4, written), DosError::None);
  ASSERT_EQ(dos().Close(other), DosError::None);
  char tail[10];
  uint32_t got = 0;
  ASSERT_EQ(dos().Seek(source_, 1u << 20), DosError::None);
  ASSERT_EQ(dos().Read(source_, tail, sizeof tail, got), DosError::None);
  EXPECT_EQ(std::string(tail, got), "tail");
}

}  // namespace
}  // namespace vpc::testing
