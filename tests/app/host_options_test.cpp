// SPDX-License-Identifier: GPL-2.0-or-later
// host_options.cpp belongs to the vkstrt program itself, which is no library
// the tests could link, so it is compiled into this test.
#include "app/host_options.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// Checks how an argument list turns into a request, a set of options or a one-line error. The
// fixture builds a scratch folder holding game/Data and makes it the environment's current folder,
// so host paths such as "game" resolve inside it. Parse sends each list through ParseHostOptions
// with that environment, and the tests compare the result field by field or search its error text.
// The help tests need no fixture: they look up the option names in the help text and compare the
// Posix and Windows texts once each host's own passages are masked.
class HostOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "game" / "Data");
    env_.current_folder = root_;
  }

  ParsedOptions Parse(const std::vector<std::string>& args) const {
    return ParseHostOptions(args, env_);
  }

  test_support::ScratchFolder scratch_;
  // Members are initialized in the order they are declared, so scratch_ must stay above root_,
  // which takes its path.
  const fs::path root_ = scratch_.path();
  HostEnvironment env_;
};

TEST_F(HostOptionsTest, DefaultsWithoutOptions) {
  const ParsedOptions parsed = Parse({});
  ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
  const HostOptions& o = parsed.options;
  ASSERT_EQ(o.machine.drives.size(), 1u);
  // With no add-on folder and no --drive, the current folder becomes drive C:, and the start
  // folder is its root.
  EXPECT_EQ(o.machine.drives.at('C'), root_);
  EXPECT_EQ(o.machine.start, "C:\\");
  EXPECT_FALSE(o.machine.start_time);
  EXPECT_EQ(o.machine.vbe, vpc::VbeLevel::V20);
  EXPECT_EQ(o.machine.dos_runner, "");
  EXPECT_EQ(o.video, VideoKind::Headless);
  EXPECT_FALSE(o.input);
  EXPECT_EQ(o.max_ticks, 200000u);
  // The options leave the clock open until the video kind is known: without --clock, ClockFor
  // gives the virtual clock to a headless run and the real one to a window.
  EXPECT_EQ(ClockFor(o, VideoKind::Headless), vpc::ClockKind::Virtual);
  EXPECT_EQ(ClockFor(o, VideoKind::Window), vpc::ClockKind::Real);

  // A copy is changed, as Parse is const and passes env_. An available display turns the default
  // video into a window, but an explicit --video headless still wins.
  HostEnvironment with_display = env_;
  with_display.display_available = true;
  EXPECT_EQ(ParseHostOptions({}, with_display).options.video, VideoKind::Window);
  EXPECT_EQ(ParseHostOptions({"--video", "headless"}, with_display).options.video,
            VideoKind::Headless);
}

// Mixes the two spellings, "--name value" and "--name=value". In "--drive=E=game/Data" the first
// equals sign ends the option name and the second belongs to the value, E=game/Data.
TEST_F(HostOptionsTest, EachOptionSetsItsValue) {
  const ParsedOptions parsed = Parse({"--drive",
                                      "d=game",
                                      "--drive=E=game/Data",
                                      "--drive",
                                      "C=game",
                                      "--start",
                                      "d:\\Data",
                                      "--time=2008-02-29T23:59:58",
                                      "--clock",
                                      "real",
                                      "--vbe",
                                      "none",
                                      "--video",
                                      "window",
                                      "--input",
                                      "steps.txt",
                                      "--max-ticks",
                                      "0",
                                      "--dos-runner",
                                      "dosbox -exit",
                                      "--record",
                                      "session.input"});
  ASSERT_EQ(parsed.request, Request::Run) << parsed.error;
  const HostOptions& o = parsed.options;
  // An explicit C=game takes the place of the current folder as drive C:. Mapped folders come back
  // in canonical form, so the expected paths go through fs::canonical too.
  EXPECT_EQ(o.machine.drives.at('C'), fs::canonical(root_ / "game"));
  EXPECT_EQ(o.machine.drives.at('D'), fs::canonical(root_ / "game"));
  EXPECT_EQ(o.machine.drives.at('E'), fs::canonical(root_ / "game" / "Data"));
  // The drive letter is raised to upper case while the rest of the path keeps its spelling. The
  // folder exists because D: is game, which holds Data.
  EXPECT_EQ(o.machine.start, "D:\\Data");
  // The next line dereferences the optional, so the test has to end here if it is empty.
  ASSERT_TRUE(o.machine.start_time);
  const vpc::DateTime& t = *o.machine.start_time;
  // 2008 is a leap year, so 29 February is accepted; the same day of 2009 is among the malformed
  // cases below.
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
            std::vector<int>({2008, 2, 29, 23, 59, 58}));
  // An explicit --clock real overrides the virtual clock a headless run gets by default.
  EXPECT_EQ(ClockFor(o, VideoKind::Headless), vpc::ClockKind::Real);
  EXPECT_EQ(o.machine.vbe, vpc::VbeLevel::None);
  EXPECT_EQ(o.video, VideoKind::Window);
  // The script name is kept as typed, neither joined to the current folder nor made canonical as
  // the drive folders are.
  EXPECT_EQ(o.input, fs::path("steps.txt"));
  EXPECT_EQ(o.max_ticks, 0u);
  EXPECT_EQ(o.machine.dos_runner, "dosbox -exit");
  EXPECT_EQ(o.record, fs::path("session.input"));
  EXPECT_FALSE(o.watch);
  EXPECT_TRUE(Parse({"--watch"}).options.watch);
  // A bare switch means on, and when a switch is repeated the last one counts, so the trailing
  // =off wins.
  EXPECT_FALSE(Parse({"--watch", "--watch=off"}).options.watch);

  EXPECT_EQ(Parse({"--vbe", "1.2"}).options.machine.vbe, vpc::VbeLevel::V12);
  EXPECT_EQ(Parse({"--vbe=3.0"}).options.machine.vbe, vpc::VbeLevel::V30);
  EXPECT_EQ(ClockFor(Parse({"--clock", "virtual"}).options, VideoKind::Window),
            vpc::ClockKind::Virtual);
}

TEST_F(HostOptionsTest, HelpAndVersionAreRequests) {
  EXPECT_EQ(Parse({"--help"}).request, Request::Help);
  EXPECT_EQ(Parse({"-h"}).request, Request::Help);
  EXPECT_EQ(Parse({"--version"}).request, Request::Version);
  // Help outranks version whatever their order on the command line.
  EXPECT_EQ(Parse({"--version", "--help"}).request, Request::Help);
  // A malformed option is reported even next to --help.
  EXPECT_EQ(Parse({"--help", "--vbe", "9"}).request, Request::Error);
}

// Each case is one argument list and a piece of the message it must produce. Matching a piece lets
// a case pin down the option and the reason without repeating the full wording, such as the list
// of VBE levels.
TEST_F(HostOptionsTest, MalformedOptionsNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;  // part of the error line
  };
  // Some cases hang on a detail. D and d are one drive, so mapping both is a duplicate; the add-on
  // folder already takes C:, so c=game clashes with it; the bytes E2 82 AC are the euro sign in
  // UTF-8, which code page 866 lacks; and the 23 nines exceed a 64-bit integer.
  const std::vector<Case> cases = {
      {{"vkstrt.ini"}, "'vkstrt.ini': no such add-on folder"},
      {{"game", "game"}, "unexpected argument 'game' (vkstrt takes one add-on folder)"},
      {{"game", "--drive", "c=game"}, "the add-on folder 'game' is drive C:"},
      {{"--fullscreen=yes"}, "--fullscreen yes: a switch is on or off"},
      {{"--print-config=1"}, "--print-config takes no value"},
      {{"-"}, "unexpected argument '-'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--fulscreen"}, "unknown option '--fulscreen' (did you mean '--fullscreen'?)"},
      {{"--Drive", "D=game"}, "unknown option '--Drive'"},
      {{"--help=1"}, "--help takes no value"},
      {{"--drive"}, "--drive needs a value"},
      {{"--drive", "D"}, "--drive D: expected X=DIR"},
      {{"--drive", "D="}, "--drive D=: expected X=DIR"},
      {{"--drive", "1=game"}, "--drive 1=game: expected X=DIR"},
      {{"--drive", "DD=game"}, "--drive DD=game: expected X=DIR"},
      {{"--drive", "D=missing"}, "--drive D=missing: no such host folder"},
      {{"--drive", "D=game", "--drive", "d=game"}, "drive D: is mapped twice"},
      {{"--start", "game"}, "--start game: expected a drive"},
      {{"--start", "C:game"}, "--start C:game: expected a drive"},
      {{"--start", "D:\\"}, "drive D: is not mapped"},
      {{"--start", "C:\\nowhere"}, "--start C:\\nowhere: no such folder"},
      {{"--start", "C:\\game\xE2\x82\xAC"}, "outside code page 866"},
      {{"--time", "2009-05-31 12:00:00"}, "--time 2009-05-31 12:00:00: not a local time"},
      {{"--time", "2009-02-29T00:00:00"}, "not a local time"},
      {{"--time", "1979-12-31T23:59:59"}, "not a local time"},
      {{"--time", "2009-13-01T00:00:00"}, "not a local time"},
      {{"--time", "2009-04-31T00:00:00"}, "not a local time"},
      {{"--time", "2009-05-31T24:00:00"}, "not a local time"},
      {{"--time", "2009-05-31T12:60:00"}, "not a local time"},
      {{"--time", "2009-05-31T12:00:0x"}, "not a local time"},
      {{"--time", "2009-05-31"}, "not a local time"},
      {{"--clock", "fast"}, "--clock fast: the clock is real or virtual"},
      {{"--vbe", "4.0"}, "--vbe 4.0: the VBE level is"},
      {{"--vbe", "2"}, "--vbe 2: the VBE level is"},
      {{"--video", "sdl"}, "--video sdl: the video is window or headless"},
      {{"--input="}, "--input : needs a file name"},
      {{"--max-ticks", "-5"}, "--max-ticks -5: not a whole number"},
      {{"--max-ticks", "1e3"}, "not a whole number"},
      {{"--max-ticks", ""}, "not a whole number"},
      {{"--max-ticks", "99999999999999999999999"}, "not a whole number"},
      {{"--record="}, "--record : needs a file name"},
      {{"--watch=1"}, "--watch 1: a switch is on or off"},
      {{"--record", "a.input", "--watch"}, "--record and --watch do not go together"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args)
      joined += arg + " ";
    // Shows the arguments of the current case with a failure, since the cases share the same
    // checks.
    SCOPED_TRACE(joined);
    const ParsedOptions parsed = Parse(c.args);
    // A case that is wrongly accepted ends the whole test, so the cases after it do not run.
    ASSERT_EQ(parsed.request, Request::Error);
    EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << parsed.error;
    // The message must fit on one line, whatever the arguments were.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

TEST(HostOptionsHelp, DocumentsEveryOption) {
  const std::string help = HelpText();
  // Looks for the name as a whole word: a space before it and a space or comma after it. A name
  // that merely begins a longer one does not count, so the search moves on by one character and
  // tries again.
  const auto documented = [&help](std::string_view name) {
    for (size_t at = help.find(name); at != std::string::npos; at = help.find(name, at + 1)) {
      // At either end of the text a newline stands in for the missing neighbour, which avoids
      // reading outside the string and makes the match fail the test below.
      const char before = at == 0 ? '\n' : help[at - 1];
      const char after = at + name.size() < help.size() ? help[at + name.size()] : '\n';
      if (before == ' ' && (after == ' ' || after == ',')) return true;
    }
    return false;
  };
  for (std::string_view name : OptionNames())
    EXPECT_TRUE(documented(name)) << name;
}

// The help of each host speaks of that host's ways, and the two differ in
// the host's passages only.
TEST(HostOptionsHelp, TheHostsTextsDifferInTheirOwnPassagesOnly) {
  using vpc::host::HostKind;
  // Replaces the first occurrence of each host passage with the mark <host>, so that what remains
  // can be compared between hosts.
  const auto generic = [](HostKind host) {
    std::string text = HelpText(host);
    const HelpPlatform& p = HelpPlatformOf(host);
    for (const std::string* passage : {&p.config_file, &p.example_folder, &p.dos_runner, &p.sandbox,
                                       &p.video_default, &p.folder_drop}) {
      // An empty passage would be found at position 0 and put a stray mark at the front of the
      // text.
      if (passage->empty()) continue;
      const size_t at = text.find(*passage);
      EXPECT_NE(at, std::string::npos) << *passage;
      // The failed expectation above does not stop the test, and replace throws when given npos as
      // its position.
      if (at != std::string::npos) text.replace(at, passage->size(), "<host>");
    }
    return text;
  };
  const std::string posix = generic(HostKind::Posix);
  std::string windows = generic(HostKind::Windows);
  // Where POSIX has no passage of its own, Windows has one more.
  const size_t drop = windows.find("<host>\n\nConfiguration files");
  ASSERT_NE(drop, std::string::npos);
  // Removes the six characters of the mark "<host>" and leaves the line breaks around it in place.
  windows.erase(drop, 6);
  EXPECT_EQ(posix, windows);

  const std::string on_windows = HelpText(HostKind::Windows);
  // The comparison above masks the host passages, so a Linux path inside a Windows passage would
  // go unnoticed there. This looks at the unmasked text.
  for (const char* linux_way : {"~/", "/usr/", "$XDG", ".config", "DISPLAY", "bubblewrap"})
    EXPECT_EQ(on_windows.find(linux_way), std::string::npos) << linux_way;
  const std::string on_posix = HelpText(HostKind::Posix);
  for (const char* windows_way : {"%APPDATA%", ".exe", "C:\\Games"})
    EXPECT_EQ(on_posix.find(windows_way), std::string::npos) << windows_way;
}

}  // namespace
}  // namespace app
