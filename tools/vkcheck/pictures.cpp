// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dos/dos_file.h"

namespace vkcheck {
namespace {

// The one picture layout the readers take: a 320x200 8-bit BMP with a
// 40-byte information header and a full colour table.
constexpr uint32_t kBmpPixelsAt = 1078;
// 1078 + 64000 = 65078 bytes, one byte for each pixel.
constexpr uint32_t kBmpBytes = kBmpPixelsAt + 320 * 200;
// The 14-byte file header and the 40-byte information header.
constexpr uint32_t kBmpHeaderBytes = 54;
constexpr uint32_t kTgaHeaderBytes = 18;
constexpr uint8_t kTgaColourMapped = 1;
constexpr uint8_t kTgaGrey = 3;

// The readers then draw a small placeholder, or nothing.
const char* const kCannotOpen =
    "cannot be opened (missing, or read-only: pictures are opened for "
    "writing too)";

// Reads a little-endian number from its last byte down: 40h 01h gives 0140h, which is 320. There
// is no bounds check, so callers first make sure that `at + bytes` lies within `d`.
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
  // The result can be shorter than `count`, for a short file or a short read, so callers test its
  // size before using fixed offsets.
  bytes.resize(got);
  file.Close();
  return bytes;
}

}  // namespace

bool PictureOpens(std::string_view path) {
  uint32_t size = 0;
  // Asks for no bytes, since only the opening counts; an empty file that opens passes.
  return FileStart(path, 0, size).has_value();
}

// Gathers every departure from the expected layout into one warning, so the author sees them all
// at once.
std::optional<PictureProblem> BmpProblem(std::string_view path) {
  uint32_t size = 0;
  const auto header = FileStart(path, kBmpHeaderBytes, size);
  if (!header) return PictureProblem{kCannotOpen, Severity::Warning};
  std::vector<std::string> wrong;
  // Only a shorter file is wrong; extra bytes after the pixels are accepted.
  if (size < kBmpBytes) {
    wrong.push_back(std::to_string(size) + " bytes long, not " + std::to_string(kBmpBytes));
  }
  // A file too short for the header has already failed the size test, and its fields are not read.
  if (header->size() == kBmpHeaderBytes) {
    // Both are signed in a BMP, and a negative height means rows stored from the top: FFFFFF38h
    // must read as -200 for the hint below to appear.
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
  return PictureProblem{text, Severity::Warning};
}

// Returns the first problem met, in the order opening, header, image type, length. The length
// comes last because its sum holds only for uncompressed pixels of one byte.
std::optional<PictureProblem> TgaProblem(std::string_view path) {
  uint32_t size = 0;
  const auto header = FileStart(path, kTgaHeaderBytes, size);
  if (!header) return PictureProblem{kCannotOpen, Severity::Warning};
  if (header->size() < kTgaHeaderBytes) {
    return PictureProblem{
        "shorter than a TGA header: the launcher stops with \"Read past end of file\"",
        Severity::Error};
  }
  const uint8_t type = (*header)[2];
  const uint32_t bits = (*header)[16];
  if ((type != kTgaColourMapped && type != kTgaGrey) || bits != 8) {
    return PictureProblem{"not an uncompressed 8-bit TGA (image type " + std::to_string(type) +
                              ", " + std::to_string(bits) +
                              " bits a pixel): its bytes are taken as pixels as they are",
                          Severity::Warning};
  }
  // Bits of a colour table entry rounded up to whole bytes: 24 gives 3, 15 gives 2.
  const uint64_t entry_bytes = (uint64_t{(*header)[7]} + 7) / 8;
  // Header, image ID, colour table and pixels. A 16x16 picture with no ID and 256 entries of 24
  // bits needs 18 + 0 + 768 + 256 = 1042 bytes. The sum is 64-bit because the largest dimensions
  // plus a large table would wrap in 32 bits.
  const uint64_t needed = kTgaHeaderBytes + uint64_t{(*header)[0]} +
                          Le(*header, 5, 2) * entry_bytes +
                          uint64_t{Le(*header, 12, 2)} * Le(*header, 14, 2);
  if (size < needed) {
    return PictureProblem{"cut short (" + std::to_string(size) + " bytes, " +
                              std::to_string(needed) +
                              " needed): the launcher stops with \"Read past end of file\"",
                          Severity::Error};
  }
  return std::nullopt;
}

}  // namespace vkcheck
