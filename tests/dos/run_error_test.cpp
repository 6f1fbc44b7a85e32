// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/run_error.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/launcher_fixture.h"

namespace {

// Checks how an I/O error becomes a stop and how that stop is reported. A failing call throws a
// RunErrorStop that carries the error and an address, and the three report lines are built from
// those two values. An error can also be set as pending, to be thrown later by CheckIo. That
// pending error is kept outside the fixture and the stop objects, so a test that sets one has to
// use it up or clear it.
class RunErrorTest : public LauncherTest {};

// Runs `fail` and returns the stop it threw. When nothing is thrown it records a test failure and
// returns an empty stop, so the caller still has a value to compare.
RunErrorStop StopOf(void (*fail)()) {
  try {
    fail();
  } catch (const RunErrorStop& stop) {
    return stop;
  }
  ADD_FAILURE() << "no stop";
  return {};
}

// FailHere and FailThere have the same body on purpose: their stops can differ only by the place
// of the call, which the address test relies on.
void FailHere() {
  RunError(InOutError::FileNotFound);
}
void FailThere() {
  RunError(InOutError::FileNotFound);
}

TEST_F(RunErrorTest, ReportLines) {
  const RunErrorStop stop{InOutError::InvalidInput, 0x0040AB1C};
  EXPECT_EQ(RunErrorReportLine1(stop), "An unhandled exception occurred at $0040AB1C :");
  EXPECT_EQ(RunErrorReportLine2(stop), "EInOutError : Invalid input");
  EXPECT_EQ(RunErrorReportLine3(stop), "  $0040AB1C");
}

TEST_F(RunErrorTest, TheAddressBelongsToTheFailingCall) {
  const RunErrorStop here = StopOf(FailHere);
  EXPECT_EQ(here.error, InOutError::FileNotFound);
  // The same call must give the same address each time, so the address can serve to find the
  // failing place.
  EXPECT_EQ(StopOf(FailHere).address, here.address);
  EXPECT_NE(StopOf(FailThere).address, here.address);
  EXPECT_EQ(here.address % 4, 0u);
  EXPECT_TRUE(
      std::regex_match(RunErrorReportLine1(here),
                       std::regex(R"(An unhandled exception occurred at \$[0-9A-F]{8} :)")));
  // The text before the address is 35 characters long, so substr(35, 9) takes the '$' and its
  // eight digits.
  EXPECT_EQ(RunErrorReportLine3(here), "  " + RunErrorReportLine1(here).substr(35, 9));
}

TEST_F(RunErrorTest, ErrorTexts) {
  const struct {
    uint16_t dos_error;
    InOutError error;
    const char* text;
  } cases[] = {
      {2, InOutError::FileNotFound, "File not found"},
      {3, InOutError::PathNotFound, "Path not found"},
      {4, InOutError::TooManyOpenFiles, "Too many open files"},
      {5, InOutError::AccessDenied, "Access denied"},
      {6, InOutError::InvalidFileHandle, "Invalid file handle"},
      {15, InOutError::InvalidDrive, "Invalid drive specified"},
      {16, InOutError::CannotRemoveCurrentDir, "Cannot remove current directory"},
      {29, InOutError::WriteFault, "Write fault"},
      {30, InOutError::ReadFault, "Read fault"},
      {100, InOutError::ReadPastEnd, "Read past end of file"},
      {101, InOutError::DiskFull, "Disk Full"},
      {102, InOutError::FileNotAssigned, "File not assigned"},
      {103, InOutError::FileNotOpen, "File not open"},
      {104, InOutError::FileNotOpenForInput, "File not open for input"},
      {105, InOutError::FileNotOpenForOutput, "File not open for output"},
      {106, InOutError::InvalidInput, "Invalid input"},
      {123, InOutError::InvalidFilename, "Invalid filename"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InOutErrorText(c.error), c.text);
    try {
      RunErrorFromDos(c.dos_error);
      ADD_FAILURE() << c.dos_error;
    } catch (const RunErrorStop& stop) {
      EXPECT_EQ(stop.error, c.error) << c.dos_error;
    }
  }
  // 87 is not in the table, so the text falls back to the bare number in decimal.
  EXPECT_EQ(InOutErrorText(static_cast<InOutError>(87)), "I/O error 87");
}

TEST_F(RunErrorTest, ReportGoesToTheConsole) {
  WriteRunErrorReport({InOutError::DiskFull, 0x00412340});
  EXPECT_EQ(ConsoleText(),
            "An unhandled exception occurred at $00412340 :\n"
            "EInOutError : Disk Full\n"
            "  $00412340\n");
  // A text row is 80 cells of two bytes, hence 160, and "EInOutError : " fills columns 0 to 13, so
  // the error text starts at column 14.
  EXPECT_EQ(m().Read8(vpc::kTextScreen + 160 * 1 + 14 * 2), 'D');  // row 1, column 14
}

TEST_F(RunErrorTest, PendingErrorStopsOnceAtTheNextCheck) {
  EXPECT_NO_THROW(CheckIo());
  SetPendingIoError(InOutError::InvalidInput);
  SetPendingIoError(InOutError::FileNotFound);  // the first error stays
  try {
    CheckIo();
    ADD_FAILURE() << "no stop";
  } catch (const RunErrorStop& stop) {
    EXPECT_EQ(stop.error, InOutError::InvalidInput);
  }
  // The throw used up the pending error, so a second check passes.
  EXPECT_NO_THROW(CheckIo());
  SetPendingIoError(InOutError::InvalidInput);
  ClearPendingIoError();
  EXPECT_NO_THROW(CheckIo());
}

}  // namespace
