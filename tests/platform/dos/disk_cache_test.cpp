// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/host_file_cache.h"
#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;

// The disk cache under the DOS file calls: reads, other handles and the host
// file must see every write as if it had gone to the host at once. Writes
// pass on blocks just read from a source file, as a copy does: whole blocks
// may wait in the cache.
class DiskCache : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>((i * 7919) >> 5);
    WriteHost(c_ / "source.bin", bytes);
    ASSERT_EQ(dos().Open("source.bin", OpenAccess::Read, source_), DosError::None);
  }
  // The next `count` bytes of the source, read through DOS.
  std::string FromSource(size_t count) {
    std::string bytes(count, '\0');
    uint32_t got = 0;
    EXPECT_EQ(dos().Read(source_, bytes.data(), count, got), DosError::None);
    EXPECT_EQ(got, count);
    return bytes;
  }
  uint16_t source_ = 0;
};

TEST_F(DiskCache, ReadsSeeksAndTruncationsSeeTheFileAsWritten) {
  std::string model;  // what the file holds
  size_t position = 0;
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("data.bin", h), DosError::None);
  const auto write = [&](size_t count) {
    const std::string bytes = FromSource(count);
    uint32_t written = 0;
    ASSERT_EQ(dos().Write(h, bytes.data(), count, written), DosError::None);
    ASSERT_EQ(written, count);
    if (model.size() < position + count) model.resize(position + count);
    model.replace(position, count, bytes);
    position += count;
  };
  const auto read = [&](size_t count) {
    std::string bytes(count, '\0');
    uint32_t got = 0;
    ASSERT_EQ(dos().Read(h, bytes.data(), count, got), DosError::None);
    const std::string want = model.substr(std::min(position, model.size()), count);
    ASSERT_EQ(got, want.size()) << position;
    EXPECT_EQ(bytes.substr(0, got), want) << position;
    position += got;
  };
  const auto seek = [&](size_t to) {
    ASSERT_EQ(dos().Seek(h, to), DosError::None);
    position = to;
  };
  const size_t big = HostFile::kBufferBytes + 1000;
  for (int i = 0; i < 200; ++i)
    write(2048);  // more than one buffer
  seek(100);
  read(10);     // a read after writes
  write(5000);  // a write after read-ahead lands where the reads stopped
  read(3000);
  seek(0);
  read(big);  // larger than the buffer
  write(big);
  seek(model.size() - 10);
  read(100);  // at the end: short
  seek(50000);
  uint32_t written = 9;
  ASSERT_EQ(dos().Write(h, "", 0, written), DosError::None);  // ends the file here
  model.resize(50000);
  seek(49990);
  read(100);
  // Another handle sees what this one wrote, before it is closed.
  seek(0);
  write(10);
  uint16_t other = 0;
  ASSERT_EQ(dos().Open("data.bin", OpenAccess::Read, other), DosError::None);
  char head[10];
  uint32_t got = 0;
  ASSERT_EQ(dos().Read(other, head, 10, got), DosError::None);
  EXPECT_EQ(std::string(head, got), model.substr(0, 10));
  write(10);
  ASSERT_EQ(dos().Read(other, head, 10, got), DosError::None);
  EXPECT_EQ(std::string(head, got), model.substr(10, 10));
  EXPECT_EQ(dos().Close(other), DosError::None);
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "data.bin"), model);
}

// A file size limit makes the host refuse writes past it (EFBIG): a fault
// that is not a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(DiskCache, AWriteOutThatFailsIsReportedByAWriteOrAtClose) {
  uint16_t h = 0;
  uint32_t written = 0;
  const auto copy_block = [&] {
    const std::string block = FromSource(2048);
    ASSERT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::None);
    EXPECT_EQ(written, block.size());
  };
  {
    FileSizeLimit limit(4096);
    // Three blocks wait in the cache; only two fit: Close reports it.
    ASSERT_EQ(dos().Create("close.bin", h), DosError::None);
    for (int i = 0; i < 3; ++i)
      copy_block();
    EXPECT_EQ(dos().Close(h), DosError::WriteFault);

    // A seek writes the cache out; the next Write reports what failed.
    ASSERT_EQ(dos().Create("seek.bin", h), DosError::None);
    for (int i = 0; i < 3; ++i)
      copy_block();
    ASSERT_EQ(dos().Seek(h, 0), DosError::None);
    const std::string block = FromSource(2048);
    EXPECT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::WriteFault);
    EXPECT_EQ(dos().Close(h), DosError::None);  // reported once

    // A write that is no copy goes to the host at once, and fails at once.
    ASSERT_EQ(dos().Create("log.txt", h), DosError::None);
    const std::string line(5000, 'l');
    EXPECT_EQ(dos().Write(h, line.data(), line.size(), written), DosError::WriteFault);
    EXPECT_EQ(dos().Close(h), DosError::None);
  }
  EXPECT_EQ(fs::file_size(c_ / "close.bin"), 4096u);
}

// Whole blocks may wait; what waits is on the host before a search,
// another handle or a started program looks at the file, and any other
// write is on the host, with every block before it, when Write returns.
TEST_F(DiskCache, WaitingBlocksAreOnTheHostBeforeAnythingElseLooks) {
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("data.bin", h), DosError::None);
  std::string want;
  const auto blocks = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const std::string block = FromSource(HostFile::kBlockBytes);
      uint32_t written = 0;
      ASSERT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::None);
      want += block;
    }
  };
  blocks(3);
  DosSearch search;
  ASSERT_EQ(dos().FindFirst("data.bin", 0, search), DosError::None);
  EXPECT_EQ(search.size, want.size());

  blocks(3);
  uint16_t other = 0;
  ASSERT_EQ(dos().Open("data.bin", OpenAccess::Read, other), DosError::None);
  std::string seen(want.size(), '\0');
  uint32_t got = 0;
  ASSERT_EQ(dos().Read(other, seen.data(), seen.size(), got), DosError::None);
  EXPECT_EQ(seen.substr(0, got), want);
  blocks(3);  // the other handle, already open, reads on
  const size_t before = seen.size();
  seen.assign(want.size() - before, '\0');
  ASSERT_EQ(dos().Read(other, seen.data(), seen.size(), got), DosError::None);
  EXPECT_EQ(seen.substr(0, got), want.substr(before));
  EXPECT_EQ(dos().Close(other), DosError::None);

  blocks(3);
  fs::create_directory(c_ / "out");
  WriteHost(c_ / "size.sh", "#!/bin/sh\nwc -c < data.bin > out/size.txt\n");
  fs::permissions(c_ / "size.sh", fs::perms::owner_all);
  int code = -1;
  ASSERT_EQ(dos().Exec("size.sh", "", code, {}), DosError::None);
  EXPECT_EQ(std::stoul(ReadHost(c_ / "out" / "size.txt")), want.size());

  blocks(3);
  uint32_t written = 0;
  ASSERT_EQ(dos().Write(h, "a line\r\n", 8, written), DosError::None);
  want += "a line\r\n";
  EXPECT_EQ(ReadHost(c_ / "data.bin"), want);
  EXPECT_EQ(dos().Close(h), DosError::None);
}

// Blocks that wait hold the source's bytes as they were read, even when the
// source is written to and closed before they are out.
TEST_F(DiskCache, WaitingBlocksHoldTheSourceAsRead) {
  const std::string original = ReadHost(c_ / "source.bin");
  uint16_t other = 0;
  ASSERT_EQ(dos().Open("source.bin", OpenAccess::ReadWrite, other), DosError::None);
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("copy.bin", h), DosError::None);
  uint32_t written = 0;
  std::string want;
  for (int i = 0; i < 300; ++i) {  // past one buffer of what may wait
    const std::string block = FromSource(2048);
    ASSERT_EQ(dos().Write(h, block.data(), block.size(), written), DosError::None);
    want += block;
  }
  ASSERT_EQ(dos().Seek(other, static_cast<uint32_t>(want.size() - 4)), DosError::None);
  ASSERT_EQ(dos().Write(other, "XXXX", 4, written), DosError::None);
  ASSERT_EQ(dos().Close(other), DosError::None);
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "copy.bin"), want);
  EXPECT_EQ(want, original.substr(0, want.size()));
}

// A copy loop whose source moves back, or changes on the host after its
// bytes were read, writes what it read, where it wrote it: the blocks wait
// past the points where the source's read-ahead is filled anew.
TEST_F(DiskCache, ACopyWritesWhatItReadAsItsSourceMovesAndChanges) {
  constexpr int kBlock = 2048;
  // Enough blocks to take the copy past where the read-ahead is filled anew.
  constexpr int kPastOneReadAhead = HostFile::kBufferBytes / kBlock + 8;
  // Back into the second read-ahead, off the blocks' grid.
  constexpr uint32_t kBack = HostFile::kBufferBytes + 4464;
  std::string original(4 * HostFile::kBufferBytes, '\0');
  for (size_t i = 0; i < original.size(); ++i)
    original[i] = static_cast<char>((i * 7919) >> 5);
  WriteHost(c_ / "big.bin", original);
  uint16_t source = 0;
  ASSERT_EQ(dos().Open("big.bin", OpenAccess::Read, source), DosError::None);
  uint16_t h = 0;
  ASSERT_EQ(dos().Create("copy.bin", h), DosError::None);
  std::string want;
  const auto copy_block = [&] {
    std::string block(kBlock, '\0');
    uint32_t n = 0;
    ASSERT_EQ(dos().Read(source, block.data(), kBlock, n), DosError::None);
    ASSERT_EQ(n, uint32_t{kBlock});
    ASSERT_EQ(dos().Write(h, block.data(), kBlock, n), DosError::None);
    ASSERT_EQ(n, uint32_t{kBlock});
    want += block;
  };
  for (int i = 0; i < kPastOneReadAhead; ++i)
    copy_block();
  // Back inside the read-ahead, and on past its end: a copy that starts anew.
  ASSERT_EQ(dos().Seek(source, kBack), DosError::None);
  for (int i = 0; i < kPastOneReadAhead; ++i)
    copy_block();
  // Another program rewrites the whole source; what was read stays read.
  WriteHost(c_ / "big.bin", std::string(original.size(), 'X'));
  copy_block();
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(dos().Close(source), DosError::None);
  const std::string copied = ReadHost(c_ / "copy.bin");
  ASSERT_EQ(copied.size(), want.size());
  EXPECT_TRUE(copied == want) << "the copy differs from what was read";
  const size_t first = size_t{kPastOneReadAhead} * kBlock;
  EXPECT_TRUE(want.substr(0, first) == original.substr(0, first));
  EXPECT_TRUE(want.substr(first, first) == original.substr(kBack, first));
}

// Seeks inside the read-ahead, and reads at the end of a file whose size is
// known, give the file's bytes; a file grown by another handle is read to
// its new end.
TEST_F(DiskCache, SeeksInsideReadAheadAndReadsAtTheEnd) {
  const std::string bytes = ReadHost(c_ / "source.bin");
  const auto read_at = [&](uint32_t at, uint32_t count) {
    EXPECT_EQ(dos().Seek(source_, at), DosError::None);
    std::string got(count, '\0');
    uint32_t n = 0;
    EXPECT_EQ(dos().Read(source_, got.data(), count, n), DosError::None);
    got.resize(n);
    EXPECT_EQ(got, bytes.substr(std::min<size_t>(at, bytes.size()), count)) << at;
  };
  for (const auto& [at, count] : std::vector<std::pair<uint32_t, uint32_t>>{{100, 10},
                                                                            {50, 100},
                                                                            {110, 5},
                                                                            {0, 2048},
                                                                            {60000, 10000},
                                                                            {1000, 3},
                                                                            {(1u << 20) - 5, 100},
                                                                            {(1u << 20) - 100, 50},
                                                                            {1u << 20, 10},
                                                                            {(1u << 20) + 7, 1}})
    read_at(at, count);
  uint16_t other = 0;
  ASSERT_EQ(dos().Open("source.bin", OpenAccess::Write, other), DosError::None);
  ASSERT_EQ(dos().Seek(other, 1u << 20), DosError::None);
  uint32_t written = 0;
  ASSERT_EQ(dos().Write(other, "tail", 4, written), DosError::None);
  ASSERT_EQ(dos().Close(other), DosError::None);
  char tail[10];
  uint32_t got = 0;
  ASSERT_EQ(dos().Seek(source_, 1u << 20), DosError::None);
  ASSERT_EQ(dos().Read(source_, tail, sizeof tail, got), DosError::None);
  EXPECT_EQ(std::string(tail, got), "tail");
}

}  // namespace
}  // namespace vpc::testing
