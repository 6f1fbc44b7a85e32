// SPDX-License-Identifier: GPL-2.0-or-later
// DOS programs through the real DOSBox (Debian's dosbox 0.74); skipped where
// it is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_runner.h"
#include "platform/host/process.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::LauncherFolder;

// Searches the PATH of the test process itself. The tests here call it first and skip without a
// result, so the later code may count on the program being found.
bool HaveDosbox() {
  return vpc::host::FindOnPath("dosbox").has_value();
}

// HOME points at an empty folder while it lives, to see what DOSBox writes there.
class ScratchHome {
 public:
  // HOME belongs to the whole process, so the object has to be built before the run it watches and
  // stay alive until Empty() has been asked.
  explicit ScratchHome(const fs::path& folder) : home_(folder) {
    const char* old = std::getenv("HOME");
    // Copied into a string at once, because the pointer from getenv may no longer hold the old
    // value after the setenv below.
    if (old != nullptr) saved_ = old;
    // Leftovers of an earlier run would make Empty() fail for no reason.
    fs::remove_all(home_);
    fs::create_directories(home_);
    setenv("HOME", home_.c_str(), 1);
  }
  ~ScratchHome() {
    // saved_ stays empty when HOME was not set; the variable is then removed again rather than
    // left as an empty string.
    if (saved_.empty()) {
      unsetenv("HOME");
    } else {
      setenv("HOME", saved_.c_str(), 1);
    }
  }
  // Dot files and empty subfolders count as entries too, so a lone .dosbox folder already makes
  // this false.
  bool Empty() const { return fs::is_empty(home_); }

 private:
  fs::path home_;
  std::string saved_;
};

// Enter starts the highlighted first entry, whose script is a.txt. The result file shows what the
// batch file saw, the folder "back" that the script went on after exec1, and the last shot that
// the menu is up again.
TEST(Dosbox, Exec1RunsABatchFileWithItsArgumentAndTheMenuComesBack) {
  if (!HaveDosbox()) GTEST_SKIP() << "dosbox is not installed";
  const LauncherFolder folder("dosbox_exec1");
  e2e::MenuFolder(folder);
  // A long folder name, reached through its alias; the batch file writes
  // its argument and its folder beside itself.
  folder.Write("LongGameFolder/Install.bat",
               "@echo off\r\necho %1> RESULT.TXT\r\ncd >> RESULT.TXT\r\n");
  folder.Script("a.txt", "exec1 LongGameFolder\\Install.bat hello\r\nmkdir back\r\n");
  // Placed beside the launcher folder, not in it, so that it adds no entry to the folder under
  // test.
  const ScratchHome home(folder.root().parent_path() / "dosbox_exec1.home");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nshot after.png\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // No space stands between %1 and >, so the first line is the bare argument. The second is the
  // current folder by its alias: LongGameFolder keeps six letters, in capitals, and gets ~1.
  EXPECT_EQ(folder.Read("LongGameFolder/RESULT.TXT"), "hello\r\nC:\\LONGGA~1\r\n");
  EXPECT_TRUE(fs::is_directory(folder.root() / "back"));
  EXPECT_TRUE(home.Empty()) << "DOSBox wrote its configuration under HOME";
  const e2e::Shot after = folder.ShotAt("after.png");
  ASSERT_TRUE(after.ok);
  EXPECT_EQ(e2e::Highlighted(after), 0);
}

// A host folder beside the launcher folder, outside every drive, with a
// file that what runs inside DOSBox must not reach.
fs::path OutsideFolder(const LauncherFolder& folder) {
  // For the root "dosbox_mount" this gives the sibling "dosbox_mount.out".
  fs::path outside = folder.root().parent_path() / (folder.root().filename().string() + ".out");
  fs::remove_all(outside);
  fs::create_directories(outside);
  e2e::WriteFile(outside / "keep.txt", "keep");
  return outside;
}

// The quoted argument holds raw line feeds. Were it split at them, the pieces would mount the
// outside folder as E:, delete its file and make a folder on C:.
TEST(Dosbox, ALineFeedInATailNeverBecomesACommandOfDosbox) {
  if (!HaveDosbox()) GTEST_SKIP() << "dosbox is not installed";
  const LauncherFolder folder("dosbox_tail_lf");
  e2e::MenuFolder(folder);
  const fs::path outside = OutsideFolder(folder);
  folder.Write("RUN.BAT", "@echo off\r\necho %1> RESULT.TXT\r\n");
  folder.Script("a.txt", "exec1 RUN.BAT \"a\nmount e " + outside.string() +
                             "\ndel e:\\keep.txt\nmkdir C:\\INJECTED\"\r\nmkdir back\r\n");
  const ScratchHome home(folder.root().parent_path() / "dosbox_tail_lf.home");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  EXPECT_EQ(e2e::ReadFile(outside / "keep.txt"), "keep");
  // Needs no mount to succeed, so it would reveal a split argument even if the mount and the
  // deletion had failed.
  EXPECT_FALSE(fs::exists(folder.root() / "INJECTED"));
  EXPECT_FALSE(fs::exists(folder.root() / "RESULT.TXT")) << "the start is refused";
  // A refused start does not end the script: its next line still runs.
  EXPECT_TRUE(fs::is_directory(folder.root() / "back"));
}

TEST(Dosbox, ABatchFileCannotMountAHostFolder) {
  if (!HaveDosbox()) GTEST_SKIP() << "dosbox is not installed";
  const LauncherFolder folder("dosbox_mount");
  e2e::MenuFolder(folder);
  const fs::path outside = OutsideFolder(folder);
  // A text-only add-on: its text becomes a batch file by a copy.
  folder.Write("steps.txt", "mount e \"" + outside.string() +
                                "\"\r\ndel e:\\keep.txt\r\nimgmount f \"" +
                                (outside / "keep.txt").string() +
                                "\" -t floppy\r\ndel f:\\*.*\r\nmkdir C:\\RAN\r\n");
  folder.Script("a.txt", "copy steps.txt RUN.BAT\r\nexec RUN.BAT\r\n");
  const ScratchHome home(folder.root().parent_path() / "dosbox_mount.home");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Making RAN is the batch file's last line. Without this check, an untouched keep.txt could
  // simply mean that nothing ran.
  EXPECT_TRUE(fs::is_directory(folder.root() / "RAN")) << "the batch file ran";
  EXPECT_EQ(e2e::ReadFile(outside / "keep.txt"), "keep");
  // keep.txt is the one entry; a second one would mean that something was written into the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

// The DOS names of a folder as DOSBox's "dir" lists them (name and
// extension columns), "." and ".." left out.
std::set<std::string> ListedNames(const std::string& listing) {
  std::set<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // Headings and totals are dropped. The minimum of 13 characters also keeps both substr calls
    // below within the line, since substr throws when its start lies past the end.
    if (line.size() < 13 || line[0] == ' ' || line.rfind("Directory of", 0) == 0) continue;
    const auto trim = [](std::string s) {
      // For a string of spaces alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so
      // everything is erased and a blank extension becomes empty.
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    const std::string name = trim(line.substr(0, 8));
    const std::string extension = trim(line.substr(9, 3));
    if (name == "." || name == "..") continue;
    // "ABCDEF~1 TXT" becomes "ABCDEF~1.TXT"; a name without an extension gets no dot.
    names.insert(extension.empty() ? name : name + "." + extension);
  }
  return names;
}

TEST(Dosbox, AliasesAreTheNamesDosboxGives) {
  if (!HaveDosbox()) GTEST_SKIP() << "dosbox is not installed";
  const test_support::ScratchFolder scratch;
  const fs::path root = scratch.Folder("dosbox_aliases");
  for (const char* name :
       {"Long Folder Name",  "longfoldername2", "LONGFO~1X",      "short",          "a.b.c",
        "verylongname.text", "abcdefghij.txt",  "abcdefghik.txt", "ABCDEFGHIL.TXT", "sp ace.txt",
        ".hidden",           "x+y.txt",         "name.longext",   "a..b",           "tail.txt.",
        "a.b.c.d.e",         "a.b.c.d.e.f.g",   "longname1.txt",  "longname2.txt",  "longname3.txt",
        "Ünïcödé.txt"}) {
    e2e::WriteFile(root / name, "x");
  }
  // It has to exist before the folder is read below, so that the expected names include it and the
  // redirection adds no new entry.
  e2e::WriteFile(root / "OUT.TXT", "");  // DOSBox lists the file it writes too

  std::set<std::string> expected;
  for (const std::string& name : vpc::DosboxShortNames(vpc::ReadFolderOrder(root)))
    expected.insert(name);

  // Kept outside root, or it would turn up in the listing.
  const fs::path config = scratch.path() / "dosbox.conf";
  e2e::WriteFile(config, vpc::DosboxConfig(true));
  vpc::HostLaunch launch;
  launch.executable = *vpc::host::FindOnPath("dosbox");
  // The -c commands run in the order given. The last one, exit, closes DOSBox, without which
  // RunAndWait would have nothing to wait for but a prompt.
  launch.argv = {"dosbox",
                 "-conf",
                 config.string(),
                 "-c",
                 "mount c \"" + root.string() + "\"",
                 "-c",
                 "c:",
                 "-c",
                 "dir > C:\\OUT.TXT",
                 "-c",
                 "exit"};
  // SDL's dummy drivers need neither a display nor a sound device.
  launch.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  launch.discard_output = true;
  int code = -1;
  ASSERT_EQ(vpc::RunAndWait(launch, root, code, {}), vpc::DosError::None);
  EXPECT_EQ(ListedNames(e2e::ReadFile(root / "OUT.TXT")), expected);
}

}  // namespace
