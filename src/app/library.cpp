// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/library.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <system_error>
#include <utility>

#include "app/host_options.h"
#include "platform/board/cp866.h"
#include "platform/host/folder_chooser.h"
#include "platform/host/host_file.h"
#include "platform/host/replace_file.h"
#include "platform/machine/console.h"
#include "platform/machine/machine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The file holds at most this much: 50 paths of any length a host allows.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

constexpr int kWidth = 79;  // one less than the screen, so no line wraps
// With the title, the two rules, the message line and the keys, 19 rows make a screen of 24 lines.
// Draw, Move and TopFor share this number, so paging and scrolling match what is drawn.
constexpr int kListRows = 19;

// The keys as the BIOS gives them: a character, or 0 and a scan code.
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPageUp = 0x49;
constexpr uint8_t kScanPageDown = 0x51;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDelete = 0x53;

// Colours of the text screen: the launcher's own messages' look.
constexpr uint8_t kGrey = 7;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kBlue = 1;

// Walks the text one UTF-8 character at a time, taking its length from the lead byte, and puts out
// one byte for each: a two-byte Cyrillic letter becomes a single code page 866 byte. A stray
// continuation byte counts as a character of length 1.
std::string Cp866(const std::string& utf8) {
  std::string text;
  for (size_t i = 0; i < utf8.size();) {
    // A character code page 866 has no place for is shown as "?".
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // A sequence cut short by the end of the text takes just the bytes that are left.
    length = std::min(length, utf8.size() - i);
    const std::optional<std::string> one = vpc::Utf8ToCp866(utf8.substr(i, length));
    // A control code also becomes "?": a line feed in a folder name would otherwise break the row
    // in two.
    text += one && one->size() == 1 && static_cast<unsigned char>((*one)[0]) >= 0x20 ? *one : "?";
    i += length;
  }
  return text;
}

// A line cut or padded to the screen's width; long paths keep their end.
std::string Fitted(std::string text) {
  // A path of 100 bytes becomes "..." and its last 76 bytes, 79 in all.
  if (text.size() > kWidth) text = "..." + text.substr(text.size() - (kWidth - 3));
  text.resize(kWidth, ' ');
  return text;
}

// Scans the folder's own entries, not those below, because the name may be in any case. A folder
// that cannot be opened gives an empty iteration, so it counts as having no configuration.
bool HasConfiguration(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (IsConfigurationName(entry.path().filename().string())) return true;
  }
  return false;
}

struct Row {
  std::string text;  // UTF-8
  // Set for a played folder that is missing and, in the browser, for a folder with no
  // configuration. Such a row can still be chosen.
  bool dim = false;
};

// One screen: a title, the rows from `top` with `chosen` highlighted, and
// the keys at the bottom.
void Draw(vpc::Console& console, const std::string& title, const std::vector<Row>& rows,
          size_t chosen, size_t top, const std::string& keys, const std::string& said) {
  console.SetBackground(kBlack);
  console.SetTextColor(kGrey);
  console.Clear();
  console.SetTextColor(kYellow);
  console.WriteLine(Cp866(Fitted(title)));
  console.SetTextColor(kGrey);
  console.WriteLine(std::string(kWidth, '\xC4'));
  // Rows past the end are written blank, so the message and the keys stay in place however short
  // the list is.
  for (int i = 0; i < kListRows; ++i) {
    const size_t at = top + static_cast<size_t>(i);
    if (at >= rows.size()) {
      console.WriteLine("");
      continue;
    }
    const bool highlighted = at == chosen;
    console.SetBackground(highlighted ? kBlue : kBlack);
    // The highlight wins over dim, so a greyed row looks like the others while it is chosen.
    console.SetTextColor(highlighted ? kWhite : rows[at].dim ? kDarkGrey : kGrey);
    console.WriteLine(Cp866(Fitted(" " + rows[at].text)));
  }
  console.SetBackground(kBlack);
  console.SetTextColor(kYellow);
  console.WriteLine(Cp866(Fitted(said)));
  console.SetTextColor(kGrey);
  console.WriteLine(std::string(kWidth, '\xC4'));
  console.Write(Cp866(Fitted(keys)));
}

// A key: its character, or 0x100 + its scan code for an extended one.
int ReadKey(vpc::Console& console) {
  const uint8_t c = console.ReadKey();
  // The second read is made only after a 0. The offset keeps the two kinds apart: Up is 0x148,
  // while the letter H is 0x48.
  return c != 0 ? c : 0x100 + console.ReadKey();
}

// Moves `chosen` by a cursor key among `count` rows; false for another key.
bool Move(int key, size_t count, size_t& chosen) {
  // The browser has no rows at a root without folders; count - 1 would wrap round there.
  if (count == 0) return false;
  switch (key) {
    case 0x100 + kScanUp:
      chosen = chosen == 0 ? count - 1 : chosen - 1;
      return true;
    case 0x100 + kScanDown:
      chosen = chosen + 1 == count ? 0 : chosen + 1;
      return true;
    case 0x100 + kScanPageUp:
      // Compared before subtracting, as size_t cannot go below 0: from row 25 to 6, from row 10 to
      // 0. Paging stops at the ends, while Up and Down wrap.
      chosen = chosen > kListRows ? chosen - kListRows : 0;
      return true;
    case 0x100 + kScanPageDown:
      chosen = std::min(count - 1, chosen + kListRows);
      return true;
    case 0x100 + kScanHome:
      chosen = 0;
      return true;
    case 0x100 + kScanEnd:
      chosen = count - 1;
      return true;
    default:
      return false;
  }
}

// Scrolls no further than it must to keep `chosen` in view: with top 0, row 18 leaves it alone and
// row 19 gives 1, which shows rows 1 to 19.
size_t TopFor(size_t chosen, size_t top) {
  if (chosen < top) return chosen;
  if (chosen >= top + kListRows) return chosen + 1 - kListRows;
  return top;
}

// The folders of `folder`, sorted, links left out (they may lead anywhere).
std::vector<fs::path> Subfolders(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // An entry whose type cannot be read is left out rather than ending the browser with an
    // exception.
    std::error_code ignored;
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The browser: the folders of a host folder, "..", and the folder itself
// when it is an add-on. nullopt on Escape.
std::optional<fs::path> Browse(vpc::Console& console, fs::path folder) {
  size_t chosen = 0;
  size_t top = 0;
  for (;;) {
    // Read again for each key, so folders made or removed meanwhile show up; `chosen` is clamped
    // below for the same reason.
    const std::vector<fs::path> below = Subfolders(folder);
    const bool add_on = HasConfiguration(folder);
    std::vector<Row> rows;
    if (add_on) rows.push_back({"[Play this add-on]"});
    // A root is its own parent, so it gets no ".." row.
    if (folder.has_parent_path() && folder.parent_path() != folder) rows.push_back({".."});
    // The offset between rows and `below`: in an add-on folder with a parent it is 2, and row 2 is
    // below[0].
    const size_t first_folder = rows.size();
    for (const fs::path& sub : below) {
      rows.push_back({sub.filename().string() + "/", !HasConfiguration(sub)});
    }
    chosen = std::min(chosen, rows.empty() ? 0 : rows.size() - 1);
    top = TopFor(chosen, top);
    Draw(console, "Open a folder: " + folder.string(), rows, chosen, top,
         "Enter opens   Backspace: the folder above   a letter jumps   Esc: back", "");
    const int key = ReadKey(console);
    if (Move(key, rows.size(), chosen)) continue;
    if (key == kEscape) return std::nullopt;
    if (key == kBackspace && folder.parent_path() != folder) {
      folder = folder.parent_path();
      chosen = top = 0;
      continue;
    }
    if (key == kEnter && !rows.empty()) {
      if (add_on && chosen == 0) return folder;
      // No folder's row can be mistaken for this one, since those end in "/".
      if (rows[chosen].text == "..") {
        folder = folder.parent_path();
      } else {
        folder = below[chosen - first_folder];
      }
      chosen = top = 0;
      continue;
    }
    // A letter: the next folder whose name starts with it.
    if (key > ' ' && key < 0x80) {
      // Digits and punctuation jump too; extended keys, from 0x100 up, do not get here. Case is
      // ignored on both sides.
      const auto letter = static_cast<char>(std::tolower(key));
      for (size_t step = 1; step <= below.size(); ++step) {
        const size_t at =
            first_folder + (chosen - std::min(chosen, first_folder) + step) % below.size();
        const std::string name = below[at - first_folder].filename().string();
        if (!name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == letter) {
          chosen = at;
          break;
        }
      }
    }
  }
}

}  // namespace

// A file that cannot be read leaves the list empty. Blank lines are skipped, a last line needs no
// line feed, and reading stops at kMaxFolders.
PlayedFolders::PlayedFolders(fs::path file) : file_(std::move(file)) {
  std::string text;
  std::string error;
  if (!vpc::host::ReadWholeFile(file_, kMaxFileBytes, text, error)) return;
  for (size_t at = 0, end; at < text.size() && folders_.size() < kMaxFolders; at = end + 1) {
    end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    // Going through u8string makes the bytes UTF-8 whatever the host's own encoding, matching what
    // Save writes.
    if (!line.empty()) folders_.push_back(fs::path(std::u8string(line.begin(), line.end())));
  }
}

// Erasing first keeps a folder from being listed twice; paths are compared as written, not
// resolved. `folder` must not refer to an element of the list, which shifts here. The list in
// memory changes even when saving fails.
bool PlayedFolders::Played(const fs::path& folder, std::string& error) {
  std::erase(folders_, folder);
  folders_.insert(folders_.begin(), folder);
  // A 51st folder pushes out the one played longest ago.
  if (folders_.size() > kMaxFolders) folders_.resize(kMaxFolders);
  return Save(error);
}

bool PlayedFolders::Remove(size_t index, std::string& error) {
  // An index past the end is no failure, and nothing is written.
  if (index >= folders_.size()) return true;
  folders_.erase(folders_.begin() + static_cast<std::ptrdiff_t>(index));
  return Save(error);
}

bool PlayedFolders::Save(std::string& error) const {
  std::string text;
  for (const fs::path& folder : folders_) {
    const std::u8string name = folder.u8string();
    text.append(name.begin(), name.end()).push_back('\n');
  }
  // Not reported here: the result and `error` come from the write that follows.
  std::error_code ignored;
  fs::create_directories(file_.parent_path(), ignored);
  return vpc::host::ReplaceWholeFile(file_, text, error);
}

std::optional<fs::path> ChooseAddOn(vpc::Machine& machine, PlayedFolders& played,
                                    const std::optional<fs::path>& demo,
                                    const fs::path& browse_from) {
  vpc::Console& console = machine.console();
  size_t chosen = 0;
  size_t top = 0;
  std::string said;
  for (;;) {
    // These rows come first, so a row below folders.size() is also an index into the list. With 3
    // folders and a demo, row 3 is the demo and row 4 opens a folder.
    const std::vector<fs::path>& folders = played.folders();
    std::vector<Row> rows;
    for (const fs::path& folder : folders) {
      std::error_code error;
      rows.push_back({folder.string(), !fs::is_directory(folder, error)});
    }
    if (demo) rows.push_back({"The demo"});
    rows.push_back({"Open a folder..."});
    // Removing the last row may leave `chosen` past the end. There is at least the "Open a
    // folder..." row, so the subtraction cannot wrap.
    chosen = std::min(chosen, rows.size() - 1);
    top = TopFor(chosen, top);
    Draw(console, "vkstrt: the add-on library", rows, chosen, top,
         "Enter plays   Del removes from the list   Esc ends", said);
    // Cleared once drawn, so a message lasts until the next key.
    said.clear();
    const int key = ReadKey(console);
    if (Move(key, rows.size(), chosen)) continue;
    if (key == kEscape) return std::nullopt;
    std::string error;
    if (key == 0x100 + kScanDelete && chosen < folders.size()) {
      if (!played.Remove(chosen, error)) said = "The list cannot be saved: " + error;
      continue;
    }
    if (key != kEnter) continue;
    std::optional<fs::path> folder;
    if (chosen < folders.size()) {
      folder = folders[chosen];
      std::error_code missing;
      // Checked again on Enter, because the folder may have gone since the list was drawn.
      if (!fs::is_directory(*folder, missing)) {
        said = "That folder is gone (Del removes it from the list).";
        continue;
      }
    } else if (demo && chosen == folders.size()) {
      // The demo is not recorded among the played folders.
      return demo;
    } else {
      // The desktop's chooser where there is one, else the library's own.
      const vpc::host::ChooserAnswer answer = vpc::host::AskForFolder(
          "Open an add-on folder", browse_from, [&machine] { machine.PumpFrontend(); });
      // A chooser that was shown but cancelled returns to the list; the browser opens only when
      // none could be asked. The callback lets the machine's front-end be pumped during the wait.
      folder = answer.asked ? answer.folder : Browse(console, browse_from);
      if (!folder) continue;
    }
    if (!played.Played(*folder, error)) said = "The list cannot be saved: " + error;
    return folder;
  }
}

}  // namespace app
