// SPDX-License-Identifier: GPL-2.0-or-later
// The encoding converter as authors run it: UTF-8 files to code page 866 and
// back, the characters it refuses and where, and that a file is either
// converted whole or left exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "support/full_disk.h"
#include "support/scratch_folder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Runs the built vkconv program on small files in a scratch folder and checks the bytes,
// permissions and names left behind as well as the messages. The fixture gives each test its own
// folder, which is also the program's working folder, so messages name files as the arguments do.
// Throughout, a file must end up either fully converted or untouched, with no extra file beside
// it. The tests count on exit code 0 for success, 1 for text that is refused or, with --check,
// would change, and 2 for bad arguments or files that cannot be read, written or replaced.
const std::string kVkconv = VK_BINARY_DIR "/tools/vkconv/vkconv";

// "Выход ╔═╗" in UTF-8 and in code page 866.
const std::string kExitUtf8 = "Выход ╔═╗";
// One byte a character, 9 in all, where the UTF-8 text takes 20: two for each Cyrillic letter,
// three for each box character and one for the space. The full disk test relies on this growth.
const std::string kExitCp866 = "\x82\xEB\xE5\xAE\xA4 \xC9\xCD\xBB";

// Holds the folder of one test and the helpers that fill it, run vkconv in it and list it.
class VkconvTest : public ::testing::Test {
 protected:
  // googletest makes a new fixture for each test, so no test sees the files of another.
  void SetUp() override { base_ = scratch_.Folder("menu"); }

  RunResult Run(const std::vector<std::string>& args) { return RunProgram(kVkconv, args, base_); }

  // Writes a file under the test's folder and returns its full path. The mode is set afterwards,
  // so the process's umask has no part in it.
  fs::path Write(const std::string& name, const std::string& bytes, fs::perms mode) {
    fs::path file = base_ / name;
    WriteFile(file, bytes);
    fs::permissions(file, mode);
    return file;
  }

  // The names in the folder: a temporary left behind would show here.
  std::vector<std::string> Names() const {
    // A directory is listed in no set order; sorting lets tests compare with a fixed list.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Owns the folders on disk; base_ is only a path to one of them.
  test_support::ScratchFolder scratch_;
  fs::path base_;
};

// Mode 0640, which differs from the 0600 usual for temporary files and the 0644 usual for new
// ones, so a mode that was not carried over shows.
constexpr fs::perms kOwnerReadWriteGroupRead =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;

// Each case goes both ways on the same file: the CP866 result of the first run is the input of the
// second. What the first run drops does not come back, so `utf8_back` may differ from `utf8_in`.
TEST_F(VkconvTest, ConvertsToCp866WithCrLfAndBackToUtf8WithLf) {
  struct Case {
    const char* what;
    std::string utf8_in;
    std::string cp866;
    std::string utf8_back;
  };
  // CR LF stays CR LF in CP866 and is not doubled, a missing last line end is not added, and the
  // byte order mark goes.
  const std::vector<Case> cases = {
      {"LF ends", kExitUtf8 + "\nquit\n", kExitCp866 + "\r\nquit\r\n", kExitUtf8 + "\nquit\n"},
      {"CR LF ends and no last line end", "a\r\nЁё №\r\nz", "a\r\n\xF0\xF1 \xFC\r\nz",
       "a\nЁё №\nz"},
      {"a byte order mark", "\xEF\xBB\xBFmenu\n", "menu\r\n", "menu\n"},
      {"a lone CR is no line end", "a\rb\n", "a\rb\r\n", "a\rb\n"},
      {"nothing", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Write("text.txt", c.utf8_in, kOwnerReadWriteGroupRead);
    RunResult r = Run({"--to-cp866", "text.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // A successful conversion prints nothing on either stream.
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadFile(file), c.cp866);
    EXPECT_EQ(fs::status(file).permissions(), kOwnerReadWriteGroupRead);

    r = Run({"--to-utf8", "text.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(file), c.utf8_back);
    EXPECT_EQ(fs::status(file).permissions(), kOwnerReadWriteGroupRead);
    // Checked after both runs, so a temporary left by either one would show.
    EXPECT_EQ(Names(), std::vector<std::string>{"text.txt"});
  }
}

// One run gets a file that must be refused and one that can be converted. The refusal decides the
// exit code but does not stop the work on the other file.
TEST_F(VkconvTest, RefusesWhatCodePage866CannotHoldByLineAndColumnAndChangesNothingOfThatFile) {
  // The last line is not UTF-8: 0xE9 is followed by a plain "t" and 0xC3 by a line feed, where
  // continuation bytes would have to come.
  const std::string bad = "ok\r\nцена 5 € — «да»\nbad \xE9t\xC3\n";
  const fs::path refused = Write("prices.txt", bad, kOwnerReadWriteGroupRead);
  const fs::path good = Write("good.txt", kExitUtf8 + "\n", kOwnerReadWriteGroupRead);
  // The time shows more than the bytes do: a file rewritten with the same content would fail the
  // comparison below.
  const auto before = fs::last_write_time(refused);

  const RunResult r = Run({"--to-cp866", "prices.txt", "good.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // Columns count characters and not bytes: "цена 5 " is 7 characters in 11 bytes, so the euro
  // sign is at column 8. A byte that is no UTF-8 counts as one column. All faults are listed, not
  // just the first.
  EXPECT_EQ(r.err,
            "prices.txt:2:8: error: U+20AC \"€\" has no place in code page 866\n"
            "prices.txt:2:10: error: U+2014 \"—\" has no place in code page 866\n"
            "prices.txt:2:12: error: U+00AB \"«\" has no place in code page 866\n"
            "prices.txt:2:15: error: U+00BB \"»\" has no place in code page 866\n"
            "prices.txt:3:5: error: not UTF-8: byte 0xE9 starts no valid sequence\n"
            "prices.txt:3:7: error: not UTF-8: byte 0xC3 starts no valid sequence\n");
  EXPECT_EQ(ReadFile(refused), bad);
  EXPECT_EQ(fs::last_write_time(refused), before);
  // The other file is converted all the same.
  EXPECT_EQ(ReadFile(good), kExitCp866 + "\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"good.txt", "prices.txt"}));

  // Back to UTF-8, a file that is no text is refused.
  const std::string no_text_bytes("MZ\x90\0\x03", 5);
  const fs::path binary = Write("data.bin", no_text_bytes, kOwnerReadWriteGroupRead);
  const RunResult no_text = Run({"--to-utf8", "data.bin"});
  EXPECT_EQ(no_text.exit_code, 1);
  EXPECT_EQ(no_text.err, "data.bin:1:4: error: no text: control byte 0x00\n");
  EXPECT_EQ(ReadFile(binary), no_text_bytes);
}

// The manual's example on the demo, whose Russian menu an author has edited
// in a UTF-8 editor: that one is converted back, the script in code page 866
// already stays as it is (with a note), and nothing else changes.
TEST_F(VkconvTest, TheManualsExampleOnTheDemoConvertsOnlyWhatIsUtf8) {
  // Works on a copy, as the demo in the build folder must stay as it is for other tests.
  const fs::path demo = base_ / "demo";
  fs::copy(VK_BINARY_DIR "/demo", demo, fs::copy_options::recursive);
  // Kept to compare with at the end: there and back again must give the same bytes.
  const std::string russian = ReadFile(demo / "RU" / "vkstrt.ini");
  ASSERT_EQ(RunProgram(kVkconv, {"--to-utf8", "RU/vkstrt.ini"}, demo).exit_code, 0);
  // Makes sure that the file really has become UTF-8; otherwise the run below would have nothing
  // to convert and would prove nothing.
  ASSERT_NE(ReadFile(demo / "RU" / "vkstrt.ini"), russian);
  std::vector<std::string> args = {"--to-cp866", "vkstrt.ini", "RU/vkstrt.ini"};
  // The files that must not change. RU/vkstrt.ini is left out because it does change and is
  // compared with `russian`. The contents are filled in below, before the run.
  std::vector<std::pair<fs::path, std::string>> before = {{demo / "vkstrt.ini", ""}};
  for (const auto& entry : fs::directory_iterator(demo / "RES" / "script")) {
    args.push_back("RES/script/" + entry.path().filename().string());
    before.emplace_back(entry.path(), "");
  }
  for (auto& [file, bytes] : before)
    bytes = ReadFile(file);
  const RunResult r = RunProgram(kVkconv, args, demo);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The only note is for show.txt. Files that are the same in both encodings are passed over
  // silently.
  EXPECT_EQ(r.err, "RES/script/show.txt: note: code page 866 already; left as it is\n");
  EXPECT_EQ(ReadFile(demo / "RU" / "vkstrt.ini"), russian);
  for (const auto& [file, bytes] : before)
    EXPECT_EQ(ReadFile(file), bytes) << file;
}

// A file in the encoding asked for already stays exactly as it is (a second
// conversion would garble it), with a note: so a folder of both kinds is
// converted with one command, as the manual shows.
TEST_F(VkconvTest, AFileInTheEncodingAskedForAlreadyIsLeftAsItIs) {
  // The second word begins with E0 A0 AF, which is also a valid three-byte UTF-8 sequence. Taking
  // one such sequence as proof of UTF-8 would misjudge this file.
  const std::string cp866 = "\x8C\xA5\xAD\xEE \xE0\xA0\xAF\xE3\xE1\xAA\r\n" + kExitCp866 + "\r\n";
  const fs::path old_file = Write("old.txt", cp866, kOwnerReadWriteGroupRead);
  const fs::path new_file = Write("new.txt", kExitUtf8 + "\n", kOwnerReadWriteGroupRead);
  RunResult r = Run({"--to-cp866", "old.txt", "new.txt"});
  // A file left as it is counts as success, so the note does not change the exit code.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "old.txt: note: code page 866 already; left as it is\n");
  EXPECT_EQ(ReadFile(old_file), cp866) << "\"рапуск\" holds a UTF-8 sequence by chance";
  EXPECT_EQ(ReadFile(new_file), kExitCp866 + "\r\n");

  // The first run turned this file into CP866; it must be UTF-8 again to be the one left alone in
  // the other direction.
  WriteFile(new_file, kExitUtf8 + "\n");
  r = Run({"--to-utf8", "old.txt", "new.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "new.txt: note: UTF-8 already; left as it is\n");
  EXPECT_EQ(ReadFile(new_file), kExitUtf8 + "\n");
  EXPECT_EQ(ReadFile(old_file), "Меню рапуск\n" + kExitUtf8 + "\n");
}

TEST_F(VkconvTest, CheckNamesWhatWouldChangeAndOutputGoesToAnotherFile) {
  const fs::path utf8 = Write("a.txt", kExitUtf8 + "\n", kOwnerReadWriteGroupRead);
  const fs::path dos = Write("b.txt", kExitCp866 + "\r\n", fs::perms::owner_all);
  // Plain ASCII with CR LF is already what --to-cp866 would write, so --check must not name it.
  Write("ascii.txt", "quit\r\n", kOwnerReadWriteGroupRead);
  RunResult r = Run({"--check", "--to-cp866", "a.txt", "ascii.txt"});
  // Exit code 1 says that something would change, 0 that nothing would, so a script can test it
  // without reading the output.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "a.txt: would be converted\n");
  EXPECT_EQ(ReadFile(utf8), kExitUtf8 + "\n");
  r = Run({"--check", "--to-cp866", "ascii.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out + r.err, "");

  // With -o the input stays as it is, and the new file takes over its mode, here 0700.
  r = Run({"--to-utf8", "b.txt", "-o", "c.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dos), kExitCp866 + "\r\n");
  EXPECT_EQ(ReadFile(base_ / "c.txt"), kExitUtf8 + "\n");
  EXPECT_EQ(fs::status(base_ / "c.txt").permissions(), fs::perms::owner_all);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "ascii.txt", "b.txt", "c.txt"}));
}

TEST_F(VkconvTest, AFileThatCannotBeReadOrWrittenIsExitCode2AndStaysAsItWas) {
  RunResult r = Run({"--to-cp866", "missing.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "vkconv: missing.txt: cannot read it: no such file\n");
  fs::create_directory(base_ / "folder");
  r = Run({"--to-cp866", "folder"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "vkconv: folder: not a plain file, which cannot be converted in place\n");

  // Make gives null where no small disk can be mounted. The checks above have run by then; only
  // the rest of the test is skipped.
  const std::unique_ptr<FullDisk> full = FullDisk::Make();
  if (!full) GTEST_SKIP() << "the host lets this test mount no full disk";
  // Room for the file, then none for its conversion, which needs more pages
  // than the file has.
  fs::remove(full->folder() / "filler");
  const fs::path file = full->folder() / "menu.txt";
  // 273 lines of 11 bytes make 3003 bytes, within one page of 4096. In UTF-8 each line takes 21
  // bytes, 5733 in all, which needs a second page.
  std::string lines;
  while (lines.size() < 3000)
    lines += kExitCp866 + "\r\n";
  WriteFile(file, lines);
  {
    // Fills the disk a page at a time until a write fails. The flush sends each block on at once,
    // so the failure shows in the loop's condition instead of staying in the stream's buffer.
    std::ofstream filler(full->folder() / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  }
  r = Run({"--to-utf8", file.string()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "vkconv: " + file.string() + ": cannot write it: No space left on device\n");
  // The original must survive a conversion that fails halfway, so it cannot have been cut or
  // overwritten before the new content was complete.
  EXPECT_EQ(ReadFile(file), lines);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(full->folder()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "full", "menu.txt"}));
}

// Three files whose replacement would reach further than the named file: a link to a file
// elsewhere, a program with the set-user-ID bit and a file with a second name. Each is refused
// with exit code 2.
TEST_F(VkconvTest, WhatIsNotTheNamedFoldersOwnPlainFileIsLeftAlone) {
  const fs::path outside = scratch_.Folder("outside");
  WriteFile(outside / "other.txt", kExitUtf8 + "\n");
  fs::create_symlink(outside / "other.txt", base_ / "link.txt");
  Write(
      "suid.txt", kExitUtf8 + "\n",
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec | fs::perms::set_uid);
  Write("linked.txt", kExitUtf8 + "\n", kOwnerReadWriteGroupRead);
  // Writing in place would change the file under its other name too, and putting a new file in its
  // place would part the two names.
  fs::create_hard_link(base_ / "linked.txt", outside / "second-name.txt");
  struct Case {
    std::string file;
    std::string says;
  };
  const Case cases[] = {
      {"link.txt", "outside the folder it is in"},
      {"suid.txt", "set-user-ID"},
      {"linked.txt", "hard links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult run = Run({"--to-cp866", c.file});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Reading link.txt follows the link, so for that case this looks at the file outside.
    EXPECT_EQ(ReadFile(base_ / c.file), kExitUtf8 + "\n");
  }
  EXPECT_EQ(ReadFile(outside / "other.txt"), kExitUtf8 + "\n");
  // A new file moved over the name would have replaced the link itself and left its target
  // unchanged, so the content alone does not settle it.
  EXPECT_TRUE(fs::is_symlink(base_ / "link.txt"));
}

// Stopped while it converts many files: each is whole, old or new, and no
// temporary stays behind.
TEST_F(VkconvTest, AStopLeavesEveryFileWholeAndNoTemporary) {
  std::string utf8;
  std::string cp866;
  // Each file has over 4 MiB, over 80 MiB for all twenty, so that the signal arrives while work is
  // still going on.
  while (utf8.size() < (size_t{4} << 20)) {
    utf8 += kExitUtf8 + "\n";
    cp866 += kExitCp866 + "\r\n";
  }
  std::vector<std::string> args{"--to-cp866"};
  for (int i = 0; i < 20; ++i) {
    const std::string name = "t" + std::to_string(i) + ".txt";
    Write(name, utf8, kOwnerReadWriteGroupRead);
    args.push_back(name);
  }
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // Built before the fork and kept until execv: the child's pointers refer to the text in these
    // strings.
    std::vector<std::string> argv{kVkconv};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
      // The arguments are bare file names, so the child has to be in the test's folder. It leaves
      // with _exit so that it does not run the test program's own cleanup.
      if (chdir(base_.c_str()) != 0) _exit(127);
      std::vector<char*> pointers;
      for (std::string& arg : argv)
        pointers.push_back(arg.data());
      // execv finds the end of the arguments by this null pointer.
      pointers.push_back(nullptr);
      execv(kVkconv.c_str(), pointers.data());
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    // The program must end by itself with 128 plus the signal's number, such as 130 for SIGINT
    // (2), and not be killed by it. A run that finished before the signal would exit with 0 and
    // fail here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    // The temporaries looked for here have names that begin with a dot. The other files may be
    // converted or not, but not a mixture or a part.
    for (const std::string& name : Names()) {
      EXPECT_NE(name.front(), '.') << "a temporary stayed: " << name;
      const std::string now = ReadFile(base_ / name);
      EXPECT_TRUE(now == utf8 || now == cp866) << name;
    }
    // The next run goes on where it stopped: back to UTF-8 for the next stop.
    for (const std::string& name : Names())
      Write(name, utf8, kOwnerReadWriteGroupRead);
  }
}

// Checks the two options that only print and the command lines that are refused. The files named
// do not exist, yet the messages are about the arguments, so these are checked before a file is
// opened.
TEST_F(VkconvTest, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    // Only the start is compared, so the version and the help text may change behind it. For
    // refused command lines it is empty and matches whatever was printed; there the exact error
    // text is the test.
    std::string out_start;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--version"}, 0, "vkconv 0.", ""},
      {{"--help"}, 0, "usage: vkconv --to-cp866", ""},
      {{"a.txt"}, 2, "", "vkconv: give --to-cp866 or --to-utf8; try --help\n"},
      {{"--to-cp866", "--to-utf8", "a"},
       2,
       "",
       "vkconv: give one of --to-cp866 and --to-utf8; try --help\n"},
      {{"--to-utf8"}, 2, "", "vkconv: no file given; try --help\n"},
      {{"--to-utf8", "a", "b", "-o", "c"},
       2,
       "",
       "vkconv: -o takes the conversion of one file, not 2; try --help\n"},
      {{"--to-utf8", "--check", "-o", "c", "a"},
       2,
       "",
       "vkconv: --check writes nothing: it takes no -o; try --help\n"},
      {{"--to-utf8", "--fix"}, 2, "", "vkconv: unknown option --fix; try --help\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0];
    EXPECT_TRUE(r.out.starts_with(c.out_start)) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace e2e
