// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/word_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/run_error.h"
#include "support/launcher_fixture.h"

namespace {

using WordList = std::vector<std::string>;

class WordReaderTest : public LauncherTest {
 protected:
  // Opens `bytes` as a text input stream.
  TextFile& Open(std::string_view bytes) {
    WriteFile("input.txt", bytes);
    EXPECT_EQ(file_.Open("input.txt"), 0);
    return file_;
  }
  // Every word up to the first "end", and the two calls after it.
  std::vector<std::string> Words(std::string_view bytes) {
    TextFile& f = Open(bytes);
    std::vector<std::string> words;
    for (int i = 0; i < 100; ++i) {
      words.push_back(ReadWord(f));
      if (words.back() == "end") break;
    }
    words.push_back(ReadWord(f));
    words.push_back(ReadWord(f));
    return words;
  }

  TextFile file_;
};

TEST_F(WordReaderTest, WordSyntax) {
  const struct {
    const char* name;
    std::string bytes;
    WordList words;
  } cases[] = {
      {"line ends", "debug logs\r\n", {"debug", "logs", "end", "end", "end"}},
      {"comment before a word", "  {say hi} menu\r\n", {"menu", "end", "end", "end"}},
      {"comments follow one another", "{a}{b\r\n\"c\" {d}x y\r\n", {"x", "y", "end", "end", "end"}},
      {"comments do not nest", "{a {b} c} d\r\n", {"c}", "d", "end", "end", "end"}},
      {"brace inside a word", "a{b} c\r\n", {"a{b}", "c", "end", "end", "end"}},
      {"quoted word",
       "\"Start game\" play.txt\r\n",
       {"Start game", "play.txt", "end", "end", "end"}},
      {"unclosed quote runs to the line end",
       "\"Start game\r\nx\r\n",
       {"Start game", "x", "end", "end", "end"}},
      {"quote inside a word", "a\"b c\r\n", {"a\"b", "c", "end", "end", "end"}},
      {"quoted word may hold braces", "\"{x}\" y\r\n", {"{x}", "y", "end", "end", "end"}},
      {"last word without line end", "abc", {"abc", "end", "end", "end"}},
      {"one-byte last word is lost", "a x", {"a", "end", "end", "end"}},
      {"bare LF joins lines", "one\ntwo\n\r\n", {"one\ntwo\n", "end", "end", "end"}},
      {"tab is part of a word", "a\tb c\r\n", {"a\tb", "c", "end", "end", "end"}},
      {"two spaces before the line end", "a  \r\nb\r\n", {"a", "", "b", "end", "end", "end"}},
      // A 1Ah inside the file reads as the end where a word begins; readers
      // stop there, though the bytes after it could still be read.
      {"1Ah where a word begins",
       "a \x1A"
       "b c\r\n",
       {"a", "end", "b", "c"}},
      {"1Ah ends a word",
       "ab\x1A"
       "cd\r\n",
       {"ab", "cd", "end", "end", "end"}},
      {"explicit end", "x end y\r\n", {"x", "end", "y", "end"}},
      {"empty file", "", {"end", "end", "end"}},
      {"unclosed comment", "a {never closed\r\nb c\r\n", {"a", "end", "end", "end"}},
      {"unclosed comment over 1Ah",
       "{x\x1A"
       "y} z\r\n",
       {"z", "end", "end", "end"}},
      {"Cyrillic bytes", "\x8C\xA5\xAD\xEE q\r\n", {"\x8C\xA5\xAD\xEE", "q", "end", "end", "end"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.bytes), c.words) << c.name;
  }
}

// A word that ends at its line end takes the CR and LF with it, and the next
// word skips one more CR LF: so an empty line after a word is passed over,
// while one after a number, which leaves the line end in the stream, gives
// an empty word.
TEST_F(WordReaderTest, EmptyLines) {
  EXPECT_EQ(Words("a\r\n\r\nb\r\n"), (WordList{"a", "b", "end", "end", "end"}));
  EXPECT_EQ(Words("a\r\n\r\n\r\nb\r\n"), (WordList{"a", "", "b", "end", "end", "end"}));

  TextFile& f = Open("1\r\n\r\nb\r\n");
  EXPECT_EQ(ReadUnsigned(f), 1u);
  EXPECT_EQ(ReadWord(f), "");
  EXPECT_EQ(ReadWord(f), "b");
}

TEST_F(WordReaderTest, WordsAndNumbersMix) {
  TextFile& f = Open("label 10 20 208 Hello\r\nmenufadeup 2.5\r\nnext");
  EXPECT_EQ(ReadWord(f), "label");
  EXPECT_EQ(ReadUnsigned(f), 10u);
  EXPECT_EQ(ReadUnsigned(f), 20u);
  EXPECT_EQ(ReadUnsigned(f), 208u);
  EXPECT_EQ(ReadWord(f), "Hello");
  EXPECT_EQ(ReadWord(f), "menufadeup");
  EXPECT_EQ(ReadReal(f), 2.5L);
  // The number leaves its line end, which the next word skips.
  EXPECT_EQ(ReadWord(f), "next");
  EXPECT_EQ(ReadWord(f), "end");
  EXPECT_NO_THROW(CheckIo());
}

TEST_F(WordReaderTest, LongWordsAreKeptWhole) {
  const std::string longword(2000, 'w');
  EXPECT_EQ(Words(longword + "\r\n"), (WordList{longword, "end", "end", "end"}));
}

TEST_F(WordReaderTest, ALowCaseLowersAsciiLettersOnly) {
  std::string word = "DeBuG_Z@[";
  ALowCase(word);
  EXPECT_EQ(word, "debug_z@[");
  std::string cyrillic = "\x8C\xA5\xAD\xEE";  // "Меню"
  ALowCase(cyrillic);
  EXPECT_EQ(cyrillic, "\x8C\xA5\xAD\xEE");
}

TEST_F(WordReaderTest, UnsignedNumbers) {
  const struct {
    std::string text;
    uint32_t value;
  } valid[] = {
      {"42", 42},
      {"+42", 42},
      {"007", 7},
      {"$FF", 255},
      {"$ff", 255},
      {"0xff", 255},
      {"0XFf", 255},
      {"+$10", 16},
      {"%101", 5},
      {"&17", 15},
      {"0", 0},
      {"4294967295", 4294967295u},
      {"$FFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& c : valid) {
    TextFile& f = Open(" \t\r\n" + c.text + "\tnext");
    EXPECT_EQ(ReadUnsigned(f), c.value) << c.text;
    EXPECT_NO_THROW(CheckIo()) << c.text;
    // The blank after the number stays; a word read passes it as part of the word.
    EXPECT_EQ(f.Peek(), '\t') << c.text;
  }
  const char* invalid[] = {"-1", "12ab", "$",   "0x",         "%",          "&",   "+",  "%102",
                           "&8", "$G",   "1.5", "4294967296", "$100000000", "++1", "+-1"};
  for (const char* text : invalid) {
    TextFile& f = Open(std::string(text) + " 5");
    EXPECT_EQ(ReadUnsigned(f), 0u) << text;
    try {
      CheckIo();
      ADD_FAILURE() << text << " was taken";
    } catch (const RunErrorStop& stop) {
      EXPECT_EQ(stop.error, InOutError::InvalidInput) << text;
    }
  }
}

TEST_F(WordReaderTest, UnsignedAtTheEndReadsZero) {
  for (const char* bytes : {"", "   ",
                            "  \x1A"
                            "5"}) {
    TextFile& f = Open(bytes);
    EXPECT_EQ(ReadUnsigned(f), 0u);
    EXPECT_NO_THROW(CheckIo());
  }
}

TEST_F(WordReaderTest, NumberTextStopsAt255Bytes) {
  TextFile& f = Open(std::string(255, '0') + "12");
  EXPECT_EQ(ReadUnsigned(f), 0u);
  EXPECT_EQ(ReadUnsigned(f), 12u);
  EXPECT_NO_THROW(CheckIo());
}

TEST_F(WordReaderTest, RealNumbers) {
  const struct {
    std::string text;
    long double value;
  } valid[] = {
      {"2.5", 2.5L}, {".5", 0.5L},      {"5.", 5.0L},  {"+1e2", 100.0L},
      {"-7", -7.0L}, {"1.5E-1", 0.15L}, {"11", 11.0L}, {"-.25e+1", -2.5L},
  };
  for (const auto& c : valid) {
    TextFile& f = Open("\t" + c.text + "\r\n");
    EXPECT_EQ(ReadReal(f), c.value) << c.text;
    EXPECT_NO_THROW(CheckIo()) << c.text;
  }
  const char* invalid[] = {"2,5", ".", "e5", "1e", "1e+", "1.2.3", "--1", "0x10", "1f", "abc"};
  for (const char* text : invalid) {
    TextFile& f = Open(std::string(text) + "\r\n");
    ReadReal(f);
    EXPECT_THROW(CheckIo(), RunErrorStop) << text;
  }
}

// A missing real reads as 0 only when blanks were skipped up to the very end.
TEST_F(WordReaderTest, MissingReal) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {{" ", true}, {"\r\n", true}, {"", false}, {" \x1A", false}, {"\x1A", false}};
  for (const auto& c : cases) {
    TextFile& f = Open(c.bytes);
    EXPECT_EQ(ReadReal(f), 0.0L);
    if (c.valid) {
      EXPECT_NO_THROW(CheckIo()) << testing::PrintToString(std::string(c.bytes));
    } else {
      EXPECT_THROW(CheckIo(), RunErrorStop) << testing::PrintToString(std::string(c.bytes));
    }
  }
}

// A reader that does not check after a number stops at its next word.
TEST_F(WordReaderTest, PendingNumberErrorStopsTheNextByteRead) {
  TextFile& f = Open("12ab next\r\n");
  EXPECT_EQ(ReadUnsigned(f), 0u);
  try {
    ReadWord(f);
    ADD_FAILURE() << "the word was read";
  } catch (const RunErrorStop& stop) {
    EXPECT_EQ(stop.error, InOutError::InvalidInput);
  }
  // The stop takes the error with it.
  EXPECT_EQ(ReadWord(f), "next");
}

}  // namespace
