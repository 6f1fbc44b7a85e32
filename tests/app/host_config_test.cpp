// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration files and the add-on folder argument, through the
// parser of the host options (host_options.cpp, host_config.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host_config.h"
#include "app/host_options.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Checks how settings from configuration files, an add-on folder argument and command-line options
// combine into one set of host options. A test writes files into a scratch folder that plays home,
// per-user configuration and add-on, calls the parser through the fixture's environment, then
// compares the resulting options, their stated origins or the error text. GoogleTest builds a new
// fixture for every TEST_F, so files do not carry over between tests, but within a test they stay
// on disk until overwritten or removed, which later steps rely on. The quoting test needs no
// fixture and hands text straight to the line parser.
class HostConfigTest : public testing::Test {
 protected:
  // Only folders are made here, because drive and start values are refused when their folder does
  // not exist. No configuration file is written, so a test that wants one must write it first; a
  // user file that is absent is no error.
  void SetUp() override {
    fs::create_directories(root_ / "addon" / "SUB");
    fs::create_directories(root_ / "home" / "games");
    fs::create_directories(root_ / "config" / "vkstrt" / "rel");
    // Relative arguments such as "addon" or "--conf extra.conf" resolve against this folder,
    // whereas relative paths inside a configuration file resolve against the folder of that file.
    env_.current_folder = root_;
    env_.home = root_ / "home";
    env_.user_config = user_file_;
  }

  // The environment and the files are read anew at every call, so a test may change either and
  // parse again.
  ParsedOptions Parse(const std::vector<std::string>& args) const {
    return ParseHostOptions(args, env_);
  }

  // The value and origin of `name` in force ("" when not listed); the first
  // of several drives.
  static std::string InForceOf(const ParsedOptions& parsed, const std::string& name) {
    // A listed option with an empty value still yields " # " and its origin, so "" can only mean
    // that the name is not listed: compare clock and help in the first test.
    for (const InForce& option : parsed.in_force) {
      if (option.name == name) return option.value + " # " + option.origin;
    }
    return "";
  }

  // Members are initialised in the order of declaration: root_ asks scratch_ for its path and
  // user_file_ is built from root_, so these three must stay in this order.
  test_support::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
  const fs::path user_file_ = root_ / "config" / "vkstrt" / "vkstrt.conf";
  HostEnvironment env_;
};

// One option is followed through the levels: vbe is 1.2 in the user's file, none in the folder's
// and 3.0 on the command line, so 3.0 must win. max-ticks stands only in the user's file and must
// come through untouched.
TEST_F(HostConfigTest, TheCommandLineOverridesTheFolderFileWhichOverridesTheUsersFile) {
  WriteFile(user_file_,
            "\xEF\xBB\xBF# my set-up\r\n"
            "\n"
            "  drive = D=~/games\r\n"
            "drive=E=rel\n"
            "scale = 4\n"
            "vbe = 1.2\n"
            "fullscreen = on\n"
            "max-ticks = 50\n"
            "dos-runner = ~/bin/dosbox -conf \"a#b.conf\" # the runner\n");
  WriteFile(root_ / "addon" / "vkstrt.conf", "scale = 2\nvbe = none\n");
  const ParsedOptions parsed = Parse({"addon", "--vbe", "3.0", "--fullscreen=off"});
  ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
  const HostOptions& o = parsed.options;
  // The FOLDER argument becomes drive C:, and the run starts in its root. Both sides are canonical
  // paths, so a symbolic link somewhere above the scratch folder cannot make them differ.
  EXPECT_EQ(o.machine.drives.at('C'), fs::canonical(root_ / "addon"));
  EXPECT_EQ(o.machine.drives.at('D'), fs::canonical(root_ / "home" / "games"));
  EXPECT_EQ(o.machine.drives.at('E'), fs::canonical(root_ / "config" / "vkstrt" / "rel"));
  EXPECT_EQ(o.machine.start, "C:\\");
  EXPECT_EQ(o.window.scale, 2);
  EXPECT_EQ(o.machine.vbe, vpc::VbeLevel::V30);
  EXPECT_FALSE(o.window.fullscreen);
  EXPECT_EQ(o.max_ticks, 50u);
  // The runner is a command, not a path, so only its "~" is replaced, by the home folder as given.
  // The # inside the quotes stays, while the one after them starts the comment and is dropped.
  EXPECT_EQ(o.machine.dos_runner, (root_ / "home").string() + "/bin/dosbox -conf \"a#b.conf\"");

  const std::string user = user_file_.string();
  EXPECT_EQ(InForceOf(parsed, "drive"),
            "C=" + fs::canonical(root_ / "addon").string() + " # command line (FOLDER)");
  EXPECT_EQ(InForceOf(parsed, "scale"), "2 # " + (root_ / "addon" / "vkstrt.conf").string() + ":1");
  EXPECT_EQ(InForceOf(parsed, "vbe"), "3.0 # command line");
  EXPECT_EQ(InForceOf(parsed, "fullscreen"), "off # command line");
  EXPECT_EQ(InForceOf(parsed, "max-ticks"), "50 # " + user + ":8");
  EXPECT_EQ(InForceOf(parsed, "clock"), " # default (virtual when headless, real in a window)");
  EXPECT_EQ(InForceOf(parsed, "help"), "");
  // The report gives a set option as a live line with its origin behind #, but a default as a
  // commented line. That is what lets the report serve as a configuration file again without
  // turning defaults into settings.
  const std::string report = ConfigReport(parsed.in_force);
  EXPECT_NE(report.find("\ndrive = D=" + fs::canonical(root_ / "home" / "games").string() + " # " +
                        user + ":3\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\n# clock =                               # default (virtual when "
                        "headless, real in a window)\n"),
            std::string::npos)
      << report;
}

// The machine's files, the user's, its sections for the add-on played (a
// parent folder's, then the folder's own), --conf, the add-on's own file,
// the command line: each overrides the ones before; --no-config reads none.
TEST_F(HostConfigTest, EachLevelOverridesTheOnesBefore) {
  // This folder lies under home/games, so two of the three sections in the user's file match it.
  // Its scale passes through 2, 3, 4, 5 and 6 as the files and sections are applied, and 6
  // remains.
  const fs::path one = root_ / "home" / "games" / "one";
  fs::create_directories(one);
  env_.system_configs = {root_ / "etc1", root_ / "etc2"};  // the first is the more important
  fs::create_directories(root_ / "etc1" / "vkstrt");
  fs::create_directories(root_ / "etc2" / "vkstrt");
  WriteFile(root_ / "etc2" / "vkstrt" / "vkstrt.conf", "scale = 2\nvbe = 1.2\naspect = off\n");
  WriteFile(root_ / "etc1" / "vkstrt" / "vkstrt.conf", "scale = 3\n");
  // The quoted section path is relative to config/vkstrt, so ../../home/games/one leads to the
  // folder played. The section for games/two must not apply; otherwise max-ticks would be 9
  // instead of the default 200000.
  WriteFile(user_file_,
            "scale = 4\nfullscreen = on\n"
            "[addon ~/games]  # every game\nscale = 5\nclock = real\n"
            "[addon \"../../home/games/one\"]\nscale = 6\n"
            "[addon ~/games/two]\nscale = 7\nmax-ticks = 9\n");
  WriteFile(root_ / "extra.conf", "integer-scaling = on\n");
  WriteFile(one / "vkstrt.conf", "vbe = 3.0\n");

  const ParsedOptions parsed = Parse({"home/games/one", "--conf", "extra.conf"});
  ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
  const HostOptions& o = parsed.options;
  EXPECT_EQ(o.machine.vbe, vpc::VbeLevel::V30);  // the add-on's over the machine's
  EXPECT_FALSE(o.window.aspect);                 // the machine's less important file
  EXPECT_EQ(o.window.scale, 6);                  // the folder's own section, after its parent's
  EXPECT_EQ(o.clock, std::optional<vpc::ClockKind>(vpc::ClockKind::Real));  // the parent's section
  EXPECT_TRUE(o.window.fullscreen);                                         // the user's
  EXPECT_TRUE(o.window.integer_scaling);                                    // --conf
  EXPECT_EQ(o.max_ticks, 200000u) << "a section for another folder is not read";
  std::vector<std::string> looked;
  // The list keeps the order of reading, least important first, which is why etc2 comes before
  // etc1 although env_ names etc1 first. The + or - tells whether the file was read.
  for (const ConfigFileLooked& file : parsed.files)
    looked.push_back((file.read ? "+" : "-") +
                     fs::path(file.path).lexically_relative(root_).string());
  EXPECT_EQ(looked,
            (std::vector<std::string>{"+etc2/vkstrt/vkstrt.conf", "+etc1/vkstrt/vkstrt.conf",
                                      "+config/vkstrt/vkstrt.conf", "+extra.conf",
                                      "+home/games/one/vkstrt.conf"}));
  EXPECT_NE(ConfigReport(parsed.in_force, parsed.files)
                .find("# read: " + (root_ / "extra.conf").string() + "\n"),
            std::string::npos);

  EXPECT_EQ(Parse({"home/games/one", "--scale", "8"}).options.window.scale, 8);
  // Scale 3 is the built-in default here but also what etc1 sets, so it proves little alone. The
  // VBE level, which two files set otherwise, and the empty file list show that nothing was read.
  const ParsedOptions none = Parse({"home/games/one", "--no-config"});
  ASSERT_EQ(none.request, Request::Run) << none.error;
  EXPECT_EQ(none.options.window.scale, 3);
  EXPECT_EQ(none.options.machine.vbe, vpc::VbeLevel::V20);
  EXPECT_TRUE(none.files.empty());
  // A file asked for by --conf has to exist, unlike the user's own file, which may be absent.
  EXPECT_EQ(Parse({"--conf", "missing.conf"}).error,
            "--conf " + (root_ / "missing.conf").string() + ": no such file");
}

// What --write-config writes: read as it is, it sets nothing; with every
// line uncommented, it sets every option there is, without a mistake.
TEST_F(HostConfigTest, TheWrittenConfigurationNamesEveryOptionAndReadsWhole) {
  fs::create_directories(root_ / "home" / "games" / "game");
  const std::string text = ConfigTemplate();
  WriteFile(user_file_, text);
  const ParsedOptions as_written = Parse({});
  ASSERT_EQ(as_written.request, Request::Run) << as_written.error;
  for (const InForce& option : as_written.in_force)
    EXPECT_TRUE(option.is_default) << option.name;

  std::string uncommented;
  // The walk relies on the template ending in a newline: find would otherwise return npos, and
  // npos + 1 wraps to 0, starting again from the top.
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    // Only lines that look like "# name = value" lose their marker; prose stays a comment. Prose
    // in the template must therefore not contain " = ", or it would be read as a setting here and
    // fail the parse.
    if (line.starts_with("# ") && line.find(" = ") != std::string::npos) line.erase(0, 2);
    if (line.starts_with("# [addon")) break;  // the example of a section
    uncommented += line + "\n";
  }
  WriteFile(user_file_, uncommented);
  const ParsedOptions all = Parse({});
  ASSERT_EQ(all.request, Request::Run) << all.error << "\n" << uncommented;
  // An option added to the program without a line in the template would still be at its default
  // and is named by this check. Only drive is exempt.
  for (const InForce& option : all.in_force) {
    EXPECT_TRUE(!option.is_default || option.name == "drive") << option.name << " is not in it";
  }
}

// What a file manager hands over: the folder, or the add-on's vkstrt.ini.
TEST_F(HostConfigTest, TheAddOnIsGivenByItsFolderOrItsConfiguration) {
  WriteFile(root_ / "addon" / "vkstrt.ini", "dir res\r\n");
  WriteFile(root_ / "addon" / "other.txt", "");
  // The order of the names matters: the upper-case one comes last, since the file is renamed to
  // match it and the lower-case spelling may then no longer exist.
  for (const char* given : {"addon", "addon/vkstrt.ini", "addon/VKSTRT.INI"}) {
    SCOPED_TRACE(given);
    if (std::string(given).ends_with("INI"))
      fs::rename(root_ / "addon" / "vkstrt.ini", root_ / "addon" / "VKSTRT.INI");
    const ParsedOptions parsed = Parse({given});
    ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
    EXPECT_EQ(parsed.options.machine.drives.at('C'), fs::canonical(root_ / "addon"));
  }
  // The file exists, yet only the folder or its vkstrt.ini stands for an add-on. The message
  // quotes the argument as typed, not the resolved path.
  EXPECT_EQ(Parse({"addon/other.txt"}).error, "'addon/other.txt': no such add-on folder");
}

// FOLDER replaces only the file's C: drive, so its D: drive stays mapped. The file's start is
// valid too, since D: is the home folder and holds games; it must give way to --start and return
// once no arguments are given.
TEST_F(HostConfigTest, TheCommandLineOverridesAFilesDriveAndStart) {
  WriteFile(user_file_, "drive = C=~/games\ndrive = D=~\nstart = D:\\games\n");
  const ParsedOptions parsed = Parse({"addon", "--start", "C:\\SUB"});
  ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
  EXPECT_EQ(parsed.options.machine.drives.at('C'), fs::canonical(root_ / "addon"));
  EXPECT_EQ(parsed.options.machine.drives.at('D'), fs::canonical(root_ / "home"));
  EXPECT_EQ(parsed.options.machine.start, "C:\\SUB");
  // The folder's file is read where the run starts.
  WriteFile(root_ / "addon" / "SUB" / "vkstrt.conf", "scale = 7\n");
  // The add-on's root has no vkstrt.conf at this point, so the 7 can only come from the one in
  // SUB.
  EXPECT_EQ(Parse({"addon", "--start", "C:\\SUB"}).options.window.scale, 7);
  // Without FOLDER the user's file has its way.
  const ParsedOptions own = Parse({});
  ASSERT_EQ(own.request, Request::Run) << own.error;
  EXPECT_EQ(own.options.machine.start, "D:\\games");
}

// Lines and columns count from 1. The column points at the name when the name is wrong and at the
// value when the value is: in "vbe   =  2 # two" the 2 is the tenth character, hence 1:10.
TEST_F(HostConfigTest, AMistakeInAFileNamesItsFileAndLine) {
  struct Case {
    std::string text;
    std::string expected;  // after "FILE:"
  };
  // Some expected texts stop before the message ends, as with the VBE level, so they are compared
  // as prefixes. "help" is a command-line option but no name for a file, and drive letters match
  // regardless of case, so d= repeats D=.
  const std::vector<Case> cases = {
      {"# fine\nscal = 4\n", "2:1: unknown name 'scal' (did you mean 'scale'?)"},
      {"--scale = 4\n", "1:1: unknown name '--scale' (did you mean 'scale'?)"},
      {"help = on\n", "1:1: unknown name 'help'"},
      {"scale\n", "1:1: expected name = value, not 'scale'"},
      {"[games]\nscale = 9\n", "1:1: expected a section [addon PATH], not '[games]'"},
      {"  = 4\n", "1:3: expected name = value"},
      {"scale = 9\n", "1:9: scale 9: the scale is a whole number from 1 to 8"},
      {"vbe   =  2 # two\n", "1:10: vbe 2: the VBE level is"},
      {"fullscreen = yes\n", "1:14: fullscreen yes: a switch is on or off"},
      {"drive = D=~/nowhere\n", "1:9: drive D=~/nowhere: no such host folder"},
      {"drive = D=~\ndrive = d=~\n", "2:9: drive d=~: drive D: is mapped twice"},
      {"\nstart = C:\\NOWHERE\n", "2:9: start C:\\NOWHERE: no such folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(user_file_, c.text);
    const ParsedOptions parsed = Parse({});
    ASSERT_EQ(parsed.request, Request::Error);
    EXPECT_EQ(parsed.error.rfind(user_file_.string() + ":" + c.expected, 0), 0u) << parsed.error;
    // A message without a newline holds one mistake only. For "[games]" this means that the
    // out-of-range scale below the refused header is not reported as well.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
  // --help and --version answer all the same.
  EXPECT_EQ(Parse({"--help"}).request, Request::Help);
  EXPECT_EQ(Parse({"--version"}).request, Request::Version);
  // The faulty file of the last case is still in place: printing the configuration needs it read,
  // so this fails where help and version do not.
  EXPECT_EQ(Parse({"--print-config"}).request, Request::Error);
}

// Every mistake of every file at once, file by file and line by line; an
// add-on's name unknown here (it may be made for a newer vkstrt) is a
// warning, and the add-on plays.
TEST_F(HostConfigTest, EveryMistakeIsSaidInOneRunAndAnAddOnsUnknownNameOnlyWarns) {
  WriteFile(user_file_, "scale = 9\nfulscreen = on\nvbe\n\naspect = maybe # odd\n");
  WriteFile(root_ / "addon" / "vkstrt.conf", "clock = sometimes\n");
  const std::string user = user_file_.string();
  const std::string addon = (root_ / "addon" / "vkstrt.conf").string();
  const ParsedOptions bad = Parse({"addon"});
  ASSERT_EQ(bad.request, Request::Error);
  EXPECT_EQ(bad.error, user + ":1:9: scale 9: the scale is a whole number from 1 to 8\n" + user +
                           ":2:1: unknown name 'fulscreen' (did you mean 'fullscreen'?)\n" + user +
                           ":3:1: expected name = value, not 'vbe'\n" + user +
                           ":5:10: aspect maybe: the aspect correction is on or off\n" + addon +
                           ":1:9: clock sometimes: the clock is real or virtual");

  fs::remove(user_file_);
  WriteFile(root_ / "addon" / "vkstrt.conf", "scale = 2\nshaders = crt # newer\n");
  const ParsedOptions newer = Parse({"addon"});
  ASSERT_EQ(newer.request, Request::Run) << newer.error;
  EXPECT_EQ(newer.options.window.scale, 2);
  EXPECT_EQ(newer.warnings,
            std::vector<std::string>{addon + ":2:1: unknown name 'shaders'; left aside"});
}

// An add-on folder comes from anywhere: its own file may not map folders,
// start host programs, or read or write host files outside it.
TEST_F(HostConfigTest, AnAddOnFoldersFileSetsOnlyWhatCannotLeadOutOfIt) {
  const fs::path folder_file = root_ / "addon" / "vkstrt.conf";
  for (const char* line : {"drive = D=/", "start = C:\\", "dos-runner = /bin/sh",
                           "input = /etc/passwd", "trace-frames = ../out.txt",
                           "screenshot-dir = /tmp", "video = window", "programs = trusted"}) {
    SCOPED_TRACE(line);
    WriteFile(folder_file, std::string("scale = 2\n") + line + "\n");
    const ParsedOptions parsed = Parse({"addon"});
    ASSERT_EQ(parsed.request, Request::Error);
    EXPECT_EQ(parsed.error.rfind(folder_file.string() + ":2:1: ", 0), 0u) << parsed.error;
    EXPECT_NE(parsed.error.find("is not taken from an add-on folder's own vkstrt.conf"),
              std::string::npos)
        << parsed.error;
    // The same line in the user's own file is taken.
    fs::remove(folder_file);
    // The line has to be acceptable here; otherwise the refusal above could come from a bad value
    // rather than from the file it stands in.
    WriteFile(user_file_, std::string(line) + "\n");
    EXPECT_EQ(Parse({}).request, Request::Run) << Parse({}).error;
    // Without this the setting would still be in force from the user's file when the next line is
    // tried.
    fs::remove(user_file_);
  }
  WriteFile(folder_file,
            "time = 2001-02-03T04:05:06\nclock = real\nvbe = none\n"
            "max-ticks = 9\naspect = off\ninteger-scaling = on\nscale = 1\nfullscreen = on\n");
  const ParsedOptions parsed = Parse({"addon"});
  ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
  EXPECT_TRUE(parsed.options.window.integer_scaling);
  EXPECT_EQ(parsed.options.max_ticks, 9u);
}

// The smaller of the two limits wins, and the origin names the file it came from. The default
// counts as the player's limit when the player sets none: the largest 64-bit number in the
// folder's file still leaves 200000. The command line is not bound by either file, so 7000 beats
// both 100 and 40.
TEST_F(HostConfigTest, AnAddOnMayShortenThePlayersTickLimitButNeverLiftIt) {
  struct Case {
    std::string user;  // the player's own file
    std::string folder;
    uint64_t ticks;
    std::string in_force;
  };
  const std::string user = user_file_.string();
  const std::string folder = (root_ / "addon" / "vkstrt.conf").string();
  const Case cases[] = {
      {"", "max-ticks = 18446744073709551615\n", 200000, "200000 # default"},
      {"max-ticks = 100\n", "max-ticks = 5000\n", 100, "100 # " + user + ":1"},
      {"max-ticks = 100\n", "max-ticks = 40\n", 40, "40 # " + folder + ":1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    WriteFile(user_file_, c.user);
    WriteFile(folder, c.folder);
    const ParsedOptions parsed = Parse({"addon"});
    ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
    EXPECT_EQ(parsed.options.max_ticks, c.ticks);
    EXPECT_EQ(InForceOf(parsed, "max-ticks"), c.in_force);
  }
  // The player's command line has the last word.
  EXPECT_EQ(Parse({"addon", "--max-ticks", "7000"}).options.max_ticks, 7000u);
}

// The file is judged by its kind, its link target and its size before its content matters. Each
// obstacle is removed before the next is set up, since they share one path.
TEST_F(HostConfigTest, AFolderFileThatIsNoPlainFileIsRefusedWithoutReadingIt) {
  const fs::path folder_file = root_ / "addon" / "vkstrt.conf";
  // A FIFO would hold the start up for ever, /dev/zero would never end.
  ASSERT_EQ(mkfifo(folder_file.c_str(), 0600), 0);
  ParsedOptions parsed = Parse({"addon"});
  EXPECT_EQ(parsed.error, folder_file.string() + ": cannot read it: not a regular file");
  fs::remove(folder_file);
  // Nor does a link lead out of the folder, to a device or to a file of the user's.
  for (const fs::path& target : {fs::path("/dev/zero"), user_file_}) {
    // The content would be allowed in a folder's file, so when the link points here the error can
    // only be due to where it leads.
    WriteFile(user_file_, "scale = 5\n");
    fs::create_symlink(target, folder_file);
    EXPECT_EQ(Parse({"addon"}).error,
              folder_file.string() + ": cannot read it: a link that leads out of its folder");
    // This deletes the link itself, not the file or device it points to.
    fs::remove(folder_file);
  }
  fs::remove(user_file_);
  // A link within the folder is the file it names.
  WriteFile(root_ / "addon" / "mine.conf", "scale = 6\n");
  // A relative link target is resolved from the folder holding the link, so this names
  // addon/mine.conf. The user's file was removed before, so the 6 has no other source.
  fs::create_symlink("mine.conf", folder_file);
  EXPECT_EQ(Parse({"addon"}).options.window.scale, 6);
  fs::remove(folder_file);
  // One byte over the limit, and nothing but a comment, so the length is the only ground for
  // refusal.
  WriteFile(folder_file, std::string(kMaxConfigFileBytes + 1, '#'));
  parsed = Parse({"addon"});
  EXPECT_NE(parsed.error.find(": cannot read it: longer than"), std::string::npos) << parsed.error;
}

// What a line of a file sets: # starts a comment outside double quotes; a
// value wholly in quotes is what they hold, but the runner's command keeps
// them (they group its words).
TEST(HostConfigFormat, CommentsAndQuotes) {
  const struct {
    const char* line;
    const char* name;
    const char* value;
  } cases[] = {
      {"scale = 4 # four", "scale", "4"},
      {"scale=4#four", "scale", "4"},
      {"  scale = \"4\"  ", "scale", "4"},
      {"screenshot-dir = \"shots #1\" # the first", "screenshot-dir", "shots #1"},
      {"screenshot-dir = \"  padded  \"", "screenshot-dir", "  padded  "},
      {"dos-runner = dosbox -c \"echo #1\" # quiet", "dos-runner", "dosbox -c \"echo #1\""},
      {"drive = D=\"/games/a b\"", "drive", "D=\"/games/a b\""},
  };
  for (const auto& c : cases) {
    const ConfigFile file = ParseConfigText(std::string("# a comment\n") + c.line + "\n", "f");
    ASSERT_EQ(file.lines.size(), 1u) << c.line;
    EXPECT_EQ(file.lines[0].name, c.name) << c.line;
    EXPECT_EQ(file.lines[0].value, c.value) << c.line;
    EXPECT_EQ(file.lines[0].line, 2) << c.line;
  }
  // The # comes before the equals sign, so only "scale" is left of the line and it sets nothing.
  const ConfigFile bad = ParseConfigText("scale # = 4\nvbe = 1.2\n", "f");
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0].Said(), "f:1:1: expected name = value, not 'scale'");
  EXPECT_EQ(bad.lines.size(), 1u) << "the lines after a mistake are read";
  // A value written by QuotedConfigValue must read back unchanged: a#b, left bare, would be cut to
  // a. Values that hold a double quote are instead expected to read as their bare form does, so
  // has "quote" # comes back without its trailing #.
  for (const char* value : {"plain", "a#b", " lead", "trail ", "\"q", "", "has \"quote\" #"}) {
    const ConfigFile file = ParseConfigText("input = " + QuotedConfigValue(value) + "\n", "f");
    const std::string expected =
        std::string(value).find('"') == std::string::npos
            ? value
            : ParseConfigText(std::string("input = ") + value, "f").lines.at(0).value;
    ASSERT_EQ(file.lines.size(), 1u) << value;
    EXPECT_EQ(file.lines[0].value, expected) << value;
  }
}

// --print-config read back as the user's file sets every option as it was,
// from the command line, the user's file and the add-on folder's file alike.
TEST_F(HostConfigTest, WhatPrintConfigShowsReadsBackAsTheSameConfiguration) {
  fs::create_directories(root_ / "home" / "games #1");
  // The values are chosen to be spoiled by careless writing: a # in a folder name, a trailing
  // space, a quoted word in a command, and a path relative to this file's folder.
  WriteFile(user_file_,
            "drive = \"D=~/games #1\"\nvbe = 1.2\ndos-runner = ~/dosbox -c \"echo #1\"\n"
            "programs = trusted\nscreenshot-dir = \"rel/shots #2 \"\nlibrary = off\n");
  WriteFile(root_ / "addon" / "vkstrt.conf", "scale = 5 # big\naspect = off\nclock = real\n");
  const std::vector<std::vector<std::string>> runs = {
      {"addon", "--time", "2001-02-03T04:05:06", "--video", "window", "--input", "in.txt",
       "--max-ticks", "77", "--trace-frames", "trace.txt", "--record", "rec.txt",
       "--integer-scaling", "--fullscreen", "--opengl", "on"},
      {"addon", "--watch", "--start", "C:\\SUB", "--video", "headless"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.at(1));
    const ParsedOptions first = Parse(args);
    ASSERT_EQ(first.request, Request::Run) << first.error;
    // Elsewhere, with nothing but the report as the user's file.
    const fs::path pasted = root_ / "elsewhere" / "vkstrt.conf";
    fs::create_directories(pasted.parent_path());
    WriteFile(pasted, ConfigReport(first.in_force));
    // Home stays the same, but the user's file and the current folder move, so a path that the
    // report left relative would now lead elsewhere and show up in the comparisons.
    HostEnvironment env = env_;
    env.user_config = pasted;
    env.current_folder = root_ / "elsewhere";
    const ParsedOptions again = ParseHostOptions({}, env);
    ASSERT_EQ(again.request, Request::Run) << again.error << "\n" << ReadFile(pasted);
    // Equal sizes are asserted first because the loop indexes both lists together.
    ASSERT_EQ(again.in_force.size(), first.in_force.size()) << ReadFile(pasted);
    for (size_t i = 0; i < first.in_force.size(); ++i) {
      const InForce& a = first.in_force[i];
      const InForce& b = again.in_force[i];
      // Origins are left out of the comparison, as they now name the pasted file. Whether an
      // option is a default is compared, so a default must not come back as a setting.
      EXPECT_EQ(a.name + " = " + a.value + (a.is_default ? " (default)" : ""),
                b.name + " = " + b.value + (b.is_default ? " (default)" : ""));
    }
    const HostOptions& o = first.options;
    const HostOptions& p = again.options;
    // The parsed options are compared too, since equal text in the lists would not show that it
    // was turned into the same drives, folders and switches.
    EXPECT_EQ(o.machine.drives, p.machine.drives);
    EXPECT_EQ(o.machine.start, p.machine.start);
    EXPECT_EQ(o.machine.dos_runner, p.machine.dos_runner);
    EXPECT_EQ(o.window.screenshot_folder, p.window.screenshot_folder);
    EXPECT_EQ(o.window.scale, p.window.scale);
    EXPECT_EQ(o.window.opengl, p.window.opengl);
    EXPECT_EQ(o.video, p.video);
  }
}

}  // namespace
}  // namespace app
