// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/word_reader.h"

#include <locale>
#include <sstream>
#include <string_view>

#include "dos/dos_file.h"
#include "dos/run_error.h"

namespace {

// Reads words and numbers from a text file byte by byte. ReadWord consumes the byte that ends a
// word, while the number reads peek and leave the ending blank in the file. A number's text is
// collected first and then parsed as a whole. Text that does not parse gives 0 and leaves
// InvalidInput pending, so the caller learns of it through CheckIo and not from the result.
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfFileChar = 0x1A;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kQuote = 0x22;
constexpr uint8_t kCommentOpen = 0x7B;
constexpr uint8_t kCommentClose = 0x7D;
// For numbers, each byte up to 20h is a blank, so tabs and line ends are skipped and a number may
// stand on a later line. ReadWord skips just 20h as a space.
constexpr uint8_t kHighestBlank = 0x20;
constexpr size_t kMaxNumberBytes = 255;
constexpr uint64_t kMaxUnsigned = 0xFFFFFFFF;

const std::string kEndWord = "end";

// Skips the blanks before a number and collects its text. Returns how many
// blank bytes were skipped.
size_t CollectNumber(TextFile& f, std::string& text) {
  size_t skipped = 0;
  while (!f.AtEnd() && f.Peek() <= kHighestBlank) {
    f.ReadByte();
    ++skipped;
  }
  // Text beyond the limit stays in the file, where the next read starts with it.
  while (text.size() < kMaxNumberBytes && !f.AtEnd() && f.Peek() > kHighestBlank) {
    text.push_back(static_cast<char>(f.ReadByte()));
  }
  return skipped;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Letters past F get values up to 35; the caller's comparison with the base refuses those as
  // well as this 99.
  return 99;  // no digit of any base
}

// A plus sign may come before the base prefix: "+$1F" is 31, "%101" is 5 and "&17" is 15. A minus
// sign is refused as a non-digit. value is written on success alone.
bool ParseUnsigned(std::string_view text, uint32_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int base = 10;
  if (text.starts_with('$')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with('%')) {
    base = 2;
    text.remove_prefix(1);
  } else if (text.starts_with('&')) {
    base = 8;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  uint64_t result = 0;
  for (const char c : text) {
    const int digit = DigitValue(c);
    if (digit >= base) return false;
    result = result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checking after each digit keeps the 64-bit result from overflowing, however long the text:
    // 4294967295 passes, 4294967296 fails.
    if (result > kMaxUnsigned) return false;
  }
  value = static_cast<uint32_t>(result);
  return true;
}

size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    ++i;
  return i;
}

// [+-] digits [. digits] [(E|e) [+-] digits], with a digit on at least one
// side of the point.
bool IsRealText(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t integer_end = SkipDigits(text, i);
  size_t digits = integer_end - i;
  i = integer_end;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction_end = SkipDigits(text, i + 1);
    digits += fraction_end - (i + 1);
    i = fraction_end;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t exponent_end = SkipDigits(text, i);
    if (exponent_end == i) return false;
    i = exponent_end;
  }
  // Leftover text such as the x in "1.5x" must be refused here, because stream extraction would
  // accept the 1.5 and ignore the rest.
  return i == text.size();
}

bool ParseReal(const std::string& text, long double& value) {
  if (!IsRealText(text)) return false;
  // The classic locale keeps the point as the decimal separator whatever the
  // host's settings are.
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  long double result = 0;
  in >> result;
  if (in.fail()) return false;  // out of range
  value = result;
  return true;
}

}  // namespace

std::string ReadWord(TextFile& f) {
  for (;;) {
    uint8_t c = f.ReadByte();
    // Tested before c is looked at: a word that begins on the file's last
    // byte is lost.
    if (f.AtEnd()) return kEndWord;
    if (c == kEndOfFileChar) return kEndWord;
    // Passes over one line end. After a word that ended at its own line end, one empty line is
    // skipped, but a second one gives an empty word.
    if (c == kCr) c = f.ReadByte();
    if (c == kLf) c = f.ReadByte();
    while (c == kSpace)
      c = f.ReadByte();
    if (c == kCommentOpen) {
      while (c != kCommentClose) {
        // An unclosed comment would read 1Ah for ever at the end.
        if (f.Exhausted()) return kEndWord;
        c = f.ReadByte();
      }
      continue;
    }
    // Inside quotes, spaces and braces belong to the word, but a CR still ends it. An opening
    // brace in the middle of an unquoted word is kept too.
    uint8_t terminator = kSpace;
    if (c == kQuote) {
      terminator = kQuote;
      c = f.ReadByte();
    }
    std::string word;
    while (c != terminator && c != kEndOfFileChar) {
      if (c == kCr) {
        f.ReadByte();  // normally the LF of the line end
        break;
      }
      word.push_back(static_cast<char>(c));
      c = f.ReadByte();
    }
    return word;
  }
}

void ALowCase(std::string& word) {
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
}

uint32_t ReadUnsigned(TextFile& f) {
  std::string text;
  CollectNumber(f, text);
  if (text.empty()) return 0;
  uint32_t value = 0;
  if (!ParseUnsigned(text, value)) {
    SetPendingIoError(InOutError::InvalidInput);
    return 0;
  }
  return value;
}

long double ReadReal(TextFile& f) {
  std::string text;
  const size_t skipped = CollectNumber(f, text);
  if (text.empty()) {
    // Running out of text gives a plain 0 if blanks were skipped on the way; a read that starts at
    // the very end is an error. ReadUnsigned returns 0 without an error in both cases.
    if (skipped > 0 && f.Exhausted()) return 0;
    SetPendingIoError(InOutError::InvalidInput);
    return 0;
  }
  long double value = 0;
  if (!ParseReal(text, value)) {
    SetPendingIoError(InOutError::InvalidInput);
    return 0;
  }
  return value;
}

void SkipLine(TextFile& f) {
  // Exhausted is tested first so that a last line without an LF ends the loop.
  while (!f.Exhausted() && f.ReadByte() != kLf) {
  }
}
