// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;

// Checks that a FaultPlan makes chosen file calls fail, fall short or find a file read-only, and
// that the host files are left as the reported result says. The fixture hands one plan to the Dos
// and keeps a pointer to it, so rules added in the middle of a test apply to the calls that
// follow. Rules count the calls that match them, so the order of calls in a test is part of the
// test: one open more or less moves the failure to another line.
class DosFaults : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    plan_ = std::make_shared<FaultPlan>();
    dos().SetFaultPlan(plan_);
  }

  // Gives back just the error of the open. A handle that was opened is closed at once, so repeated
  // calls do not use up handles, and a failing close is reported without changing the result.
  DosError OpenRead(std::string_view path) {
    uint16_t h = 0;
    const DosError e = dos().Open(path, OpenAccess::Read, h);
    if (e == DosError::None) {
      EXPECT_EQ(dos().Close(h), DosError::None);
    }
    return e;
  }

  std::shared_ptr<FaultPlan> plan_;
};

TEST_F(DosFaults, TheNthMatchingCallFailsForAsManyCallsAsAsked) {
  WriteHost(c_ / "a.txt", "a");
  WriteHost(c_ / "pic.bmp", "b");
  // The number is the first matching call to fail. The first rule leaves out the error and the
  // count, which gives AccessDenied for one call; the second takes every name and fails two calls,
  // its 3rd and 4th.
  plan_->Fail(FaultOp::Open, 2, "*.BMP").Fail(FaultOp::Open, 3, DosError::FileNotFound, "", 2);
  // Opens of a.txt count only for the second rule; refused calls count for none.
  EXPECT_EQ(OpenRead("missing.bmp"), DosError::FileNotFound);
  EXPECT_EQ(OpenRead("PIC.BMP"), DosError::None);          // rule 1: 1st, rule 2: 1st
  EXPECT_EQ(OpenRead("a.txt"), DosError::None);            // rule 2: 2nd
  // Both rules are due on this call. The one added first gives the error, and the call still uses
  // up one of the two failures of the second.
  EXPECT_EQ(OpenRead("pic.bmp"), DosError::AccessDenied);  // rule 1: 2nd, rule 2: 3rd
  EXPECT_EQ(OpenRead("a.txt"), DosError::FileNotFound);    // rule 2: 4th
  EXPECT_EQ(OpenRead("a.txt"), DosError::None);
  EXPECT_EQ(OpenRead("pic.bmp"), DosError::None);
  // The call that both rules hit counts once, and the missing file at the start, which no rule
  // refused, does not count.
  EXPECT_EQ(plan_->failures(), 2u);

  // With no end, every call from the n-th on fails.
  plan_->Fail(FaultOp::Open, 1, "a.txt", 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(OpenRead("A.TXT"), DosError::AccessDenied);
}

TEST_F(DosFaults, ReadWriteAndCloseFaultsHitTheFileTheHandleNames) {
  WriteHost(c_ / "in.dat", "0123456789");
  // The rules name files although Read and Write are given just a handle, so a fault is matched by
  // the name the handle was opened with. With no error given, each operation has its own:
  // ReadFault and WriteFault.
  plan_->Fail(FaultOp::Read, 2, "in.dat").Fail(FaultOp::Write, 2, "out.dat");
  uint16_t in = 0, out = 0;
  ASSERT_EQ(dos().Open("in.dat", OpenAccess::ReadWrite, in), DosError::None);
  ASSERT_EQ(dos().Create("out.dat", out), DosError::None);
  char buffer[4];
  uint32_t n = 0;
  ASSERT_EQ(dos().Read(in, buffer, 4, n), DosError::None);
  EXPECT_EQ(dos().Read(in, buffer, 4, n), DosError::ReadFault);
  // The earlier read left 4 here, so the failed call itself must have set the count to 0.
  EXPECT_EQ(n, 0u);
  // The failed read moved nothing: the next one goes on from byte 4.
  ASSERT_EQ(dos().Read(in, buffer, 4, n), DosError::None);
  EXPECT_EQ(std::string(buffer, n), "4567");
  ASSERT_EQ(dos().Write(out, "ab", 2, n), DosError::None);
  EXPECT_EQ(dos().Write(out, "cd", 2, n), DosError::WriteFault);
  EXPECT_EQ(n, 0u);
  ASSERT_EQ(dos().Write(out, "ef", 2, n), DosError::None);

  // A failing close still gives the handle back.
  plan_->Fail(FaultOp::Close, 1, "out.dat");
  EXPECT_EQ(dos().Close(out), DosError::WriteFault);
  EXPECT_EQ(dos().Close(out), DosError::InvalidHandle);
  EXPECT_EQ(dos().Close(in), DosError::None);
  // The refused "cd" took no room, so "ef" follows "ab" directly, and the data is there although
  // the close reported a fault.
  EXPECT_EQ(ReadHost(c_ / "out.dat"), "abef");
  EXPECT_EQ(ReadHost(c_ / "in.dat"), "0123456789");
}

TEST_F(DosFaults, AFailingCreateOrDeleteLeavesTheFileAsItWas) {
  WriteHost(c_ / "keep.txt", "old");
  // The faults must come before the host file is touched, since a Create that got through would
  // empty it.
  plan_->Fail(FaultOp::Create, 1).Fail(FaultOp::Delete, 1, DosError::WriteFault);
  uint16_t h = 0;
  EXPECT_EQ(dos().Create("keep.txt", h), DosError::AccessDenied);
  EXPECT_EQ(dos().Delete("keep.txt"), DosError::WriteFault);
  EXPECT_EQ(ReadHost(c_ / "keep.txt"), "old");
  // Each rule was good for one failure, so this Create goes through and does empty the file.
  ASSERT_EQ(dos().Create("keep.txt", h), DosError::None);
  EXPECT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "keep.txt"), "");
}

TEST_F(DosFaults, ADiskThatFillsGivesShortWritesOnlyWhereItsPatternSays) {
  // The first write takes 3 of the 5 bytes, so 2 are left: "defg" stores "de" and the next write
  // stores nothing. All of them report success, and just the count tells that the disk is full.
  // The ten bytes to x.log do not match the pattern and use up no room.
  plan_->DiskFullAfter(5, "*.dat");
  uint16_t dat = 0, log = 0;
  ASSERT_EQ(dos().Create("a.dat", dat), DosError::None);
  ASSERT_EQ(dos().Create("x.log", log), DosError::None);
  uint32_t n = 0;
  ASSERT_EQ(dos().Write(dat, "abc", 3, n), DosError::None);
  EXPECT_EQ(n, 3u);
  ASSERT_EQ(dos().Write(log, "0123456789", 10, n), DosError::None);
  EXPECT_EQ(n, 10u);
  ASSERT_EQ(dos().Write(dat, "defg", 4, n), DosError::None);
  EXPECT_EQ(n, 2u);
  ASSERT_EQ(dos().Write(dat, "h", 1, n), DosError::None);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(dos().Close(dat), DosError::None);
  EXPECT_EQ(dos().Close(log), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "a.dat"), "abcde");
  EXPECT_EQ(ReadHost(c_ / "x.log"), "0123456789");
}

TEST_F(DosFaults, AFileTurnsReadOnlyAfterItsOpensOrWhenAnotherCallComes) {
  WriteHost(c_ / "f.bin", "data");
  WriteHost(c_ / "g.bin", "data");
  // The first rule counts opens of f.bin itself. In the second, a read of trigger makes a
  // different file, g.bin, read-only.
  plan_->ReadOnlyAfterOpens(2, "f.bin").ReadOnlyAfter(FaultOp::Read, 1, "trigger", "g.bin");
  uint16_t h = 0, kept = 0;
  ASSERT_EQ(dos().Open("f.bin", OpenAccess::ReadWrite, h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  ASSERT_EQ(dos().Open("f.bin", OpenAccess::ReadWrite, kept), DosError::None);  // the 2nd
  EXPECT_EQ(dos().Open("f.bin", OpenAccess::ReadWrite, h), DosError::AccessDenied);
  EXPECT_EQ(dos().Create("f.bin", h), DosError::AccessDenied);
  EXPECT_EQ(dos().Delete("F.BIN"), DosError::AccessDenied);
  // Read-only stops changes, not reading.
  EXPECT_EQ(OpenRead("f.bin"), DosError::None);
  // A handle opened before keeps its access.
  uint32_t n = 0;
  EXPECT_EQ(dos().Write(kept, "D", 1, n), DosError::None);
  EXPECT_EQ(dos().Close(kept), DosError::None);
  EXPECT_EQ(ReadHost(c_ / "f.bin"), "Data");

  // This passes because trigger has not been read yet; the same call after the read is refused.
  ASSERT_EQ(dos().Create("g.bin", h), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  WriteHost(c_ / "trigger", "t");
  ASSERT_EQ(dos().Open("trigger", OpenAccess::Read, h), DosError::None);
  char byte = 0;
  ASSERT_EQ(dos().Read(h, &byte, 1, n), DosError::None);
  ASSERT_EQ(dos().Close(h), DosError::None);
  EXPECT_EQ(dos().Create("g.bin", h), DosError::AccessDenied);

  // Takes effect at once, with no call to wait for, and the star covers trigger as well.
  plan_->MakeReadOnly("*");
  EXPECT_EQ(dos().Delete("trigger"), DosError::AccessDenied);
  EXPECT_TRUE(fs::exists(c_ / "trigger"));
}

}  // namespace
}  // namespace vpc::testing
