// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/host_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <map>
#include <span>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/host_config.h"
#include "app/near_name.h"
#include "platform/board/cp866.h"
#include "platform/dos/dos_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Identifies an option apart from its spelling: "--help" and "-h" are two rows with the same
// value. It is also the key under which the parser keeps the values in force.
enum class Option {
  Drive,
  Start,
  Time,
  Clock,
  Vbe,
  Video,
  Input,
  MaxTicks,
  DosRunner,
  Programs,
  TraceFrames,
  Record,
  Watch,
  Library,
  Aspect,
  IntegerScaling,
  Scale,
  OpenGl,
  Fullscreen,
  ScreenshotDir,
  Conf,
  NoConfig,
  Help,
  Version,
  PrintConfig,
  WriteConfig
};

// Declared early because the rows hold pointers to functions that take the parser, while the
// parser in turn reads the rows.
class Parser;

// One host option: everything the program knows of it (Options(), below the
// parser, whose state its functions set).
struct OptionInfo {
  std::string_view name;
  Option option;
  // When true, the command line takes the following word as the value if none is joined with "=".
  // When false the option is a switch or a request, and a following word is left alone.
  bool takes_value;
  // An add-on folder's own vkstrt.conf may set it: the folder is untrusted,
  // so nothing that maps host folders, starts host programs, reads or writes
  // host files elsewhere (false until someone says otherwise).
  bool folder_may_set;
  // Sets it from a value given (none for the requests and what chooses the
  // files, which the parser reads itself).
  void (*apply)(Parser& parser, std::string_view name, std::string_view value, bool has_value);
  // What --print-config shows while it is not given, and why; or, where it
  // depends on the rest, `default_now`.
  std::string_view default_value;
  std::string_view default_note;
  // When set, it takes precedence over the fixed default text and its note. It is called after all
  // options have been applied, so it can report a value that depends on the others.
  std::string (*default_now)(const Parser& parser);
  // What --print-config shows once given, where not the value as written
  // (a path made absolute).
  std::string (*in_force)(const Parser& parser);
  // Its lines in --help ({NAME}: a passage of HelpPlatform) and, for a
  // configuration name, the template's line and what it says.
  HelpSection section;
  std::string_view help;
  std::string_view example;
  std::string_view example_what;
};

// The table, in the order of --help, --print-config and the template.
std::span<const OptionInfo> Options();

// Exact match, dashes included, or null. The table is static, so the pointer may be kept in a
// Setting for as long as needed.
const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& info : Options()) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Thrown inside the parser only: the one line that names the bad option.
struct BadOption {
  // Carries no place, only words: whoever catches it adds the file, line and column, which the
  // function that found the mistake does not know.
  std::string message;
};

// Builds "--vbe 4: the VBE level is ..." and throws. Being marked as never returning, it can stand
// as the last statement of functions that otherwise return a value, such as OneOf and SwitchValue.
[[noreturn]] void Bad(std::string_view option, std::string_view value, std::string_view why) {
  throw BadOption{std::string(option) + " " + std::string(value) + ": " + std::string(why)};
}

// Going through u8string makes the path library read the bytes as UTF-8. A plain string would be
// read in the system's own narrow encoding, which on Windows need not be UTF-8.
fs::path HostPath(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<char> DriveLetter(char c) {
  // The cast to unsigned char is needed: a byte above 127 may be a negative char, for which
  // toupper is undefined.
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  return upper;
}

std::optional<int> Digits(std::string_view text) {
  // Checked by hand so that signs and blanks are refused, which lets ParseDateTime rely on each
  // field being digits only. The conversion's result is not examined for overflow: callers must
  // pass short texts, and those here pass four digits at most.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool IsLeapYear(int year) {
  // 2000 is a leap year and 2100 is not, and both lie within the years a DOS date can hold.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be known to lie between 1 and 12, since it indexes the array.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// YYYY-MM-DDTHH:MM:SS, within the years a DOS date can hold.
std::optional<vpc::DateTime> ParseDateTime(std::string_view text) {
  // The length is tested first, so the fixed positions read here and the pieces cut below all lie
  // inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto year = Digits(text.substr(0, 4));
  const auto month = Digits(text.substr(5, 2));
  const auto day = Digits(text.substr(8, 2));
  const auto hour = Digits(text.substr(11, 2));
  const auto minute = Digits(text.substr(14, 2));
  const auto second = Digits(text.substr(17, 2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The order matters: the month's range is tested before DaysInMonth uses it as an index.
  // 2100-02-29 is refused here, as that February has 28 days.
  if (*year < 1980 || *year > 2107 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return vpc::DateTime{*year, *month, *day, *hour, *minute, *second};
}

// Options that only ask for an answer: no configuration names.
bool IsRequest(Option option) {
  return option == Option::Help || option == Option::Version || option == Option::PrintConfig ||
         option == Option::WriteConfig;
}

// Options that say which files are read: the command line's alone.
bool ChoosesFiles(Option option) {
  return option == Option::Conf || option == Option::NoConfig;
}

// The configuration name of an option: the long name without its dashes;
// empty for requests and short names.
std::string_view ConfigName(const OptionInfo& info) {
  // "--vbe" gives "vbe", while "-h", "--help" and "--conf" give nothing. An empty result is how
  // the configuration files, --print-config and the list of names an add-on may set all leave such
  // an option out.
  if (IsRequest(info.option) || ChoosesFiles(info.option) || !info.name.starts_with("--"))
    return {};
  return info.name.substr(2);
}

// One option given once, with where.
struct Setting {
  const OptionInfo* info = nullptr;
  // Kept apart from the table's name, so that a message shows what the player wrote: "--vbe" or
  // "vbe", or "FOLDER" for the settings made from the folder argument.
  std::string name;  // as messages name it: "--vbe" given, "vbe" in a file
  std::string value;
  // Tells "--watch", which means on, from "--watch=", whose empty value SwitchValue refuses.
  bool has_value = false;  // a switch given alone on the command line has none
  std::string file;        // the file it is from; empty on the command line
  std::string origin;      // for --print-config
  int line = 0;            // in its file, the value's
  int column = 0;
};

// The settings of one place, applied in turn; a later place overrides an
// earlier one.
struct Source {
  std::vector<Setting> settings;
  // A player's file's lines in sections "[addon PATH]": PATH, and the line.
  std::vector<std::pair<std::string, Setting>> sections;
  // Used only to sort mistakes. Which setting wins is decided by the position of the source in the
  // list given to ApplyAll.
  int order = 0;  // where its mistakes come among the others'
  // Decides how paths are read: only in a file is ~ expanded and a relative path joined to the
  // base.
  bool from_file = false;
  // Set for the add-on's own file. The handler of --max-ticks looks at it to refuse a raised
  // limit; the other restrictions are applied earlier, in SettingOf.
  bool add_on_folder = false;
  fs::path base;  // relative paths in a file are from its folder
};

constexpr std::string_view kFolderOrigin = "command line (FOLDER)";

bool SwitchValue(std::string_view name, std::string_view value, bool has_value) {
  // A switch given alone counts as on. Only the exact lower-case words are accepted, so "ON" and
  // "1" are mistakes.
  if (!has_value || value == "on") return true;
  if (value == "off") return false;
  Bad(name, value, "a switch is on or off");
}

// The value `value` names among `choices`; else the mistake `why`.
template <typename T>
T OneOf(std::string_view name, std::string_view value, std::string_view why,
        std::initializer_list<std::pair<std::string_view, T>> choices) {
  // The comparison is exact, case included. The type is named by the caller because it cannot be
  // deduced from the nested braces of the choices.
  for (const auto& [text, choice] : choices) {
    if (text == value) return choice;
  }
  Bad(name, value, why);
}

// " (did you mean 'NAME'?)" for the known name nearest to `name`, when one
// is near enough to be a slip; else nothing.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  const std::optional<std::string_view> nearest = NearestName(name, known);
  return nearest ? " (did you mean '" + std::string(*nearest) + "'?)" : "";
}

std::vector<std::string_view> ConfigNames() {
  std::vector<std::string_view> names;
  for (const OptionInfo& info : Options()) {
    // Requests, short names and the options that choose files have an empty name and are left out,
    // so the suggestion for a misspelt name in a file is never one that a file may not hold.
    if (!ConfigName(info).empty()) names.push_back(ConfigName(info));
  }
  return names;
}

// Turns the command line and the configuration files into one set of options. Each place becomes a
// Source, a list of settings not yet applied; ApplyAll then runs them in order, the later
// overriding the earlier, and Finish settles what depends on several options. Which files count
// depends on the options themselves, so Provisional runs a second parser over the sources known so
// far to find the folder played. Mistakes are gathered with the order of their place and sorted at
// the end. A parser serves for one reading.
class Parser {
 public:
  // Only a reference is kept, so the environment must outlive the parser.
  explicit Parser(const HostEnvironment& env) : env_(env) {}
  // The options' rows set what the parser holds.
  friend std::span<const OptionInfo> Options();

  // An add-on folder's own file alone, as a run would read it.
  AddOnConfigCheck CheckAddOnFile(const fs::path& path) {
    AddOnConfigCheck check;
    try {
      // Read as confined, like the folder's file in a run. No file at all gives an empty result,
      // without errors or warnings. Finish is not called, so only the file's own lines are judged
      // and no default is worked out.
      if (std::optional<ConfigFile> file = ReadConfigFile(path, true)) {
        ApplyAll({FileSource(*file, true, kAddOnOrder)});
      }
    } catch (const ConfigError& bad) {
      errors_.push_back({kAddOnOrder, bad.mistake()});
    }
    SortErrors();
    for (const Mistake& error : errors_)
      check.errors.push_back(error.at);
    check.warnings = warnings_;
    return check;
  }

  ParsedOptions Parse(const std::vector<std::string>& args) {
    ParsedOptions result;
    try {
      // Read first although it is applied last: it says whether files are read at all and which
      // extra ones, and its settings are needed to find the add-on.
      const Source command_line = ReadCommandLine(args, result.request);
      // --help and --version answer whatever the files say.
      const bool with_files =
          result.request == Request::Run || result.request == Request::PrintConfig;
      std::vector<Source> sources;
      std::vector<ConfigFile> player_files;
      // PlayerFiles is not called for --no-config, so the files are not even looked for and the
      // report does not list them.
      if (with_files && !no_config_) player_files = PlayerFiles();
      for (size_t i = 0; i < player_files.size(); ++i)
        sources.push_back(FileSource(player_files[i], false, static_cast<int>(i)));
      // The command line stays the last element from here on. The insertions below rely on it, and
      // its settings override every file's.
      sources.push_back(command_line);
      // The sections for the add-on played, each after its file's other
      // lines; which add-on that is, the rest says.
      if (!player_files.empty()) {
        std::error_code error;
        fs::path played = fs::weakly_canonical(Provisional(sources).machine.drives['C'], error);
        // With an empty path no section matches, so a folder that cannot be resolved gets only the
        // general lines of the files.
        if (error) played.clear();
        // Goes from the last file to the first, so that an insertion never shifts the sources
        // still to be visited. For two files the result is file 0, its section, file 1, its
        // section, then the command line.
        for (size_t i = player_files.size(); i-- > 0;) {
          Source section = SectionSource(sources[i], played);
          if (!section.settings.empty())
            sources.insert(sources.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           std::move(section));
        }
      }
      if (with_files && !no_config_) {
        if (std::optional<ConfigFile> file = FolderFile(sources)) {
          files_.push_back({file->name, true});
          // Goes just before the command line: the add-on's file overrides the player's files and
          // their sections, and the command line overrides it in turn.
          sources.insert(sources.end() - 1, FileSource(*file, true, kAddOnOrder));
        }
      }
      // Every source is applied afresh on this parser, whose options are still untouched. The
      // provisional readings worked on parsers of their own.
      ApplyAll(sources);
      Finish();
    } catch (const BadOption& bad) {
      // A mistake thrown this far ends the reading and has no file or line, so only its message is
      // shown. Those gathered before it are kept and sorted ahead of it.
      errors_.push_back({kLast, {{}, 0, 0, bad.message}});
    } catch (const ConfigError& bad) {
      errors_.push_back({kLast, bad.mistake()});
    }
    for (const ConfigMistake& warning : warnings_)
      result.warnings.push_back(warning.Said());
    result.files = std::move(files_);
    // Any mistake turns the whole request into an error, and the options read are not handed out.
    // Warnings and the list of files looked for are filled in either way.
    if (!errors_.empty()) {
      SortErrors();
      result.request = Request::Error;
      for (const Mistake& error : errors_)
        result.error += (result.error.empty() ? "" : "\n") + error.at.Said();
      return result;
    }
    // Must come before the move on the next line: the list is built from options_, including the
    // drives.
    result.in_force = InForceList();
    result.options = std::move(options_);
    return result;
  }

 private:
  // The mistakes as they are said: file by file, line by line.
  void SortErrors() {
    std::stable_sort(errors_.begin(), errors_.end(), [](const Mistake& a, const Mistake& b) {
      return std::tie(a.order, a.at.line, a.at.column) < std::tie(b.order, b.at.line, b.at.column);
    });
  }

  // vkstrt.conf in the host folder the run starts in. The folder's file
  // cannot move the start (see FolderMaySet), so the user's file and the
  // command line decide where that is.
  std::optional<ConfigFile> FolderFile(const std::vector<Source>& sources) const {
    // The sources already hold the player's matching sections, so a start folder or drive set in
    // one of them counts in finding this file.
    const std::optional<fs::path> folder = StartFolder(Provisional(sources));
    if (!folder) return std::nullopt;
    // Started in the user's own configuration folder: that file is read once.
    std::error_code error;
    // If the comparison fails with an error it yields false, and the file is read as an add-on's,
    // under the stricter rules.
    if (env_.user_config && fs::equivalent(*folder, env_.user_config->parent_path(), error))
      return std::nullopt;
    return ReadConfigFile(*folder / kConfigFileName, true);
  }

  Source ReadCommandLine(const std::vector<std::string>& args, Request& request) {
    Source source;
    source.base = env_.current_folder;
    // Lies between the add-on file's order of 100 and kLast, so mistakes here are shown after
    // those of the files.
    source.order = 200;
    std::optional<std::string> folder;
    bool start_given = false;
    bool drive_c_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string_view arg = args[i];
      // Refused by itself because the next test would take it for the start of an option.
      if (arg == "-") throw BadOption{"unexpected argument '-'"};
      if (!arg.starts_with('-')) {
        if (folder) {
          throw BadOption{"unexpected argument '" + std::string(arg) +
                          "' (vkstrt takes one add-on folder)"};
        }
        std::error_code error;
        const fs::path given = env_.current_folder / HostPath(arg);
        // A file manager hands over the add-on's vkstrt.ini: its folder is meant.
        if (fs::is_regular_file(given, error) && IsConfigurationName(given.filename().string())) {
          // "game/vkstrt.ini" gives "game". The bare name "vkstrt.ini" has an empty parent, which
          // has to become "." to mean the current folder.
          const std::string parent = HostPath(arg).parent_path().string();
          folder = parent.empty() ? "." : parent;
          continue;
        }
        if (!fs::is_directory(given, error)) {
          throw BadOption{"'" + std::string(arg) + "': no such add-on folder"};
        }
        folder = arg;
        continue;
      }
      // Without "=" this is npos, and the cut below then takes the whole word as the name. Only
      // the first "=" divides, so "--drive=D=/games" keeps "D=/games" as its value.
      const size_t equals = arg.find('=');
      const std::string_view name = arg.substr(0, equals);
      const OptionInfo* info = FindOption(name);
      if (info == nullptr) {
        throw BadOption{"unknown option '" + std::string(name) + "'" +
                        DidYouMean(name, OptionNames())};
      }
      Setting setting{info, std::string(name), {}, false, {}, "command line", 0, 0};
      if (equals != std::string_view::npos) {
        if (IsRequest(info->option)) throw BadOption{std::string(name) + " takes no value"};
        setting.value = arg.substr(equals + 1);
        setting.has_value = true;
      } else if (info->takes_value) {
        if (i + 1 == args.size()) throw BadOption{std::string(name) + " needs a value"};
        // Takes the next word whatever it looks like, even one that begins with a dash, and moves
        // the index so that the loop does not read it again as an argument.
        setting.value = args[++i];
        setting.has_value = true;
      }
      // Help wins over everything, and version over everything but help, wherever they stand.
      // Between --print-config and --write-config the first given wins, as each is taken only
      // while the request is still a plain run.
      if (info->option == Option::Help) request = Request::Help;
      if (info->option == Option::Version && request != Request::Help) request = Request::Version;
      if (info->option == Option::PrintConfig && request == Request::Run) {
        request = Request::PrintConfig;
      }
      if (info->option == Option::WriteConfig && request == Request::Run) {
        request = Request::WriteConfig;
      }
      start_given = start_given || info->option == Option::Start;
      // Looks at the shape of the value only, to learn whether C: is mapped by hand; AddDrive
      // checks it fully later. The size test keeps a value of one character from being read past
      // its end.
      if (info->option == Option::Drive && setting.value.size() > 1 && setting.value[1] == '=' &&
          DriveLetter(setting.value[0]) == 'C') {
        drive_c_given = true;
      }
      // These two act at once instead of becoming settings, since they must be known before any
      // file is opened. The last --no-config given counts, so "--no-config=off" undoes an earlier
      // one.
      if (info->option == Option::Conf) {
        conf_files_.push_back(env_.current_folder / HostPath(setting.value));
      } else if (info->option == Option::NoConfig) {
        no_config_ = SwitchValue(name, setting.value, setting.has_value);
      } else if (!IsRequest(info->option)) {
        source.settings.push_back(std::move(setting));
      }
    }
    if (folder) {
      // Tested after the loop, so the clash is found whichever of the two was given first.
      if (drive_c_given) {
        throw BadOption{"the add-on folder '" + *folder +
                        "' is drive C:, which --drive maps as well"};
      }
      // The folder becomes an ordinary --drive setting: "game" is applied as "C=game", through the
      // same checks as a drive given by hand. The name "FOLDER" is what a message about it shows.
      source.settings.push_back({FindOption("--drive"),
                                 "FOLDER",
                                 "C=" + *folder,
                                 true,
                                 {},
                                 std::string(kFolderOrigin),
                                 0,
                                 0});
      // Without this setting a start folder from a player's file would still hold, though it was
      // meant for whatever that file maps. A --start on the command line is left to decide.
      if (!start_given) {
        source.settings.push_back(
            {FindOption("--start"), "FOLDER", "C:\\", true, {}, std::string(kFolderOrigin), 0, 0});
      }
    }
    return source;
  }

  // Every mistake of a file is one of the run's errors, all said at once;
  // an add-on's name that this vkstrt does not know (the add-on may be made
  // for a newer one) is a warning, and the line is left aside.
  Source FileSource(const ConfigFile& file, bool add_on_folder, int order) {
    Source source;
    source.from_file = true;
    source.add_on_folder = add_on_folder;
    source.order = order;
    source.base = fs::path(file.name).parent_path();
    // The malformed lines found by the parser of the text join the run's errors here, under this
    // file's order, so they sort together with its bad names and values.
    for (const ConfigMistake& mistake : file.errors)
      errors_.push_back({order, mistake});
    for (const ConfigLine& line : file.lines) {
      std::optional<Setting> setting = SettingOf(file, line, add_on_folder, order);
      if (!setting) continue;
      // Lines in sections are checked by name here, whichever add-on they are for, but put aside.
      // They are applied only if SectionSource picks them for the folder played.
      if (line.section.empty()) {
        source.settings.push_back(std::move(*setting));
      } else {
        source.sections.emplace_back(line.section, std::move(*setting));
      }
    }
    return source;
  }

  // The lines of `file`'s sections for the add-on in `played` (or above it).
  Source SectionSource(const Source& file, const fs::path& played) const {
    Source source;
    source.from_file = true;
    // Shares its file's order, so mistakes in a section are sorted by line among those of the
    // whole file.
    source.order = file.order;
    source.base = file.base;
    for (const auto& [section, setting] : file.sections) {
      if (SectionIsFor(file.base, section, played)) source.settings.push_back(setting);
    }
    return source;
  }

  // Whether the section "[addon SECTION]" of a file in `base` is for the
  // add-on in `played` (canonical): its folder is that one or holds it.
  bool SectionIsFor(const fs::path& base, const std::string& section,
                    const fs::path& played) const {
    // An unresolved folder has no parts to compare, so no section can be for it.
    if (played.empty()) return false;
    fs::path folder = HostPath(section);
    if (section == "~" || section.starts_with("~/")) {
      if (env_.home.empty()) return false;
      // The text after the ~ begins with a slash, and relative_path takes that root off. Joined as
      // an absolute path it would replace the home folder instead of extending it.
      folder = env_.home / HostPath(section.substr(1)).relative_path();
    }
    std::error_code error;
    folder = fs::weakly_canonical(base / folder, error);
    if (error) return false;
    // A path written with a slash at its end may have an empty last part, which would match no
    // part of the folder played.
    if (folder.filename().empty()) folder = folder.parent_path();
    // Compares whole parts of the paths, not characters: /games/pack matches /games/pack and
    // /games/pack/disk1, but not /games/pack2. The section holds when all its own parts were used
    // up.
    const auto [end, rest] =
        std::mismatch(folder.begin(), folder.end(), played.begin(), played.end());
    return end == folder.end();
  }

  // The machine's files (the least important first), the user's, then those
  // of --conf, each as it was found; a --conf file must be there.
  std::vector<ConfigFile> PlayerFiles() {
    std::vector<ConfigFile> files;
    const auto look = [&](const fs::path& path, bool needed) {
      std::optional<ConfigFile> file = ReadConfigFile(path);
      // Every file looked for is noted, found or not, for the report of --print-config. Its place
      // in this list follows the order of reading.
      files_.push_back({path.string(), file.has_value()});
      if (file) {
        files.push_back(std::move(*file));
      } else if (needed) {
        // A missing --conf file is gathered as a mistake rather than thrown, so the other files
        // are still read and all their mistakes appear at once.
        errors_.push_back({kLast, {{}, 0, 0, "--conf " + path.string() + ": no such file"}});
      }
    };
    // Walked backwards: the environment lists the most important folder first, while a later
    // source overrides an earlier one, so the most important must be read last.
    for (auto folder = env_.system_configs.rbegin(); folder != env_.system_configs.rend(); ++folder)
      look(*folder / kProgramName / kConfigFileName, false);
    if (env_.user_config) look(*env_.user_config, false);
    for (const fs::path& conf : conf_files_)
      look(conf, true);
    return files;
  }

  // The options as `sources` alone set them, to learn where a run starts and
  // what it plays before the files that depend on that are read (their
  // mistakes are the full reading's to say).
  HostOptions Provisional(const std::vector<Source>& sources) const {
    // Works on a parser of its own, so the errors gathered there are dropped with it and nothing
    // is reported twice. The explicit move is needed because a member of a local object is not
    // moved out by itself.
    Parser first(env_);
    first.ApplyAll(sources);
    first.Finish();
    return std::move(first.options_);
  }

  // The setting of one line; nullopt, having said why, when the name is
  // unknown or refused there.
  std::optional<Setting> SettingOf(const ConfigFile& file, const ConfigLine& line,
                                   bool add_on_folder, int order) {
    const ConfigMistake at_name{file.name, line.line, line.name_column, {}};
    // A name written with dashes is refused as unknown, so "--vbe = 2.0" in a file does not work.
    // Otherwise the dashes are put back for the search in the table.
    const OptionInfo* info = line.name.starts_with('-') ? nullptr : FindOption("--" + line.name);
    if (info == nullptr || ConfigName(*info).empty()) {
      ConfigMistake unknown = at_name;
      unknown.what = "unknown name '" + line.name + "'" + DidYouMean(line.name, ConfigNames());
      if (add_on_folder) {
        unknown.what += "; left aside";
        warnings_.push_back(std::move(unknown));
      } else {
        errors_.push_back({order, std::move(unknown)});
      }
      return std::nullopt;
    }
    // Unlike an unknown name, this is an error even in an add-on's file: the option exists, and
    // running on without it would hide that the line had no effect.
    if (add_on_folder && !info->folder_may_set) {
      ConfigMistake refused = at_name;
      refused.what = line.name + " is not taken from an add-on folder's own " + kConfigFileName +
                     "; set it in your own (" +
                     (env_.user_config ? env_.user_config->string() : "see --help") +
                     ") or on the command line";
      errors_.push_back({order, std::move(refused)});
      return std::nullopt;
    }
    // The runner's command keeps its quotes: they group its words.
    std::string value =
        line.quoted && info->option == Option::DosRunner ? '"' + line.value + '"' : line.value;
    // A line in a file always has a value, even if empty, so "fullscreen =" is a mistake and not a
    // switch turned on. The column is the value's, as the mistakes still to come concern the
    // value.
    return Setting{info,      line.name,        std::move(value),
                   true,      file.name,        file.name + ":" + std::to_string(line.line),
                   line.line, line.value_column};
  }

  void ApplyAll(const std::vector<Source>& sources) {
    for (const Source& source : sources) {
      // Numbers the places from 1, in the order they are applied. AddDrive compares these numbers
      // to tell a drive mapped twice in one place from one overridden by a later place.
      ++source_number_;
      // The functions of the rows read this to resolve paths and to know whether an add-on's file
      // is speaking. It points into the caller's list, so it is cleared when the loop ends.
      source_ = &source;
      for (const Setting& setting : source.settings) {
        kept_ = false;
        try {
          if (setting.info->apply != nullptr)
            setting.info->apply(*this, setting.name, setting.value, setting.has_value);
        } catch (BadOption& bad) {
          // A bad value is noted and the loop goes on, so every mistake is found in one reading.
          // Since Record is passed over, the list of values in force never shows a refused value.
          errors_.push_back(
              {source.order, {setting.file, setting.line, setting.column, bad.message}});
          continue;
        }
        if (!kept_) Record(setting);
      }
    }
    source_ = nullptr;
  }

  void Record(const Setting& setting) {
    const Option option = setting.info->option;
    std::string value = setting.value;
    // A switch given alone is shown as "on", so that the list can be read back as a configuration
    // file, where a value is required.
    if (!setting.info->takes_value) value = setting.has_value ? value : "on";
    if (option == Option::Drive) {
      // The value has passed AddDrive by now, so its first character is known to be a letter.
      // Drives are kept by letter because each is overridden by itself, while any other option has
      // a single value.
      const char letter = *DriveLetter(value[0]);
      drives_in_force_[letter] = {std::move(value), setting.origin};
    } else {
      in_force_[option] = {std::move(value), setting.origin};
      if (option == Option::Start) {
        // Remembered because the start folder is checked only in Finish, when the source being
        // applied is no longer known.
        start_name_ = setting.name;
        start_at_ = {setting.file, setting.line, setting.column, {}};
        start_order_ = source_ == nullptr ? kLast : source_->order;
      }
    }
  }

  // The path a value names: relative to the host's current folder on the
  // command line, to the file's folder in a file, where ~ is the home folder.
  fs::path FromSource(std::string_view name, std::string_view value) const {
    // The path is left relative here; the callers or the reader join it to the current folder. A ~
    // is left as it is, since on the command line the shell expands it.
    if (source_ == nullptr || !source_->from_file) return HostPath(value);
    // Joining an absolute path to the base gives that path alone, so no separate case is needed
    // for it.
    return source_->base / HostPath(ExpandHome(name, value));
  }

  std::string ExpandHome(std::string_view name, std::string_view value) const {
    if (source_ == nullptr || !source_->from_file) return std::string(value);
    // Only "~" itself or "~/" at the start is replaced. "~name/x" and a ~ further on stay as
    // written.
    if (value != "~" && !value.starts_with("~/")) return std::string(value);
    if (env_.home.empty()) Bad(name, value, "~ is the home folder, but HOME is not set");
    // Taken as UTF-8 bytes, to match the rest of the value; HostPath later reads the whole as
    // UTF-8.
    const std::u8string home = env_.home.u8string();
    return std::string(home.begin(), home.end()) + std::string(value.substr(1));
  }

  void AddDrive(std::string_view name, std::string_view value) {
    const size_t equals = value.find('=');
    // The "=" must be the second character, which also makes sure that there is a first one to
    // read. The size test on the next line then refuses "D=", which names no folder.
    const std::optional<char> letter = equals == 1 ? DriveLetter(value[0]) : std::optional<char>();
    if (!letter || value.size() == 2)
      Bad(name, value, "expected X=DIR, a drive letter A to Z and a host folder");
    // Twice in one place is a mistake; a later place overrides an earlier.
    if (options_.machine.drives.contains(*letter) && drive_source_[*letter] == source_number_) {
      Bad(name, value, std::string("drive ") + *letter + ": is mapped twice");
    }
    // A relative folder is joined to the host's current folder; an absolute one, or one already
    // made so from a file's folder, replaces it.
    const fs::path folder = env_.current_folder / FromSource(name, value.substr(2));
    std::error_code error;
    if (!fs::is_directory(folder, error)) Bad(name, value, "no such host folder");
    // Set only when C: is mapped by some setting, whether by FOLDER, --drive or a file. The
    // default put in by Finish leaves it alone.
    if (*letter == 'C') options_.add_on_given = true;
    fs::path canonical = fs::canonical(folder, error);
    // The canonical path is free of links and dots, which makes drives comparable with the folders
    // of sections. If it cannot be had, the path is at least tidied as text.
    options_.machine.drives[*letter] = error ? folder.lexically_normal() : canonical;
    drive_source_[*letter] = source_number_;
  }

  // What depends on several options: the default drive C: and the start folder.
  void Finish() {
    vpc::MachineConfig& machine = options_.machine;
    // Filled in only after every source, so that the default does not count as a mapping that a
    // setting would clash with or override.
    if (!machine.drives.contains('C')) machine.drives['C'] = env_.current_folder;
    if (options_.window.screenshot_folder.empty())
      options_.window.screenshot_folder = env_.current_folder / "screenshots";
    if (!options_.video_given)
      options_.video = env_.display_available ? VideoKind::Window : VideoKind::Headless;
    // Each restart begins the ticks anew, which no replay can follow.
    if (options_.record && options_.watch)
      throw BadOption{"--record and --watch do not go together: a replay cannot follow restarts"};
    // Without a start given there is nothing to check, and the machine's own initial value stands.
    if (!start_) return;
    try {
      FinishStart(machine);
    } catch (const BadOption& bad) {
      // The mistake takes the place where the start was written, not where it was found out, so a
      // start from a file is reported with that file's line and sorted among its other mistakes.
      ConfigMistake mistake = start_at_;
      mistake.what = bad.message;
      errors_.push_back({start_order_, std::move(mistake)});
    }
  }

  void FinishStart(vpc::MachineConfig& machine) {
    const std::string_view start = *start_;
    const std::optional<char> letter = start.empty() ? std::nullopt : DriveLetter(start[0]);
    // The slash after the colon is required: "C:GAME" would depend on a current folder of the
    // drive, which does not exist yet. The tests run from left to right, so the length is known
    // before the second and third characters are read.
    if (!letter || start.size() < 3 || start[1] != ':' || (start[2] != '\\' && start[2] != '/')) {
      Bad(start_name_, start, "expected a drive and a folder from its root, such as C:\\GAME");
    }
    if (!machine.drives.contains(*letter)) {
      Bad(start_name_, start, std::string("drive ") + *letter + ": is not mapped (see --drive)");
    }
    // The program inside the machine sees the path in code page 866, so one with characters
    // outside it could not be passed on.
    const std::optional<std::string> cp866 = vpc::Utf8ToCp866(start);
    if (!cp866) Bad(start_name_, start, "the path has characters outside code page 866");
    std::string dos_path = *cp866;
    // Puts in the upper-case letter, so "c:\GAME" becomes "C:\GAME", in line with the keys of the
    // drives.
    dos_path[0] = *letter;
    // A temporary view of the mapped drives, used only to turn the DOS path into a host folder by
    // the machine's own rules. It starts at the root of the drive, which is mapped as tested
    // above.
    const vpc::Dos dos(machine.drives, std::string(1, *letter) + ":\\");
    const std::optional<fs::path> host = dos.HostPath(dos_path);
    std::error_code error;
    if (!host || !fs::is_directory(*host, error)) Bad(start_name_, start, "no such folder");
    machine.start = std::move(dos_path);
  }

  // Every configuration name with its value in force, in the order of the
  // options' table. Paths are absolute, so that the list read back as a
  // file means the same wherever that file is.
  std::vector<InForce> InForceList() const {
    std::vector<InForce> list;
    for (const OptionInfo& info : Options()) {
      const std::string name(ConfigName(info));
      if (name.empty()) continue;
      if (info.option == Option::Drive) {
        // The drives come from the finished options, so the default C: is listed too. It has no
        // entry among the drives given, and that is how it is recognised as a default.
        for (const auto& [letter, folder] : options_.machine.drives) {
          const std::string value = std::string(1, letter) + "=" + folder.string();
          if (const auto given = drives_in_force_.find(letter); given != drives_in_force_.end()) {
            list.push_back({name, value, given->second.second, false});
          } else {
            list.push_back({name, value, "default", true});
          }
        }
      } else if (const auto given = in_force_.find(info.option); given != in_force_.end()) {
        // An option whose written value may differ from the one in force has a function to show
        // the latter, as for a relative path. For the rest the recorded text is shown.
        list.push_back({name, info.in_force != nullptr ? info.in_force(*this) : given->second.first,
                        given->second.second, false});
      } else {
        const auto [value, note] = DefaultText(info);
        list.push_back({name, value, note.empty() ? "default" : "default (" + note + ")", true});
      }
    }
    return list;
  }

  std::string Absolute(const fs::path& path) const {
    // Joins a relative path to the current folder and tidies it as text only, so the file need not
    // exist yet, as with one to be recorded.
    return (path.is_absolute() ? path : env_.current_folder / path).lexically_normal().string();
  }

  std::pair<std::string, std::string> DefaultText(const OptionInfo& info) const {
    // Three cases in turn: a value worked out now, then the fixed text or note of the row, and
    // last "off" for a switch or an empty value with the note "none" for the others.
    if (info.default_now != nullptr) return {info.default_now(*this), ""};
    if (!info.default_value.empty() || !info.default_note.empty())
      return {std::string(info.default_value), std::string(info.default_note)};
    return {info.takes_value ? "" : "off", info.takes_value ? "none" : ""};
  }

  const HostEnvironment& env_;
  HostOptions options_;
  // The mistakes of every place, each with its place's order.
  struct Mistake {
    int order = 0;
    ConfigMistake at;
  };
  // The player's files count up from 0, so this stays after them as long as there are no more than
  // a hundred.
  static constexpr int kAddOnOrder = 100;  // after the player's files
  static constexpr int kLast = 300;        // after every file's and the command line's
  std::vector<Mistake> errors_;
  // Apart from the errors, as they do not stop the run; Parse hands them out whether or not it
  // succeeds.
  std::vector<ConfigMistake> warnings_;
  std::vector<ConfigFileLooked> files_;
  std::vector<fs::path> conf_files_;  // --conf
  bool no_config_ = false;            // --no-config
  // The text as given, not yet checked. Being optional, it also tells Finish whether any source
  // set a start.
  std::optional<std::string> start_;
  std::string start_name_ = "--start";
  // Where the start in force was given, for a mistake that shows only once
  // every drive is known.
  ConfigMistake start_at_;
  int start_order_ = kLast;
  // The source whose settings are being applied, and null outside ApplyAll. The path functions
  // take null like the command line: no ~ and no base folder.
  const Source* source_ = nullptr;
  int source_number_ = 0;
  // The setting just applied left the value in force as it was.
  bool kept_ = false;
  // The number of the source that last mapped each drive, compared with source_number_ to find a
  // drive mapped twice in one place.
  std::map<char, int> drive_source_;
  std::map<char, std::pair<std::string, std::string>> drives_in_force_;
  // The text as written and where it came from, for each option other than the drives that was
  // accepted; one missing here is shown with its default.
  std::map<Option, std::pair<std::string, std::string>> in_force_;
};

// The host options, one row each, in the order of --help, --print-config and
// the configuration template. Everything the program knows of an option is
// its row: the parser, --help, --print-config, the configuration files'
// checks and template all read it.
// clang-format off
std::span<const OptionInfo> Options() {
  // Built once and static: the span returned, the pointers kept in settings and the views of the
  // names all refer to it. The rows' functions capture nothing, which is what lets them be plain
  // function pointers.
  static const auto table = std::to_array<OptionInfo>({
    {"--drive", Option::Drive, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) { p.AddDrive(name, value); },
     {}, {}, nullptr, nullptr, HelpSection::VirtualPc,
     "  --drive X=DIR        map DOS drive X: (A to Z) to the host folder DIR, which\n"
     "                       must exist; may be given once for each drive. Drive C:\n"
     "                       is the host's current folder unless mapped here or\n"
     "                       by FOLDER.\n",
     "drive = D=~/games/game", "map a DOS drive to a host folder; once for each drive"},
    {"--start", Option::Start, true, false,
     [](Parser& p, std::string_view, std::string_view value, bool) { p.start_ = value; },
     "C:\\", {}, nullptr, nullptr, HelpSection::VirtualPc,
     "  --start X:\\PATH      current drive and folder at start (default C:\\)\n",
     "start = C:\\", "the current DOS drive and folder at start"},
    {"--time", Option::Time, true, true,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       // The result is stored before it is tested; a bad time leaves it empty and throws, which
       // makes the whole reading an error.
       p.options_.machine.start_time = ParseDateTime(value);
       if (!p.options_.machine.start_time)
         Bad(name, value, "not a local time of the form YYYY-MM-DDTHH:MM:SS (years 1980 to 2107)");
     },
     {}, "the host's", nullptr, nullptr, HelpSection::VirtualPc,
     "  --time YYYY-MM-DDTHH:MM:SS\n"
     "                       the local date and time at start (default: the host's)\n",
     "time = 1995-06-01T12:00:00", "the local date and time at start (default: the host's)"},
    {"--clock", Option::Clock, true, true,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       // Kept as an optional choice of its own and not put into the machine's settings, because
       // the default depends on the video; ClockFor decides it later.
       p.options_.clock = OneOf<vpc::ClockKind>(name, value, "the clock is real or virtual",
                                                {{"real", vpc::ClockKind::Real},
                                                 {"virtual", vpc::ClockKind::Virtual}});
     },
     {}, "virtual when headless, real in a window", nullptr, nullptr, HelpSection::VirtualPc,
     "  --clock real|virtual the timer: real time, or virtual time that moves only\n"
     "                       while the program waits, so that runs are repeatable\n"
     "                       (default: virtual when headless, real in a window)\n",
     "clock = real", "real or virtual (default: virtual headless, real in a window)"},
    {"--vbe", Option::Vbe, true, true,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       p.options_.machine.vbe = OneOf<vpc::VbeLevel>(
           name, value, "the VBE level is none, 1.2, 2.0 or 3.0",
           {{"none", vpc::VbeLevel::None}, {"1.2", vpc::VbeLevel::V12},
            {"2.0", vpc::VbeLevel::V20}, {"3.0", vpc::VbeLevel::V30}});
     },
     "2.0", {}, nullptr, nullptr, HelpSection::VirtualPc,
     "  --vbe none|1.2|2.0|3.0\n"
     "                       the VESA BIOS Extensions the video BIOS answers\n"
     "                       (default 2.0, with 4 MB of video memory; none: no VBE)\n",
     "vbe = 2.0", "the VESA BIOS Extensions answered: none, 1.2, 2.0 or 3.0"},
    {"--dos-runner", Option::DosRunner, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       // Only ~ at the start is expanded. The value is a command and not a path, so it is not
       // joined to the folder of its file.
       p.options_.machine.dos_runner = p.ExpandHome(name, value);
     },
     {}, "a DOSBox found on this host", nullptr,
     [](const Parser& p) { return p.options_.machine.dos_runner; },  // ~ made the home folder
     HelpSection::VirtualPc,
     "  --dos-runner CMD     host command that starts DOS programs (.EXE, .COM, .BAT)\n"
     "                       that scripts run, a DOSBox 0.74 command line split into\n"
     "                       words without a shell: blanks separate, double quotes\n"
     "                       group, e.g. {dos_runner}\n",
     "dos-runner = dosbox", "the DOSBox that starts DOS programs (default: the one found)"},
    {"--programs", Option::Programs, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       p.options_.machine.programs = OneOf<vpc::ProgramTrust>(
           name, value, "programs are sandboxed, trusted or refused",
           {{"sandboxed", vpc::ProgramTrust::Sandboxed}, {"trusted", vpc::ProgramTrust::Trusted},
            {"refused", vpc::ProgramTrust::Refused}});
     },
     "sandboxed", {}, nullptr, nullptr, HelpSection::VirtualPc,
     "  --programs sandboxed|trusted|refused\n"
     "                       how the programs an add-on starts run, DOS programs\n"
     "                       through the runner and host programs alike: sandboxed\n"
     "{sandbox}\n"
     "                       trusted runs them with your own rights, for a game you\n"
     "                       installed yourself; refused starts none (default:\n"
     "                       sandboxed; not taken from an add-on folder's file)\n",
     "programs = sandboxed", "what an add-on starts: sandboxed, trusted or refused"},
    // Whether there is a window, and how it draws on this machine's display,
    // is the player's to say.
    {"--video", Option::Video, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       // That the video was chosen is noted besides the choice itself, so that Finish does not
       // replace it with the default for this host.
       p.options_.video = OneOf<VideoKind>(name, value, "the video is window or headless",
                                           {{"window", VideoKind::Window},
                                            {"headless", VideoKind::Headless}});
       p.options_.video_given = true;
     },
     {}, {},
     [](const Parser& p) {
       return std::string(p.options_.video == VideoKind::Window ? "window" : "headless");
     },
     nullptr, HelpSection::FrontEnd,
     "  --video window|headless\n"
     "                       show the screen in a window, or run without one\n"
     "                       {video_default} A window that cannot open ends the run\n"
     "                       (exit code 2), but for a run with --input and no\n"
     "                       --video, which goes on headless.\n",
     "video = window", "window or headless (default: a window where there is a display)"},
    {"--input", Option::Input, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       if (value.empty()) Bad(name, value, "needs a file name");
       p.options_.input = p.FromSource(name, value);  // main reads it before the run starts
     },
     {}, {}, nullptr, [](const Parser& p) { return p.Absolute(*p.options_.input); },
     HelpSection::FrontEnd,
     "  --input FILE         input script, UTF-8, one step a line (in a window run\n"
     "                       its steps come on top of the window's own input);\n"
     "                       a line whose first non-blank character is # is a comment:\n"
     "                         key NAME   one keystroke: a character as typed (H, Д)\n"
     "                                    or Enter, Esc, Space, Tab, Backspace, Up,\n"
     "                                    Down, Left, Right, Home, End, PgUp, PgDn,\n"
     "                                    Ins, Del, F1 to F12; Ctrl+, Alt+ or\n"
     "                                    Shift+ before it holds that key down, as\n"
     "                                    in Ctrl+C, Alt+X, Shift+Tab\n"
     "                         type TEXT  one keystroke per character of the rest of\n"
     "                                    the line after one blank\n"
     "                         wait N     let N timer ticks pass (18.2 a second)\n"
     "                         shot FILE  write the screen as PNG\n"
     "                         text FILE  write the 80x25 text screen as UTF-8 lines\n"
     "                         gif FILE N write an animated GIF of the next N ticks,\n"
     "                                    one frame a tick that changed the screen\n"
     "                                    (the steps after it go on meanwhile)\n"
     "                       A shot or dump shows the screen once the program has\n"
     "                       answered the steps before it; those that end the script\n"
     "                       are written when the program ends. Files are relative\n"
     "                       to the host's current folder and must lie below the\n"
     "                       script's own folder or the screenshot folder.\n",
     "input = tour.txt", "an input script of keystrokes, waits and shots"},
    {"--max-ticks", Option::MaxTicks, true, true,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       uint64_t ticks = 0;
       const char* end = value.data() + value.size();
       const auto [stop, error] = std::from_chars(value.data(), end, ticks);
       // The whole value must be used up: "200x" stops early, and a number too large for 64 bits
       // gives an error. The test of the first character lets neither a sign nor a blank through.
       if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front())) ||
           error != std::errc() || stop != end) {
         Bad(name, value, "not a whole number of ticks");
       }
       // An add-on may shorten the player's limit, never lift it.
       if (p.source_ != nullptr && p.source_->add_on_folder && ticks > p.options_.max_ticks) {
         // With a limit of 50000 from the player's files, an add-on's 80000 is dropped and its
         // 20000 is taken. The flag keeps ApplyAll from recording the dropped value, so
         // --print-config goes on showing the player's. An add-on's number equal to the limit is
         // taken and shown as its own.
         p.kept_ = true;
         return;
       }
       p.options_.max_ticks = ticks;
     },
     {}, {}, [](const Parser& p) { return std::to_string(p.options_.max_ticks); }, nullptr,
     HelpSection::FrontEnd,
     "  --max-ticks N        end a headless run that goes on past N ticks (default\n"
     "                       200000, about three hours of virtual time); while a\n"
     "                       started program runs, real time counts; an add-on\n"
     "                       folder's own file may only lower it\n",
     "max-ticks = 200000", "end a headless run past this many timer ticks"},
    // A recording writes a host file; watching is the author's choice.
    {"--record", Option::Record, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       if (value.empty()) Bad(name, value, "needs a file name");
       p.options_.record = p.FromSource(name, value);
     },
     {}, {}, nullptr, [](const Parser& p) { return p.Absolute(*p.options_.record); },
     HelpSection::FrontEnd,
     "  --record FILE        write what is typed in the window to FILE as an input\n"
     "                       script (keys, the waits between them, screenshots and\n"
     "                       captures), which --input replays headless to the\n"
     "                       same screens\n",
     "record = session.txt", "write what is typed in the window as an input script"},
    {"--watch", Option::Watch, false, false,
     [](Parser& p, std::string_view name, std::string_view value, bool has_value) {
       // Whether it goes together with --record is not tested here, as a later source may still
       // change either of them; Finish looks at the final values.
       p.options_.watch = SwitchValue(name, value, has_value);
     },
     "off", {}, nullptr, nullptr, HelpSection::FrontEnd,
     "  --watch              live preview: start the launcher again whenever a .ini,\n"
     "                       .txt, .bmp or .tga file below drive C:'s folder changes\n"
     "                       (the configuration, scripts, fonts, pictures), on the\n"
     "                       entry highlighted before (the same number; the last\n"
     "                       when there are fewer); not with --record\n",
     "watch = off", "on: start the launcher again when its files change"},
    // The player's own way in.
    {"--library", Option::Library, false, false,
     [](Parser& p, std::string_view name, std::string_view value, bool has_value) {
       p.options_.library = SwitchValue(name, value, has_value);
     },
     "on", {}, nullptr, nullptr, HelpSection::FrontEnd,
     "  --library            a window run with no FOLDER, in a folder without\n"
     "                       vkstrt.ini, shows the add-on library: the folders\n"
     "                       played before, the demo, and a folder browser; Escape\n"
     "                       in an add-on comes back to it (default: on; with\n"
     "                       --library=off, or \"library = off\" in your vkstrt.conf,\n"
     "                       the current folder is played as it is)\n",
     "library = on", "off: play the current folder, never the add-on library"},
    {"--trace-frames", Option::TraceFrames, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       if (value.empty()) Bad(name, value, "needs a file name");
       p.options_.trace_frames = p.FromSource(name, value);
     },
     {}, {}, nullptr, [](const Parser& p) { return p.Absolute(*p.options_.trace_frames); },
     HelpSection::FrontEnd,
     "  --trace-frames FILE  diagnostics: write a line to FILE for every frame the\n"
     "                       front-end presents and every key it receives, with\n"
     "                       the time in microseconds (for latency measurements)\n",
     "trace-frames = frames.txt", "diagnostics: a line for each frame and key"},
    {"--scale", Option::Scale, true, true,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       // The length is limited before the conversion, so a long row of digits is refused instead
       // of overflowing.
       const std::optional<int> scale = value.size() <= 2 ? Digits(value) : std::nullopt;
       if (!scale || *scale < 1 || *scale > kMaxWindowScale) {
         Bad(name, value, "the scale is a whole number from 1 to " + std::to_string(kMaxWindowScale));
       }
       p.options_.window.scale = *scale;
     },
     {}, {}, [](const Parser& p) { return std::to_string(p.options_.window.scale); }, nullptr,
     HelpSection::Window,
     "  --scale N            open the window at N times 320x200 as shown (1 to 8,\n"
     "                       default 3: 960x720 with the aspect correction), smaller\n"
     "                       when the screen is too small; the window is resizable\n",
     "scale = 3", "the window at this many times 320x200 (1 to 8)"},
    {"--aspect", Option::Aspect, true, true,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       p.options_.window.aspect = OneOf<bool>(name, value, "the aspect correction is on or off",
                                              {{"on", true}, {"off", false}});
     },
     "on", {}, nullptr, nullptr, HelpSection::Window,
     "  --aspect on|off      on: show every mode at 4:3 as the monitors of the time\n"
     "                       did, 320x200 with pixels 1.2 times as tall as wide\n"
     "                       (the default); off: square pixels\n",
     "aspect = on", "on: 4:3 as the monitors of the time; off: square pixels"},
    {"--integer-scaling", Option::IntegerScaling, false, true,
     [](Parser& p, std::string_view name, std::string_view value, bool has_value) {
       p.options_.window.integer_scaling = SwitchValue(name, value, has_value);
     },
     "off", {}, nullptr, nullptr, HelpSection::Window,
     "  --integer-scaling    scale the picture by whole multiples only\n",
     "integer-scaling = off", "on: scale the picture by whole multiples only"},
    {"--opengl", Option::OpenGl, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       p.options_.window.opengl = OneOf<OpenGlChoice>(
           name, value, "OpenGL is auto, on or off",
           {{"auto", OpenGlChoice::Auto}, {"on", OpenGlChoice::On}, {"off", OpenGlChoice::Off}});
     },
     "auto", {}, nullptr, nullptr, HelpSection::Window,
     "  --opengl auto|on|off on: draw through OpenGL, the graphics card applying the\n"
     "                       palette and the scale (no window opens without it);\n"
     "                       off: never; auto (the default): on Wayland and Windows\n"
     "                       where a graphics card, not the CPU, carries OpenGL out\n",
     "opengl = auto", "on: the graphics card applies the palette and scales; off: never"},
    {"--fullscreen", Option::Fullscreen, false, true,
     [](Parser& p, std::string_view name, std::string_view value, bool has_value) {
       p.options_.window.fullscreen = SwitchValue(name, value, has_value);
     },
     "off", {}, nullptr, nullptr, HelpSection::Window,
     "  --fullscreen         start in full screen\n",
     "fullscreen = off", "on: start in full screen"},
    {"--screenshot-dir", Option::ScreenshotDir, true, false,
     [](Parser& p, std::string_view name, std::string_view value, bool) {
       if (value.empty()) Bad(name, value, "needs a folder name");
       // Made a full path at once, unlike the other files named by options: Finish takes an empty
       // folder to mean that none was given, and its default has this same form.
       p.options_.window.screenshot_folder = p.env_.current_folder / p.FromSource(name, value);
     },
     {}, {}, [](const Parser& p) { return p.Absolute(p.options_.window.screenshot_folder); },
     [](const Parser& p) { return p.Absolute(p.options_.window.screenshot_folder); },
     HelpSection::Window,
     "  --screenshot-dir DIR where screenshots go (default: the folder \"screenshots\"\n"
     "                       in the host's current folder, made when the first is\n"
     "                       taken)\n",
     "screenshot-dir = screenshots", "where screenshots go, from the folder the run starts in"},
    // Which files are read, and the requests: the command line's alone.
    {"--conf", Option::Conf, true, false, nullptr, {}, {}, nullptr, nullptr, HelpSection::Answers,
     "  --conf FILE          read FILE as well, after your own file (may be given\n"
     "                       more than once, each after the one before)\n",
     {}, {}},
    {"--no-config", Option::NoConfig, false, false, nullptr, {}, {}, nullptr, nullptr,
     HelpSection::Answers,
     "  --no-config          read no configuration file\n", {}, {}},
    {"--print-config", Option::PrintConfig, false, false, nullptr, {}, {}, nullptr, nullptr,
     HelpSection::Answers,
     "  --print-config       show the options in force, each with where it came\n"
     "                       from (default, FILE:LINE or command line), and exit:\n"
     "                       a configuration file that, kept as yours, sets the\n"
     "                       same (the defaults commented out), after the files\n"
     "                       looked for and whether each was there\n",
     {}, {}},
    {"--write-config", Option::WriteConfig, false, false, nullptr, {}, {}, nullptr, nullptr,
     HelpSection::Answers,
     "  --write-config       write your configuration file with every option\n"
     "                       commented out, its default and what it does, and\n"
     "                       exit (an existing file is left as it is: exit code 2)\n",
     {}, {}},
    {"--help", Option::Help, false, false, nullptr, {}, {}, nullptr, nullptr, HelpSection::Answers,
     "  -h, --help           show this text and exit\n", {}, {}},
    {"-h", Option::Help, false, false, nullptr, {}, {}, nullptr, nullptr, HelpSection::Answers,
     {}, {}, {}},
    {"--version", Option::Version, false, false, nullptr, {}, {}, nullptr, nullptr,
     HelpSection::Answers,
     "  --version            show the program name and version and exit\n", {}, {}},
});
  return table;
}
// clang-format on

}  // namespace

bool IsConfigurationName(std::string name) {
  // Upper and lower case are treated alike, so "VKSTRT.INI", as a DOS program may have written it,
  // is recognised too.
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "vkstrt.ini";
}

ParsedOptions ParseHostOptions(const std::vector<std::string>& args, const HostEnvironment& env) {
  return Parser(env).Parse(args);
}

AddOnConfigCheck CheckAddOnConfig(const fs::path& file) {
  // Only the current folder is set. No user file is known, so a refused name points to --help, and
  // no home folder, so a ~ in a path is a mistake. The environment is a local of this function
  // because the parser keeps a reference to it.
  HostEnvironment env;
  env.current_folder = file.parent_path();
  return Parser(env).CheckAddOnFile(file);
}

std::optional<fs::path> StartFolder(const HostOptions& options) {
  const vpc::MachineConfig& machine = options.machine;
  // Asks the machine's own drive rules for the host folder of the DOS start path, so the result
  // agrees with what the launcher will see.
  return vpc::Dos(machine.drives, machine.start).HostPath(machine.start);
}

std::string ConfigReport(const std::vector<InForce>& in_force,
                         const std::vector<ConfigFileLooked>& files) {
  constexpr size_t kOriginColumn = 40;
  std::string report;
  for (const ConfigFileLooked& file : files)
    report += (file.read ? "# read: " : "# not there: ") + file.path + "\n";
  for (const InForce& option : in_force) {
    // A default is shown commented out: read back, it stays the default
    // (which may depend on the host, as the video's does).
    const std::string value =
        option.name == "dos-runner" ? option.value : QuotedConfigValue(option.value);
    std::string line =
        (option.is_default ? "# " : "") + option.name + " =" + (value.empty() ? "" : " " + value);
    // Lines the origins up at column 40: a line of 25 characters gets 15 blanks, and one of 40 or
    // more gets a single blank. The origin follows a #, so it is a comment when the report is read
    // as a file.
    line.append(line.size() < kOriginColumn ? kOriginColumn - line.size() : 1, ' ');
    report += line + "# " + option.origin + "\n";
  }
  return report;
}

vpc::ClockKind ClockFor(const HostOptions& options, VideoKind video) {
  // A clock given by a setting wins. The video is a parameter of its own, so the caller can ask
  // for the kind the run really uses, which may differ from the one in the options.
  if (options.clock) return *options.clock;
  return video == VideoKind::Headless ? vpc::ClockKind::Virtual : vpc::ClockKind::Real;
}

std::vector<std::string_view> FolderSettableNames() {
  std::vector<std::string_view> names;
  for (const OptionInfo& info : Options()) {
    // Both tests are needed: the flag alone says nothing of whether the option has a name that a
    // file can hold.
    if (!ConfigName(info).empty() && info.folder_may_set) names.push_back(ConfigName(info));
  }
  return names;
}

std::vector<OptionHelp> OptionHelps() {
  std::vector<OptionHelp> helps;
  for (const OptionInfo& info : Options()) {
    // "-h" has no text of its own, because the lines of "--help" cover both, and is passed over.
    if (!info.help.empty()) helps.push_back({info.section, info.help});
  }
  return helps;
}

std::vector<OptionExample> OptionExamples() {
  std::vector<OptionExample> examples;
  for (const OptionInfo& info : Options()) {
    // Rows without an example are those that cannot stand in a configuration file, so the template
    // offers none of them. The views point into the static table and stay valid.
    if (!info.example.empty()) examples.push_back({info.example, info.example_what});
  }
  return examples;
}

std::vector<std::string_view> OptionNames() {
  std::vector<std::string_view> names;
  for (const OptionInfo& info : Options())
    names.push_back(info.name);
  return names;
}

}  // namespace app
