// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// Tests ReadWholeFile on a scratch folder: a file within the limit comes back whole, and a refusal
// returns false with its reason in words.
class HostFileTest : public testing::Test {
 protected:
  test_support::ScratchFolder scratch_;
  // Initialised from scratch_, so it has to stay declared after it.
  const fs::path folder_ = scratch_.path();
};

TEST_F(HostFileTest, ReadsAWholeFileUpToItsLimit) {
  ::WriteFile(folder_ / "five.txt", "12345");
  std::string contents;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(folder_ / "five.txt", 5, contents, error)) << error;
  EXPECT_EQ(contents, "12345");
  // The limit is inclusive: five bytes pass with a limit of 5 and fail with 4. The failed call
  // must also clear contents, which still holds 12345 from the read before.
  EXPECT_FALSE(ReadWholeFile(folder_ / "five.txt", 4, contents, error));
  EXPECT_EQ(error, "longer than 4 bytes");
  EXPECT_EQ(contents, "");
}

TEST_F(HostFileTest, SaysWhyAFileCannotBeRead) {
  std::string contents;
  std::string error;
  EXPECT_FALSE(ReadWholeFile(folder_ / "none.txt", 100, contents, error));
  EXPECT_EQ(error, "no such file");
  EXPECT_FALSE(ReadWholeFile(folder_, 100, contents, error));
  EXPECT_EQ(error, "a folder, not a file");
}

}  // namespace
}  // namespace vpc::host
