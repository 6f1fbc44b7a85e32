// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/vga/psf_font.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/board/cp866.h"

namespace vpc {
namespace {

// PSF 1: a 4-byte header, then 256 or 512 glyphs of `height` bytes, then
// (when flagged) for each glyph its code points as 16-bit values, FFFFh
// ending the glyph's list and FFFEh starting its multi-character sequences.
constexpr std::array<uint8_t, 2> kPsf1Magic = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSequences = 0xFFFE;
constexpr size_t kPsf1HeaderBytes = 4;

// PSF 2: a header of eight 32-bit fields, glyphs of `charsize` bytes, then
// (when flagged) for each glyph its characters in UTF-8, FFh ending the
// glyph's list and FEh starting its sequences.
constexpr std::array<uint8_t, 4> kPsf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSequences = 0xFE;
constexpr size_t kPsf2HeaderBytes = 32;

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr uint32_t kMaxGlyphs = 65536;
constexpr uint32_t kMaxGlyphSide = 64;

struct GzCloser {
  void operator()(gzFile file) const { gzclose(file); }
};
using GzFile = std::unique_ptr<gzFile_s, GzCloser>;

// The file's bytes; gzopen reads an uncompressed file as it is.
std::optional<std::vector<uint8_t>> ReadMaybeCompressed(const std::filesystem::path& file) {
  GzFile in(gzopen(file.string().c_str(), "rb"));
  if (!in) return std::nullopt;
  std::vector<uint8_t> data;
  std::array<uint8_t, 16384> chunk;
  for (;;) {
    const int got = gzread(in.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
    if (data.size() > kMaxFileBytes) return std::nullopt;
  }
  return data;
}

uint32_t Get32(const std::vector<uint8_t>& data, size_t at) {
  return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
         uint32_t{data[at + 3]} << 24;
}

}  // namespace

std::optional<PsfFont> PsfFont::Load(const std::filesystem::path& file) {
  const std::optional<std::vector<uint8_t>> read = ReadMaybeCompressed(file);
  if (!read) return std::nullopt;
  const std::vector<uint8_t>& data = *read;
  PsfFont font;
  uint32_t glyphs = 0;
  size_t glyph_bytes = 0;
  size_t glyphs_at = 0;
  bool has_table = false;
  bool psf1 = false;

  if (data.size() >= kPsf1HeaderBytes && data[0] == kPsf1Magic[0] && data[1] == kPsf1Magic[1]) {
    psf1 = true;
    const uint8_t mode = data[2];
    glyphs = (mode & kPsf1Mode512) != 0 ? 512 : 256;
    has_table = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
    font.width_ = 8;
    font.height_ = data[3];
    font.bytes_per_row_ = 1;
    glyph_bytes = data[3];
    glyphs_at = kPsf1HeaderBytes;
  } else if (data.size() >= kPsf2HeaderBytes &&
             std::memcmp(data.data(), kPsf2Magic.data(), kPsf2Magic.size()) == 0) {
    const uint32_t header_bytes = Get32(data, 8);
    const uint32_t flags = Get32(data, 12);
    glyphs = Get32(data, 16);
    glyph_bytes = Get32(data, 20);
    const uint32_t height = Get32(data, 24);
    const uint32_t width = Get32(data, 28);
    if (width == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide || glyphs > kMaxGlyphs ||
        header_bytes < kPsf2HeaderBytes) {
      return std::nullopt;
    }
    has_table = (flags & kPsf2HasTable) != 0;
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    font.bytes_per_row_ = static_cast<int>((width + 7) / 8);
    glyphs_at = header_bytes;
  } else {
    return std::nullopt;
  }
  if (font.height_ == 0 || glyphs == 0 ||
      glyph_bytes < size_t(font.height_) * size_t(font.bytes_per_row_) ||
      glyphs_at + glyphs * glyph_bytes > data.size()) {
    return std::nullopt;
  }

  // Glyphs are stored packed to `height * bytes_per_row` so that Glyph() can index them.
  const size_t packed_bytes = size_t(font.height_) * size_t(font.bytes_per_row_);
  font.glyph_data_.reserve(glyphs * packed_bytes);
  for (uint32_t g = 0; g < glyphs; ++g) {
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(glyphs_at + g * glyph_bytes);
    font.glyph_data_.insert(font.glyph_data_.end(), first,
                            first + static_cast<std::ptrdiff_t>(packed_bytes));
  }
  if (!has_table) return font;

  // The first glyph to claim a code point keeps it; sequences (several code
  // points drawn as one glyph) have no use for single CP866 characters.
  size_t at = glyphs_at + glyphs * glyph_bytes;
  uint32_t glyph = 0;
  bool in_sequences = false;
  if (psf1) {
    while (glyph < glyphs && at + 1 < data.size()) {
      const uint16_t value = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
      at += 2;
      if (value == kPsf1Separator) {
        ++glyph;
        in_sequences = false;
      } else if (value == kPsf1StartSequences) {
        in_sequences = true;
      } else if (!in_sequences) {
        font.unicode_to_glyph_.emplace(value, static_cast<int>(glyph));
      }
    }
  } else {
    const std::string_view table(reinterpret_cast<const char*>(data.data()), data.size());
    while (glyph < glyphs && at < data.size()) {
      if (data[at] == kPsf2Separator) {
        ++at;
        ++glyph;
        in_sequences = false;
      } else if (data[at] == kPsf2StartSequences) {
        ++at;
        in_sequences = true;
      } else {
        const std::optional<char32_t> code = DecodeUtf8(table, at);
        if (!code) return std::nullopt;
        if (!in_sequences) font.unicode_to_glyph_.emplace(*code, static_cast<int>(glyph));
      }
    }
  }
  return font;
}

std::optional<PsfFont> PsfFont::LoadDefault() {
  // Debian's console fonts (package console-setup-linux). The first has every
  // CP866 character bar two arrow heads, which have look-alikes in it; the
  // others cover Cyrillic and the box-drawing set but fewer of the symbols.
  static constexpr std::array<const char*, 3> kCandidates = {
      "FullCyrSlav-VGA16.psf.gz", "CyrSlav-VGA16.psf.gz", "Uni2-VGA16.psf.gz"};
  const std::filesystem::path folder = "/usr/share/consolefonts";
  for (const char* name : kCandidates) {
    std::optional<PsfFont> font = Load(folder / name);
    if (font) return font;
  }
  return std::nullopt;
}

const uint8_t* PsfFont::Glyph(char32_t code_point) const {
  const size_t glyph_bytes = size_t(height_) * size_t(bytes_per_row_);
  const size_t glyphs = glyph_data_.size() / glyph_bytes;
  size_t index = 0;
  if (unicode_to_glyph_.empty()) {
    // A font without a table is indexed by the character code itself.
    if (code_point >= glyphs) return nullptr;
    index = code_point;
  } else {
    const auto found = unicode_to_glyph_.find(code_point);
    if (found == unicode_to_glyph_.end()) return nullptr;
    index = static_cast<size_t>(found->second);
  }
  return glyph_data_.data() + index * glyph_bytes;
}

bool PsfFont::Pixel(const uint8_t* glyph, int x, int y) const {
  return (glyph[y * bytes_per_row_ + x / 8] & (0x80 >> (x % 8))) != 0;
}

}  // namespace vpc
