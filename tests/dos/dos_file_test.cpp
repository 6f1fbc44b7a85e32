// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/dos_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/run_error.h"
#include "support/launcher_fixture.h"

namespace {

// Checks three file types against real files in the fixture's folder: TextFile reads byte by byte,
// TextOutFile collects text in a buffer, and BinaryFile moves blocks at a position it can seek.
// TextFile::Open and BinaryFile's Reset and Rewrite return a DOS error code, 0 for success.
// TextOutFile::Rewrite, and reads or writes on a closed file, end in RunErrorStop instead, which
// StopOf catches so that a test can compare its error.
class DosFileTest : public LauncherTest {
 protected:
  void MakeReadOnly(const std::string& relative) {
    std::filesystem::permissions(root() / relative, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
};

// Runs the call and hands back the error carried by its stop. A call that returns normally is
// recorded as a failure, and the value returned then just completes the function.
template <typename Call>
InOutError StopOf(Call call) {
  try {
    call();
  } catch (const RunErrorStop& stop) {
    return stop.error;
  }
  ADD_FAILURE() << "no stop";
  return InOutError{};
}

// A pattern that differs at every byte of a 512-byte block.
std::string Pattern(size_t size) {
  std::string bytes;
  // The values run from 33 to 121, so no byte is 1Ah, CR or LF. As 512 leaves 67 when divided by
  // 89, bytes one block apart differ, and a block that is repeated or skipped shows up.
  for (size_t i = 0; i < size; ++i)
    bytes.push_back(static_cast<char>('!' + i % 89));
  return bytes;
}

TEST_F(DosFileTest, TextFileReadsEveryByteAcrossBuffers) {
  // 1500 bytes span more than two 512-byte blocks, so the reader has to refill on the way.
  const std::string bytes = Pattern(1500);
  WriteFile("t.txt", bytes);
  TextFile f;
  ASSERT_EQ(f.Open("t.txt"), 0);
  std::string read;
  while (!f.Exhausted()) {
    // Peek leaves the position alone: the ReadByte after it must return the same byte.
    EXPECT_EQ(f.Peek(), static_cast<uint8_t>(bytes[read.size()]));
    read.push_back(static_cast<char>(f.ReadByte()));
  }
  EXPECT_EQ(read, bytes);
  // At the end every read gives 1Ah and stays there.
  EXPECT_TRUE(f.AtEnd());
  EXPECT_EQ(f.ReadByte(), 0x1A);
  EXPECT_EQ(f.ReadByte(), 0x1A);
  EXPECT_EQ(f.Peek(), 0x1A);
}

TEST_F(DosFileTest, A1AhByteIsTheEndForAtEndOnly) {
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  WriteFile("t.txt",
            "a\x1A"
            "b");
  TextFile f;
  ASSERT_EQ(f.Open("t.txt"), 0);
  EXPECT_EQ(f.ReadByte(), 'a');
  EXPECT_TRUE(f.AtEnd());
  EXPECT_FALSE(f.Exhausted());
  // Reading takes the 1Ah like any other byte, after which AtEnd is false again, with b still to
  // come.
  EXPECT_EQ(f.ReadByte(), 0x1A);
  EXPECT_FALSE(f.AtEnd());
  EXPECT_EQ(f.ReadByte(), 'b');
  EXPECT_TRUE(f.AtEnd());
  EXPECT_TRUE(f.Exhausted());
}

TEST_F(DosFileTest, TextFileOpen) {
  TextFile f;
  // These are the DOS codes 2, file not found, and 3, path not found.
  EXPECT_EQ(f.Open("missing.txt"), 2);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Open("NOFOLDER\\x.txt"), 3);
  // Text files are opened for reading only, so a read-only one opens.
  WriteFile("ro.txt", "x");
  MakeReadOnly("ro.txt");
  EXPECT_EQ(f.Open("ro.txt"), 0);
  EXPECT_EQ(f.ReadByte(), 'x');
  // The name is cut to 255 bytes.
  const std::string name(255, 'n');
  WriteFile(name, "cut");
  // The object is still open on ro.txt here, and Open switches it to the new file without a Close
  // in between.
  EXPECT_EQ(f.Open(name + "ignored"), 0);
  EXPECT_EQ(f.ReadByte(), 'c');
  f.Close();
  EXPECT_EQ(StopOf([&] { f.ReadByte(); }), InOutError::FileNotOpen);
}

TEST_F(DosFileTest, TextFileTakesAPendingErrorAtItsNextRead) {
  WriteFile("t.txt", "x");
  TextFile f;
  ASSERT_EQ(f.Open("t.txt"), 0);
  SetPendingIoError(InOutError::InvalidInput);
  // The pending error stops the read before a byte is taken and is cleared by doing so, so the
  // next read still gets x.
  EXPECT_EQ(StopOf([&] { f.ReadByte(); }), InOutError::InvalidInput);
  EXPECT_EQ(f.ReadByte(), 'x');
}

TEST_F(DosFileTest, TextOutFileBuffersLinesUntilFlush) {
  WriteFile("out.txt", "old contents that go");
  TextOutFile f;
  f.Rewrite("out.txt");
  // Rewrite empties the old file at once, before anything is flushed.
  EXPECT_EQ(ReadFile("out.txt"), "");
  f.Write("one");
  f.WriteLine(" line");
  f.WriteLine("");
  EXPECT_EQ(ReadFile("out.txt"), "");
  f.Flush();
  EXPECT_EQ(ReadFile("out.txt"), "one line\r\n\r\n");
  f.WriteLine("\x8C\xA5\xAD\xEE");
  // Close writes out the buffered line without a separate Flush.
  f.Close();
  EXPECT_EQ(ReadFile("out.txt"), "one line\r\n\r\n\x8C\xA5\xAD\xEE\r\n");
  EXPECT_EQ(StopOf([&] { f.WriteLine("closed"); }), InOutError::FileNotOpen);
}

TEST_F(DosFileTest, TextOutFileWritesAFullBufferAndFlushesWhenDestroyed) {
  const std::string text = Pattern(5000);
  {
    TextOutFile f;
    f.Rewrite("out.txt");
    f.Write(text);
    // No more than a buffer's worth is held back.
    EXPECT_GE(ReadFile("out.txt").size(), text.size() - 512);
    // Neither Flush nor Close follows, so the destructor at the end of this block has to write
    // what is still held back.
    f.Write("tail");
  }
  EXPECT_EQ(ReadFile("out.txt"), text + "tail");
}

TEST_F(DosFileTest, TextOutFileRewriteFailuresAreTheStop) {
  WriteFile("ro.txt", "");
  MakeReadOnly("ro.txt");
  TextOutFile f;
  EXPECT_EQ(StopOf([&] { f.Rewrite("ro.txt"); }), InOutError::AccessDenied);
  EXPECT_EQ(StopOf([&] { f.Rewrite("NOFOLDER\\x.txt"); }), InOutError::PathNotFound);
  // No drive Q: is mapped, which is a different error from a missing folder on a mapped drive.
  EXPECT_EQ(StopOf([&] { f.Rewrite("Q:\\x.txt"); }), InOutError::InvalidDrive);
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(DosFileTest, BinaryFileOpensForReadAndWrite) {
  BinaryFile f;
  EXPECT_EQ(f.Reset("missing.bin"), 2);
  WriteFile("ro.bin", "x");
  MakeReadOnly("ro.bin");
  // Code 5 is access denied. The file is opened for writing as well, so a read-only one is
  // refused, although TextFile opens one.
  EXPECT_EQ(f.Reset("ro.bin"), 5);
  EXPECT_EQ(f.Rewrite("ro.bin"), 5);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(StopOf([&] { f.FileSize(); }), InOutError::FileNotOpen);
}

TEST_F(DosFileTest, BinaryFileReadsSeeksAndSizes) {
  const std::string bytes = Pattern(10000);
  WriteFile("p.bin", bytes);
  BinaryFile f;
  ASSERT_EQ(f.Reset("p.bin"), 0);
  std::vector<char> block(100);
  f.BlockRead(block.data(), 100);
  EXPECT_EQ(std::string(block.begin(), block.end()), bytes.substr(0, 100));
  // The size is found without moving the position.
  EXPECT_EQ(f.FileSize(), 10000u);
  f.BlockRead(block.data(), 10);
  EXPECT_EQ(std::string(block.data(), 10), bytes.substr(100, 10));
  f.Seek(9995);
  uint32_t got = 0;
  // Five bytes remain after position 9995. With a count argument a short read is reported through
  // it; without one, as in the 11-byte read below with ten bytes left, it is a stop.
  f.BlockRead(block.data(), 100, got);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(std::string(block.data(), 5), bytes.substr(9995));
  f.Seek(9990);
  EXPECT_EQ(StopOf([&] { f.BlockRead(block.data(), 11); }), InOutError::ReadPastEnd);
  f.Close();
  EXPECT_EQ(StopOf([&] { f.Close(); }), InOutError::FileNotOpen);
}

TEST_F(DosFileTest, BinaryFileWrites) {
  BinaryFile f;
  ASSERT_EQ(f.Rewrite("w.bin"), 0);
  uint32_t written = 0;
  f.BlockWrite("abcdef", 6, written);
  EXPECT_EQ(written, 6u);
  EXPECT_EQ(f.FileSize(), 6u);
  f.Seek(2);
  // Two bytes are overwritten in place at offset 2, and the rest of the file stays: abcdef becomes
  // abXYef.
  f.BlockWrite("XY", 2, written);
  f.Close();
  EXPECT_EQ(ReadFile("w.bin"), "abXYef");
}

}  // namespace
