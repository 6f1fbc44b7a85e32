// SPDX-License-Identifier: GPL-2.0-or-later
#include "checker.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "app/near_name.h"
#include "base/vk_logs.h"
#include "config_check.h"
#include "dos/dos_file.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "encoding.h"
#include "font/font_observer.h"
#include "font/sfontvga.h"
#include "menu/korvn.h"
#include "pictures.h"
#include "platform/board/cp866.h"
#include "platform/host/scratch_folder.h"
#include "platform/machine/machine.h"
#include "platform/machine/stop.h"
#include "script/script.h"
#include "script/script_observer.h"
#include "source_text.h"

namespace vkcheck {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kConfigName = "vkstrt.ini";
// The launcher's log goes to a scratch drive, so that the folder checked is
// never written to.
constexpr char kScratchDrive = 'Z';
constexpr std::string_view kScratchLog = "Z:\\VKCHECK.LOG";

// The two fonts, in the order the launcher reads them: the system font draws
// the version line and the scripts' messages, the menu font the captions
// and labels.
enum FontIndex : size_t { SystemFont, MenuFont };
constexpr std::array<std::string_view, 2> kFontFiles = {"sysfont.txt", "vrkfont.txt"};
constexpr std::array<std::string_view, 2> kIntroPictures = {"korvn\\logo1.bmp", "korvn\\logo2.bmp"};
constexpr size_t kGlyphSlots = 256;
// The font takes a code's low 16 bits as the slot it tests.
constexpr uint32_t kCodeMask = 0xFFFF;
constexpr uint8_t kSpace = 32;  // drawn without a glyph
constexpr uint8_t kFirstPrintable = 33;
constexpr uint8_t kDelete = 127;

using Glyphs = std::bitset<kGlyphSlots>;

// The scratch folder of one check; a check cannot go on without it.
std::unique_ptr<vpc::host::ScratchFolder> MakeScratchFolder() {
  std::unique_ptr<vpc::host::ScratchFolder> scratch = vpc::host::ScratchFolder::Make("vkcheck-");
  if (!scratch) {
    throw std::runtime_error("cannot make a scratch folder in " +
                             fs::temp_directory_path().string());
  }
  return scratch;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The whole of a text file as the launcher's text reads see it; empty when
// it cannot be opened.
SourceText TextOf(std::string_view path) {
  TextFile file;
  std::string bytes;
  if (file.Open(path) != 0) return SourceText(bytes);
  while (!file.Exhausted())
    bytes.push_back(static_cast<char>(file.ReadByte()));
  file.Close();
  return SourceText(std::move(bytes));
}

bool Opens(std::string_view path) {
  TextFile probe;
  return probe.Open(path) == 0;
}

std::string StopText(const RunErrorStop& stop) {
  return "the launcher stops here with \"" + InOutErrorText(stop.error) +
         "\" (exit code 217); the check goes on at the next line";
}

// A character as a finding names it: "~" (126).
std::string CharacterName(uint8_t c) {
  std::string name = c >= kFirstPrintable && c != kDelete
                         ? Quoted(std::string(1, static_cast<char>(c))) + " "
                         : "";
  return name + "(" + std::to_string(c) + ")";
}

// Sets an observer for as long as it lives.
template <typename Observer>
class Watching {
 public:
  Watching(void (*set)(Observer*), Observer& observer) : set_(set) { set_(&observer); }
  ~Watching() { set_(nullptr); }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

 private:
  void (*set_)(Observer*);
};

// Where a finding is: a file (a DOS path as the launcher names it) and, unless
// it is about the file as a whole, a place in it.
struct Place {
  std::string file;
  std::optional<TextPlace> at;
};

// A text the launcher draws, as it draws it (a caption cut to 23 bytes).
struct DrawnText {
  std::string what;  // "caption", "label", "message", "the version line"
  std::string text;
  std::string file;
  std::optional<size_t> offset;  // of its first byte in `file`
};

class Checker : public ConfigObserver {
 public:
  Checker(std::vector<Finding>& findings, vpc::Machine& machine, const fs::path& folder)
      : findings_(findings), machine_(machine), folder_(folder.lexically_normal()) {}

  void Run() {
    if (!Opens(kConfigName)) {
      Add({std::string(kConfigName), std::nullopt}, Severity::Error,
          "cannot be opened: the launcher shows \"Error while Reading ini file\" and ends with "
          "exit code 1");
      return;
    }
    ReadTheConfiguration();
    ChooseVersionTexts();
    CheckFonts();
    for (const DrawnText& text : menu_texts_)
      CheckGlyphs(text, MenuFont);
    CheckGlyphs({"the version line", version_text + release_date_text,
                 FontPath(kFontFiles[SystemFont]), std::nullopt},
                SystemFont);
    CheckPicture(settings.dir + "\\mmenu.bmp", std::nullopt, "the menu background");
    for (const std::string_view intro : kIntroPictures) {
      // Intro pictures are optional: a missing one is simply not shown.
      if (PictureOpens(intro)) CheckPicture(std::string(intro), std::nullopt, "intro picture");
    }
    CheckScripts();
  }

  // The host names of the files in the order the launcher reads them.
  const std::vector<std::string>& met() const { return met_; }
  // The findings past kMaxFindingsPerFile, by file as reported.
  const std::map<std::string, size_t>& hidden() const { return hidden_; }

  // ConfigObserver
  void Opened(const TextFile& file) override { config_file_ = &file; }
  void Setting(const ConfigRead& keyword, const std::vector<ConfigRead>& values,
               bool stored) override {
    if (replaced_by_value_ && replaced_by_value_->end_offset == keyword.end_offset) {
      Config(
          keyword, Severity::Warning,
          "the value of " + replaced_by_value_keyword_ + " is read as the keyword " + keyword.text);
    }
    replaced_by_value_.reset();
    if (keyword.text == "videomode" || keyword.text == "language") {
      const ConfigRead& value = values.at(0);
      if (value.text == "end") {
        Config(value, Severity::Warning,
               "the value of " + keyword.text + " is \"end\": the reading of vkstrt.ini ends here");
      }
      replaced_by_value_ = value;
      replaced_by_value_keyword_ = keyword.text;
    }
    if (keyword.text == "language" && values.at(0).text != "russian") {
      std::string lowered = values[0].text;
      ALowCase(lowered);
      if (lowered == "russian") {
        Config(values[0], Severity::Warning,
               "language " + values[0].text +
                   " chooses English: only \"russian\" in small letters chooses Russian");
      }
    }
    if (keyword.text == "label" || keyword.text == "menu") Entry(keyword, values, stored);
  }
  void Skipped(const ConfigRead& word) override {
    // An empty word (a blank line, a blank at a line's end) does no harm here.
    if (word.text.empty()) return;
    Config(word, Severity::Warning, Quoted(word.text) + " is no keyword: the reader skips it");
  }
  void Stopped(const RunErrorStop& stop, uint32_t end_offset) override {
    Add(NumberPlace(config_, kConfigName, end_offset), Severity::Error,
        NumberText(config_, end_offset, "number") + StopText(stop));
    ScriptOfStoppedLine(end_offset);
  }

 private:
  // The launcher reads no further than a bad number, but the script that
  // the menu line names is the author's all the same: the last word of the
  // line, when the line is a menu entry's.
  void ScriptOfStoppedLine(uint32_t end_offset) {
    const std::string& text = config_.bytes();
    const size_t at = std::min<size_t>(end_offset, text.size());
    const size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    std::vector<std::pair<size_t, std::string>> words;
    for (size_t i = begin; i < end;) {
      if (text[i] == ' ' || text[i] == '\t') {
        ++i;
        continue;
      }
      const size_t start = i;
      if (text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        i = close == std::string::npos || close >= end ? end : close + 1;
      } else {
        while (i < end && text[i] != ' ' && text[i] != '\t')
          ++i;
      }
      words.emplace_back(start, text.substr(start, i - start));
    }
    if (words.size() < 6 || words.front().second != "menu") return;
    const auto& [offset, script] = words.back();
    if (script.front() == '"' || script == "quit") return;
    scripts_.push_back({script, {std::string(kConfigName), config_.At(offset)}});
  }

  struct MenuScript {
    std::string name;
    Place at;
  };

  // The host name of a DOS path, relative to the folder checked, with "/"
  // between names (CP866, as the DOS side spells host names); the path as
  // written when it lies outside the folder.
  std::string Name(std::string_view dos_path) {
    const auto known = names_.find(std::string(dos_path));
    if (known != names_.end()) return known->second;
    std::string written(dos_path);
    std::replace(written.begin(), written.end(), '\\', '/');
    std::string name = written;
    if (const std::optional<fs::path> host = machine_.dos().HostPath(dos_path)) {
      const fs::path relative = host->lexically_normal().lexically_relative(folder_);
      if (!relative.empty() && *relative.begin() != "..") {
        name = vpc::Utf8ToCp866(relative.generic_string()).value_or(written);
      }
    }
    return names_.emplace(std::string(dos_path), name).first->second;
  }

  void Add(const Place& place, Severity severity, const std::string& message) {
    Finding finding;
    finding.file = vpc::Cp866ToUtf8(Name(place.file));
    Met(place.file);
    if (place.at) {
      finding.line = place.at->line;
      finding.column = place.at->column;
    }
    // A file of nothing but mistakes gives a report of a bounded size.
    if (++shown_[finding.file] > kMaxFindingsPerFile) {
      ++hidden_[finding.file];
      return;
    }
    finding.severity = severity;
    finding.message = vpc::Cp866ToUtf8(message);
    findings_.push_back(std::move(finding));
  }
  void Config(const ConfigRead& read, Severity severity, const std::string& message) {
    Add({std::string(kConfigName), config_.At(config_.WordStart(read.text, read.end_offset))},
        severity, message);
  }

  static Place NumberPlace(const SourceText& text, std::string_view file, uint32_t end_offset) {
    size_t start = 0;
    text.NumberBefore(end_offset, start);
    return {std::string(file), text.At(start)};
  }
  // "not a valid number: "1O": "
  static std::string NumberText(const SourceText& text, uint32_t end_offset,
                                std::string_view what) {
    size_t start = 0;
    const std::string_view number = text.NumberBefore(end_offset, start);
    return "not a valid " + std::string(what) + ": " +
           (number.empty() ? std::string("none before the end of the file") : Quoted(number)) +
           ": ";
  }

  void Entry(const ConfigRead& keyword, const std::vector<ConfigRead>& values, bool stored) {
    const bool menu = keyword.text == "menu";
    const ConfigRead& text = values.at(3);
    if (!stored) {
      Config(keyword, Severity::Warning,
             std::string("more than 255 ") + (menu ? "menu entries" : "labels") +
                 ": this one is dropped");
      return;
    }
    const std::string what = menu ? "caption" : "label";
    if (text.text.size() > kMaxCaption) {
      Config(text, Severity::Warning,
             what + " " + Quoted(text.text) +
                 " is cut to its first 23 bytes: " + Quoted(text.text.substr(0, kMaxCaption)));
    }
    menu_texts_.push_back({what, text.text.substr(0, std::min(text.text.size(), kMaxCaption)),
                           std::string(kConfigName),
                           config_.WordStart(text.text, text.end_offset)});
    if (menu) {
      const ConfigRead& script = values.at(4);
      scripts_.push_back({script.text,
                          {std::string(kConfigName),
                           config_.At(config_.WordStart(script.text, script.end_offset))}});
    }
  }

  void Met(std::string_view file) {
    std::string name = vpc::Cp866ToUtf8(Name(file));
    if (std::find(met_.begin(), met_.end(), name) == met_.end()) met_.push_back(std::move(name));
  }

  uint32_t ConfigOffset() const { return config_file_ != nullptr ? config_file_->Consumed() : 0; }

  void ReadTheConfiguration() {
    config_ = TextOf(kConfigName);
    Met(kConfigName);
    CheckEncoding(config_, kConfigName);
    // The log is opened here, on the scratch drive; the keyword "logs" then
    // finds it open and leaves the folder alone.
    InitLogs(kScratchLog);
    logs = true;
    const Watching<ConfigObserver> watching(SetConfigObserver, *this);
    try {
      ReadConfiguration();
    } catch (const vpc::ProgramExit& exit) {
      Add({std::string(kConfigName), config_.At(ConfigOffset())}, Severity::Error,
          "the launcher ends here with exit code " + std::to_string(exit.code));
    }
  }

  // UTF-8 in a file that the launcher reads as CP866.
  void CheckEncoding(const SourceText& text, std::string_view file) {
    const std::optional<Utf8Text> utf8 = FindUtf8Text(text.bytes());
    if (!utf8) return;
    const std::optional<std::string> meant = vpc::Utf8ToCp866(utf8->word);
    Add({std::string(file), text.At(utf8->offset)}, Severity::Warning,
        "the file is written in UTF-8, which the launcher reads as CP866: " +
            (meant ? Quoted(*meant) + " is drawn as " : std::string()) + Quoted(utf8->word) +
            "; convert it with: vkconv --to-cp866 " + Name(file));
  }

  // The characters of a drawn text that its font has no glyph for, which
  // the launcher draws as nothing.
  void CheckGlyphs(const DrawnText& drawn, FontIndex font) {
    // A UTF-8 text is the encoding's finding (CheckEncoding), not its glyphs'.
    if (!glyphs_[font] || FindUtf8Text(drawn.text)) return;
    std::string missing;
    std::optional<size_t> first;
    std::set<uint8_t> named;
    for (size_t i = 0; i < drawn.text.size(); ++i) {
      const auto c = static_cast<uint8_t>(drawn.text[i]);
      if (c == kSpace || glyphs_[font]->test(c)) continue;
      if (!first) first = i;
      if (named.insert(c).second) missing += (missing.empty() ? "" : ", ") + CharacterName(c);
    }
    if (!first) return;
    std::optional<TextPlace> at;
    if (drawn.offset) at = Source(drawn.file).At(*drawn.offset + *first);
    Add({drawn.file, at}, Severity::Warning,
        drawn.what + " " + Quoted(drawn.text) + ": " + Name(FontPath(kFontFiles[font])) +
            " has no glyph for " + missing + ": the launcher draws nothing there");
  }

  const SourceText& Source(const std::string& file) const {
    if (file == kConfigName) return config_;
    return script_texts_.at(file);
  }

  // Reports a picture's problem once, at the first place that names it.
  void CheckPicture(const std::string& path, const std::optional<Place>& at,
                    std::string_view what) {
    if (!checked_.insert(path).second) return;
    if (const auto problem = BmpProblem(path)) {
      if (at) {
        Add(*at, problem->severity, std::string(what) + " " + Name(path) + ": " + problem->text);
      } else {
        Add({path, std::nullopt}, problem->severity, std::string(what) + ": " + problem->text);
      }
    }
  }
  void CheckTga(const std::string& path, const Place& at, const std::string& what) {
    if (!checked_.insert(path).second) return;
    if (const auto problem = TgaProblem(path)) {
      Add(at, problem->severity, what + " " + Name(path) + ": " + problem->text);
    }
  }

  static std::string FontPath(std::string_view name) {
    return settings.dir + "\\font\\" + std::string(name);
  }

  // Follows each font description through the font's own reading.
  void CheckFonts() {
    const std::string folder = settings.dir + "\\font";
    for (size_t font = 0; font < kFontFiles.size(); ++font) {
      const std::string_view name = kFontFiles[font];
      const std::string path = FontPath(name);
      if (!Opens(path)) {
        Add({path, std::nullopt}, Severity::Error,
            "cannot be opened: the launcher shows \"Error while loading font\" and ends");
        continue;
      }
      Met(path);
      FontFollower follower(*this, folder, path);
      CheckEncoding(follower.text(), path);
      {
        const Watching<FontObserver> watching(SetFontObserver, follower);
        std::make_unique<TvgaGraphFont2>()->Create(folder, name, 0);
      }
      glyphs_[font] = follower.glyphs();
    }
  }

  void CheckScripts() {
    std::set<std::string> followed;
    for (const MenuScript& entry : scripts_) {
      if (entry.name == "quit") continue;
      const std::string path = settings.dir + "\\script\\" + entry.name;
      if (!Opens(path)) {
        Add(entry.at, Severity::Warning,
            "script " + Name(path) + " cannot be opened: choosing the entry does nothing");
        continue;
      }
      if (followed.insert(path).second) FollowScript(path);
    }
  }

  // Follows a script through the interpreter, which runs none of its
  // commands while watched.
  void FollowScript(const std::string& path) {
    Met(path);
    const SourceText& text = script_texts_.emplace(path, TextOf(path)).first->second;
    CheckEncoding(text, path);
    ScriptFollower follower(*this, path, text);
    const Watching<ScriptObserver> watching(SetScriptObserver, follower);
    LaunchScript(path);
  }

  // One font description's entries as the font reads them.
  class FontFollower : public FontObserver {
   public:
    FontFollower(Checker& checker, std::string folder, std::string path)
        : checker_(checker),
          folder_(std::move(folder)),
          path_(std::move(path)),
          text_(TextOf(path_)) {}

    const SourceText& text() const { return text_; }
    const Glyphs& glyphs() const { return glyphs_; }

    void Entry(uint32_t code, const std::string& picture, uint32_t end_offset) override {
      const uint32_t slot = code & kCodeMask;
      // Even the last entry's "end" is a picture to the font: a missing one
      // gives the code a placeholder glyph.
      if (slot < kGlyphSlots) glyphs_.set(slot);
      if (picture == "end") return;
      const Place at{path_, text_.At(text_.WordStart(picture, end_offset))};
      const std::string taken =
          slot == code ? std::string()
                       : " (taken as " + std::to_string(slot) + ": only its low 16 bits count)";
      if (slot >= kGlyphSlots) {
        checker_.Add(at, Severity::Warning,
                     "code " + std::to_string(code) + taken +
                         " has no glyph (0 to 255): the entry is ignored");
        return;
      }
      if (!taken.empty()) {
        checker_.Add(at, Severity::Warning,
                     "code " + std::to_string(code) + taken + ": its picture is the glyph of " +
                         CharacterName(static_cast<uint8_t>(slot)));
      }
      checker_.CheckTga(folder_ + "\\" + picture, at,
                        "glyph picture for code " + std::to_string(slot) + ",");
    }
    void Stopped(const RunErrorStop& stop, uint32_t end_offset) override {
      checker_.Add(NumberPlace(text_, path_, end_offset), Severity::Error,
                   NumberText(text_, end_offset, "character code") + StopText(stop));
    }

   private:
    Checker& checker_;
    std::string folder_;
    std::string path_;
    SourceText text_;
    Glyphs glyphs_;
  };

  // One script's commands as the interpreter reads them.
  class ScriptFollower : public ScriptObserver {
   public:
    ScriptFollower(Checker& checker, std::string path, const SourceText& text)
        : checker_(checker), path_(std::move(path)), text_(text) {}

    void Command(const ScriptCommandInfo& command, const std::vector<std::string>& words,
                 uint32_t end_offset) override {
      const std::string_view last = words.empty() ? command.word : std::string_view(words.back());
      const Place at{path_, text_.At(text_.WordStart(last, end_offset))};
      // Each word as what it names, from the table.
      size_t word = 0;
      for (const ScriptArgument argument : command.arguments) {
        if (!IsWord(argument)) continue;
        const std::string& text = words.at(word++);
        switch (argument) {
          case ScriptArgument::Picture:
            checker_.CheckPicture(settings.dir + "\\" + text, at, "picture");
            break;
          case ScriptArgument::Sprite:
            checker_.CheckTga(settings.dir + "\\sprites\\" + text, at, "sprite");
            break;
          case ScriptArgument::Message:
            checker_.CheckGlyphs({"message", text, path_, text_.WordStart(text, end_offset)},
                                 SystemFont);
            break;
          default:  // files, folders and programs exist only once the scripts before them ran
            break;
        }
      }
      previous_ = &command;
    }
    void NoCommand(const ScriptRead& word, TextFile& rest) override {
      if (word.text != "end") EndedEarly(word, rest);
    }
    void Stopped(const RunErrorStop& stop, uint32_t end_offset) override {
      checker_.Add(NumberPlace(text_, path_, end_offset), Severity::Error,
                   NumberText(text_, end_offset, "number") + StopText(stop));
    }

   private:
    // A word that is no command ends the run; an empty one matters only when
    // commands follow it.
    void EndedEarly(const ScriptRead& word, TextFile& rest) {
      const Place at{path_, text_.At(text_.WordStart(word.text, word.end_offset))};
      if (word.text.empty()) {
        for (;;) {
          const std::string next = ReadWord(rest);
          if (next == "end") return;
          if (!next.empty()) break;
        }
        checker_.Add(
            at, Severity::Warning,
            "an empty word (a blank line, or a blank at the end of a line) ends the script here: "
            "the commands after it are not run");
        return;
      }
      std::string message = Quoted(word.text) + " is no command: the script ends here";
      std::vector<std::string_view> commands;
      for (const ScriptCommandInfo& command : ScriptCommandTable())
        commands.push_back(command.word);
      if (const std::optional<std::string_view> meant = app::NearestName(word.text, commands))
        message += " (did you mean " + Quoted(std::string(*meant)) + "?)";
      if (previous_ != nullptr && !previous_->arguments.empty() &&
          IsWord(previous_->arguments.back())) {
        message += " (a text or name with blanks belongs in double quotes)";
      }
      checker_.Add(at, Severity::Warning, message);
    }

    Checker& checker_;
    std::string path_;
    const SourceText& text_;
    const ScriptCommandInfo* previous_ = nullptr;
  };

  std::vector<Finding>& findings_;
  vpc::Machine& machine_;
  fs::path folder_;
  const TextFile* config_file_ = nullptr;
  SourceText config_{std::string()};
  std::optional<ConfigRead> replaced_by_value_;
  std::string replaced_by_value_keyword_;
  std::vector<MenuScript> scripts_;
  std::vector<DrawnText> menu_texts_;
  std::array<std::optional<Glyphs>, 2> glyphs_;
  std::map<std::string, SourceText> script_texts_;
  std::set<std::string> checked_;
  std::vector<std::string> met_;
  std::map<std::string, std::string> names_;  // DOS path: host name
  std::map<std::string, size_t> shown_;
  std::map<std::string, size_t> hidden_;
};

// After the last finding shown of each file that had more, one that says
// how many more.
void SayHidden(std::vector<Finding>& findings, const std::map<std::string, size_t>& hidden) {
  std::vector<Finding> said;
  said.reserve(findings.size() + hidden.size());
  for (size_t i = 0; i < findings.size(); ++i) {
    said.push_back(std::move(findings[i]));
    const std::string& file = said.back().file;
    const auto more = hidden.find(file);
    if (more != hidden.end() && (i + 1 == findings.size() || findings[i + 1].file != file)) {
      said.push_back({file, 0, 0, Severity::Warning,
                      std::to_string(more->second) + " more findings in this file, not shown (" +
                          "the first " + std::to_string(kMaxFindingsPerFile) + " are)"});
    }
  }
  findings = std::move(said);
}

// File by file in the order the launcher reads them, each file by line and
// column.
void Order(std::vector<Finding>& findings, const std::vector<std::string>& met) {
  std::map<std::string, size_t> first;
  for (const std::string& file : met)
    first.emplace(file, first.size());
  std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
    const size_t fa = first.at(a.file);
    const size_t fb = first.at(b.file);
    if (fa != fb) return fa < fb;
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
}

}  // namespace

std::vector<Finding> CheckFolder(const CheckOptions& options) {
  const std::unique_ptr<vpc::host::ScratchFolder> scratch = MakeScratchFolder();
  vpc::MachineConfig config;
  config.drives['C'] = options.folder;
  config.drives[kScratchDrive] = scratch->path();
  config.start = options.start;
  vpc::Machine machine(config);
  // The launcher's debug echoes go nowhere: nobody is to see them.
  vpc::Machine::SetCurrent(&machine);

  std::vector<Finding> findings;
  std::vector<std::string> met;
  std::map<std::string, size_t> hidden;
  {
    Checker checker(findings, machine, options.folder);
    checker.Run();
    met = checker.met();
    hidden = checker.hidden();
  }
  ResetKorvn();
  ResetLogs();
  vpc::Machine::SetCurrent(nullptr);
  Order(findings, met);
  SayHidden(findings, hidden);
  // vkstrt reads the add-on's own vkstrt.conf before the launcher starts.
  const std::vector<Finding> host = CheckAddOnConfigFile(options.folder, options.start);
  findings.insert(findings.begin(), host.begin(), host.end());
  return findings;
}

}  // namespace vkcheck
