// SPDX-License-Identifier: GPL-2.0-or-later
#include "glyph_pictures.h"

#include <algorithm>
#include <array>

#include "dos/dos_file.h"
#include "font/font_observer.h"
#include "font/sfontvga.h"

namespace vkfont {
namespace {

// The picture word of each code, the last entry of a code winning as it
// does when the launcher loads them.
class PictureNames : public FontObserver {
 public:
  PictureNames() { SetFontObserver(this); }
  ~PictureNames() override { SetFontObserver(nullptr); }
  PictureNames(const PictureNames&) = delete;
  PictureNames& operator=(const PictureNames&) = delete;

  // The sample is drawn by the launcher's own reading, which stops there.
  void Stopped(const RunErrorStop&, uint32_t) override {}
  void Entry(uint32_t code, const std::string& picture, uint32_t) override {
    if (code < names.size()) names[code] = picture;
  }

  std::array<std::string, 256> names;
};

}  // namespace

std::vector<std::pair<uint8_t, std::string>> UnopenedPictures(
    std::string_view folder, std::string_view description, const std::vector<std::string>& lines) {
  PictureNames pictures;
  TvgaGraphFont2 watched;
  watched.Create(folder, description, 0);
  std::vector<std::pair<uint8_t, std::string>> unopened;
  for (const std::string& line : lines) {
    for (const char c : line) {
      const auto code = static_cast<uint8_t>(c);
      const std::string& name = pictures.names[code];
      if (code == ' ' || name.empty() ||
          std::ranges::find(unopened, code, &std::pair<uint8_t, std::string>::first) !=
              unopened.end()) {
        continue;
      }
      // Opened as the loader opens it, for reading and writing.
      BinaryFile file;
      if (file.Reset(std::string(folder) + '\\' + name) != 0) {
        unopened.emplace_back(code, name);
      } else {
        file.Close();
      }
    }
  }
  return unopened;
}

}  // namespace vkfont
