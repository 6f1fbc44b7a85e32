#include "checker.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/korvn.h"
#include "core/vk_logs.h"
#include "dos/dos_file.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "font/font_observer.h"
#include "font/sfontvga.h"
#include "platform/cp866.h"
#include "platform/host/scratch_folder.h"
#include "platform/machine.h"
#include "platform/stop.h"
#include "script/script.h"
#include "script/script_observer.h"

namespace vkcheck {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kConfigName = "vkstrt.ini";
// The launcher's log goes to a scratch drive, so that the folder checked is
// never written to.
constexpr char kScratchDrive = 'Z';
constexpr std::string_view kScratchLog = "Z:\\VKCHECK.LOG";

constexpr std::array<std::string_view, 2> kFontFiles = {"sysfont.txt", "vrkfont.txt"};
constexpr std::array<std::string_view, 2> kIntroPictures = {"korvn\\logo1.bmp", "korvn\\logo2.bmp"};
constexpr size_t kGlyphSlots = 256;

// The one picture layout the readers take: a 320x200 8-bit BMP with a
// 40-byte information header and a full colour table.
constexpr uint32_t kBmpPixelsAt = 1078;
constexpr uint32_t kBmpBytes = kBmpPixelsAt + 320 * 200;
constexpr uint32_t kBmpHeaderBytes = 54;
constexpr uint32_t kTgaHeaderBytes = 18;
constexpr uint8_t kTgaColourMapped = 1;
constexpr uint8_t kTgaGrey = 3;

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
std::string TextBytes(std::string_view path) {
  TextFile file;
  std::string bytes;
  if (file.Open(path) != 0) return bytes;
  while (!file.Exhausted())
    bytes.push_back(static_cast<char>(file.ReadByte()));
  file.Close();
  return bytes;
}

// The line of the last byte a read consumed.
uint32_t LineOf(const std::string& bytes, uint32_t end_offset) {
  const size_t last = end_offset == 0 ? 0 : std::min<size_t>(end_offset - 1, bytes.size());
  return static_cast<uint32_t>(1 + std::count(bytes.begin(), bytes.begin() + last, '\n'));
}

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | d[at + size_t(i)];
  return v;
}

// The first bytes of a binary file, opened as the launcher opens pictures
// (read and write access); nullopt when it cannot be opened.
std::optional<std::vector<uint8_t>> FileStart(std::string_view path, uint32_t count,
                                              uint32_t& size) {
  BinaryFile file;
  if (file.Reset(path) != 0) return std::nullopt;
  size = file.FileSize();
  std::vector<uint8_t> bytes(std::min(count, size));
  uint32_t got = 0;
  file.BlockRead(bytes.data(), static_cast<uint32_t>(bytes.size()), got);
  bytes.resize(got);
  file.Close();
  return bytes;
}

const char* const kCannotOpen =
    "cannot be opened (missing, or read-only: pictures are opened for "
    "writing too)";

// What is wrong with a full-screen picture, or nothing.
std::optional<std::string> BmpProblem(std::string_view path) {
  uint32_t size = 0;
  const auto header = FileStart(path, kBmpHeaderBytes, size);
  if (!header) return std::string(kCannotOpen);
  std::vector<std::string> wrong;
  if (size < kBmpBytes) {
    wrong.push_back(std::to_string(size) + " bytes long, not " + std::to_string(kBmpBytes));
  }
  if (header->size() == kBmpHeaderBytes) {
    const auto width = static_cast<int32_t>(Le(*header, 18, 4));
    const auto height = static_cast<int32_t>(Le(*header, 22, 4));
    if ((*header)[0] != 'B' || (*header)[1] != 'M') wrong.push_back("no BMP signature");
    if (width != 320 || height != 200) {
      wrong.push_back(std::to_string(width) + "x" + std::to_string(height) + " pixels" +
                      (height == -200 ? " (stored top-down: shown upside down)" : ""));
    }
    if (const uint32_t bits = Le(*header, 28, 2); bits != 8) {
      wrong.push_back(std::to_string(bits) + " bits a pixel");
    }
    if (Le(*header, 30, 4) != 0) wrong.push_back("compressed");
    if (const uint32_t at = Le(*header, 10, 4); at != kBmpPixelsAt) {
      wrong.push_back("pixel data at " + std::to_string(at));
    }
  }
  if (wrong.empty()) return std::nullopt;
  std::string text = "not a 320x200 8-bit BMP with its pixels at 1078, as the launcher reads it:";
  for (size_t i = 0; i < wrong.size(); ++i)
    text += (i == 0 ? " " : ", ") + wrong[i];
  return text;
}

// What is wrong with a glyph picture or a sprite, or nothing.
std::optional<std::string> TgaProblem(std::string_view path) {
  uint32_t size = 0;
  const auto header = FileStart(path, kTgaHeaderBytes, size);
  if (!header) return std::string(kCannotOpen);
  if (header->size() < kTgaHeaderBytes) {
    return "shorter than a TGA header: the launcher stops with \"Read past end of file\"";
  }
  const uint8_t type = (*header)[2];
  const uint32_t bits = (*header)[16];
  if ((type != kTgaColourMapped && type != kTgaGrey) || bits != 8) {
    return "not an uncompressed 8-bit TGA (image type " + std::to_string(type) + ", " +
           std::to_string(bits) + " bits a pixel): its bytes are taken as pixels as they are";
  }
  const uint64_t entry_bytes = (uint64_t{(*header)[7]} + 7) / 8;
  const uint64_t needed = kTgaHeaderBytes + uint64_t{(*header)[0]} +
                          Le(*header, 5, 2) * entry_bytes +
                          uint64_t{Le(*header, 12, 2)} * Le(*header, 14, 2);
  if (size < needed) {
    return "cut short (" + std::to_string(size) + " bytes, " + std::to_string(needed) +
           " needed): the launcher stops with \"Read past end of file\"";
  }
  return std::nullopt;
}

std::string StopText(const RunErrorStop& stop) {
  return "the launcher stops here with \"" + InOutErrorText(stop.error) + "\" (exit code 217)";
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

class Checker : public ConfigObserver {
 public:
  explicit Checker(std::vector<Finding>& findings) : findings_(findings) {}

  void Run() {
    if (TextFile probe; probe.Open(kConfigName) != 0) {
      Add(std::string(kConfigName), 0,
          "cannot be opened: the launcher shows \"Error while Reading ini file\" and ends with "
          "exit code 1");
      return;
    }
    ReadTheConfiguration();
    CheckFonts();
    CheckPicture(settings.dir + "\\mmenu.bmp", std::nullopt, "the menu background");
    for (const std::string_view intro : kIntroPictures)
      CheckIntroPicture(intro);
    CheckScripts();
  }

  // ConfigObserver
  void Opened(const TextFile& file) override { config_file_ = &file; }
  void Setting(const ConfigRead& keyword, const std::vector<ConfigRead>& values,
               bool stored) override {
    if (replaced_by_value_ && replaced_by_value_->end_offset == keyword.end_offset) {
      Config(keyword.end_offset, "the value of " + replaced_by_value_keyword_ + " is read as the " +
                                     "keyword " + keyword.text);
    }
    replaced_by_value_.reset();
    if (keyword.text == "videomode" || keyword.text == "language") {
      const ConfigRead& value = values.at(0);
      if (value.text == "end") {
        Config(value.end_offset, "the value of " + keyword.text +
                                     " is \"end\": the reading "
                                     "of vkstrt.ini ends here");
      }
      replaced_by_value_ = value;
      replaced_by_value_keyword_ = keyword.text;
    }
    if (keyword.text == "language" && values.at(0).text != "russian") {
      std::string lowered = values[0].text;
      ALowCase(lowered);
      if (lowered == "russian") {
        Config(values[0].end_offset, "language " + values[0].text +
                                         " chooses English: only \"russian\" in small letters "
                                         "chooses Russian");
      }
    }
    if (keyword.text == "label" || keyword.text == "menu") Entry(keyword, values, stored);
  }
  void Skipped(const ConfigRead& word) override {
    // An empty word (a blank line, a blank at a line's end) does no harm here.
    if (word.text.empty()) return;
    Config(word.end_offset, Quoted(word.text) + " is no keyword: the reader skips it");
  }

 private:
  struct MenuScript {
    std::string name;
    uint32_t line;
  };

  void Add(std::string file, uint32_t line, std::string message) {
    findings_.push_back({std::move(file), line, std::move(message)});
  }
  void Config(uint32_t end_offset, std::string message) {
    Add(std::string(kConfigName), LineOf(config_bytes_, end_offset), std::move(message));
  }

  void Entry(const ConfigRead& keyword, const std::vector<ConfigRead>& values, bool stored) {
    const bool menu = keyword.text == "menu";
    const ConfigRead& text = values.at(3);
    if (!stored) {
      Config(keyword.end_offset, std::string("more than 255 ") +
                                     (menu ? "menu entries" : "labels") + ": this one is dropped");
      return;
    }
    if (text.text.size() > kMaxCaption) {
      Config(text.end_offset,
             std::string(menu ? "caption " : "label ") + Quoted(text.text) +
                 " is cut to its first 23 bytes: " + Quoted(text.text.substr(0, kMaxCaption)));
    }
    if (menu) {
      const ConfigRead& script = values.at(4);
      scripts_.push_back({script.text, LineOf(config_bytes_, script.end_offset)});
    }
  }

  uint32_t ConfigOffset() const { return config_file_ != nullptr ? config_file_->Consumed() : 0; }

  void ReadTheConfiguration() {
    config_bytes_ = TextBytes(kConfigName);
    // The log is opened here, on the scratch drive; the keyword "logs" then
    // finds it open and leaves the folder alone.
    InitLogs(kScratchLog);
    logs = true;
    SetConfigObserver(this);
    try {
      ReadConfiguration();
    } catch (const RunErrorStop& stop) {
      // Where the launcher would stop; what was read so far is checked on.
      Config(ConfigOffset(), "not a valid number: " + StopText(stop));
    } catch (const vpc::ProgramExit& exit) {
      Config(ConfigOffset(), "the launcher ends here with exit code " + std::to_string(exit.code));
    }
    SetConfigObserver(nullptr);
  }

  // `at`: the file and line that name the picture, if any.
  struct Place {
    std::string file;
    uint32_t line;
  };

  // Reports a picture's problem once, at the first place that names it.
  void CheckPicture(const std::string& path, const std::optional<Place>& at,
                    std::string_view what) {
    if (!checked_.insert(path).second) return;
    if (const auto problem = BmpProblem(path)) {
      if (at) {
        Add(at->file, at->line, std::string(what) + " " + path + ": " + *problem);
      } else {
        Add(path, 0, std::string(what) + ": " + *problem);
      }
    }
  }
  void CheckIntroPicture(std::string_view path) {
    uint32_t size = 0;
    // Intro pictures are optional: a missing one is simply not shown.
    if (!FileStart(path, 0, size)) return;
    CheckPicture(std::string(path), std::nullopt, "intro picture");
  }
  void CheckTga(const std::string& path, const Place& at, const std::string& what) {
    if (!checked_.insert(path).second) return;
    if (const auto problem = TgaProblem(path)) {
      Add(at.file, at.line, what + " " + path + ": " + *problem);
    }
  }

  // Follows a font description through the font's own reading.
  void CheckFonts() {
    const std::string folder = settings.dir + "\\font";
    for (const std::string_view name : kFontFiles) {
      const std::string path = folder + "\\" + std::string(name);
      if (TextFile probe; probe.Open(path) != 0) {
        Add(path, 0, "cannot be opened: the launcher shows \"Error while loading font\" and ends");
        continue;
      }
      FontFollower follower(*this, folder, path);
      const Watching<FontObserver> watching(SetFontObserver, follower);
      try {
        std::make_unique<TvgaGraphFont2>()->Create(folder, name, 0);
      } catch (const RunErrorStop& stop) {
        follower.Stopped(stop);
      }
    }
  }

  void CheckScripts() {
    std::set<std::string> followed;
    for (const MenuScript& entry : scripts_) {
      if (entry.name == "quit") continue;
      const std::string path = settings.dir + "\\script\\" + entry.name;
      if (TextFile probe; probe.Open(path) != 0) {
        Add(std::string(kConfigName), entry.line,
            "script " + path + " cannot be opened: choosing the entry does nothing");
        continue;
      }
      if (followed.insert(path).second) FollowScript(path);
    }
  }

  // Follows a script through the interpreter, which runs none of its
  // commands while watched.
  void FollowScript(const std::string& path) {
    ScriptFollower follower(*this, path);
    const Watching<ScriptObserver> watching(SetScriptObserver, follower);
    try {
      LaunchScript(path);
    } catch (const RunErrorStop& stop) {
      follower.Stopped(stop);
    }
  }

  // One font description's entries as the font reads them.
  class FontFollower : public FontObserver {
   public:
    FontFollower(Checker& checker, std::string folder, std::string path)
        : checker_(checker),
          folder_(std::move(folder)),
          path_(std::move(path)),
          bytes_(TextBytes(path_)) {}

    void CodeRead(uint32_t end_offset) override { code_end_ = end_offset; }
    void Entry(uint32_t code, const std::string& picture, uint32_t end_offset) override {
      if (picture == "end") return;
      const uint32_t line = LineOf(bytes_, end_offset);
      if (code >= kGlyphSlots) {
        checker_.Add(
            path_, line,
            "code " + std::to_string(code) + " has no glyph (0 to 255): " + "the entry is ignored");
        return;
      }
      checker_.CheckTga(folder_ + "\\" + picture, {path_, line},
                        "glyph picture for code " + std::to_string(code) + ",");
    }
    void Stopped(const RunErrorStop& stop) {
      checker_.Add(path_, LineOf(bytes_, code_end_),
                   "not a valid character code: " + StopText(stop));
    }

   private:
    Checker& checker_;
    std::string folder_;
    std::string path_;
    std::string bytes_;
    uint32_t code_end_ = 0;
  };

  // One script's commands as the interpreter reads them.
  class ScriptFollower : public ScriptObserver {
   public:
    ScriptFollower(Checker& checker, std::string path)
        : checker_(checker), path_(std::move(path)), bytes_(TextBytes(path_)) {}

    void ArgumentRead(uint32_t end_offset) override { read_end_ = end_offset; }
    void Command(const ScriptCommandInfo& command, const std::vector<std::string>& words,
                 uint32_t end_offset) override {
      const Place at{path_, LineOf(bytes_, end_offset)};
      if (command.word == "logo") {
        checker_.CheckPicture(settings.dir + "\\" + words.at(0), at, "picture");
      } else if (command.word == "sprite") {
        checker_.CheckTga(settings.dir + "\\sprites\\" + words.at(0), at, "sprite");
      }
      previous_ = &command;
    }
    void NoCommand(const ScriptRead& word, TextFile& rest) override {
      if (word.text != "end") EndedEarly(word, rest);
    }
    void Stopped(const RunErrorStop& stop) {
      checker_.Add(path_, LineOf(bytes_, read_end_), "not a valid number: " + StopText(stop));
    }

   private:
    // A word that is no command ends the run; an empty one matters only when
    // commands follow it.
    void EndedEarly(const ScriptRead& word, TextFile& rest) {
      const uint32_t line = LineOf(bytes_, word.end_offset);
      if (word.text.empty()) {
        for (;;) {
          const std::string next = ReadWord(rest);
          if (next == "end") return;
          if (!next.empty()) break;
        }
        checker_.Add(
            path_, line,
            "an empty word (a blank line, or a blank at the end of a line) ends the script here: "
            "the commands after it are not run");
        return;
      }
      std::string message = Quoted(word.text) + " is no command: the script ends here";
      if (previous_ != nullptr && !previous_->arguments.empty() &&
          previous_->arguments.back() == ScriptArgument::Word) {
        message += " (a text or name with blanks belongs in double quotes)";
      }
      checker_.Add(path_, line, message);
    }

    Checker& checker_;
    std::string path_;
    std::string bytes_;
    uint32_t read_end_ = 0;
    const ScriptCommandInfo* previous_ = nullptr;
  };

  std::vector<Finding>& findings_;
  const TextFile* config_file_ = nullptr;
  std::string config_bytes_;
  std::optional<ConfigRead> replaced_by_value_;
  std::string replaced_by_value_keyword_;
  std::vector<MenuScript> scripts_;
  std::set<std::string> checked_;
};

// File by file in the order they were first met, each file by line.
void Order(std::vector<Finding>& findings) {
  std::map<std::string, size_t> first;
  for (const Finding& f : findings)
    first.emplace(f.file, first.size());
  std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
    const size_t fa = first.at(a.file);
    const size_t fb = first.at(b.file);
    return fa != fb ? fa < fb : a.line < b.line;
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
  std::ostringstream console;  // debug echoes, which nobody is to see
  machine.console().SetHostOutput(&console);
  vpc::Machine::SetCurrent(&machine);

  std::vector<Finding> findings;
  {
    Checker checker(findings);
    checker.Run();
  }
  ResetKorvn();
  ResetLogs();
  vpc::Machine::SetCurrent(nullptr);
  Order(findings);
  return findings;
}

std::string FormatFinding(const Finding& finding) {
  std::string text = finding.file;
  if (finding.line != 0) text += ":" + std::to_string(finding.line);
  return vpc::Cp866ToUtf8(text + ": " + finding.message);
}

}  // namespace vkcheck
