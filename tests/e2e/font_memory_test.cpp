// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

using e2e::LauncherFolder;

// What the two fonts below may add to the peak of the same menu with the
// demo's own fonts: the 16 MB of pixels that the second one reads (it adds
// 16.5 MB), with room for a sanitizer's redzones and store of freed blocks
// (58 MB under AddressSanitizer); far below what a picture's shape alone
// would cost (1.3 GB with one allocation a row).
constexpr long kExtraLimitKb = 80 * 1024;

std::string EveryCodeNames(const std::string& picture) {
  std::string description;
  for (int code = 0; code < 256; ++code)
    description += std::to_string(code) + " " + picture + "\r\n";
  // Code 256 has no slot: the closing entry leaves every picture in place.
  return description + "256 end\r\n";
}

// The system font names an 18-byte picture of 0 x 65535 for every code, the
// menu font one of 1 x 65535 (64 KB): rows of no pixels, and rows of one,
// must not cost more than the pixels the files hold.
TEST(FontMemory, GlyphPicturesOfExtremeShapesCostWhatTheirFilesHold) {
  const LauncherFolder plain("font_memory_plain");
  e2e::MenuFolder(plain);
  const e2e::RunResult baseline = plain.Run("wait 3\nkey Esc\n");
  ASSERT_EQ(baseline.exit_code, 0) << baseline.err;

  const LauncherFolder folder("font_memory");
  e2e::MenuFolder(folder);
  folder.Write("res/font/empty.tga", e2e::MakeTga(0, 65535, {}));
  folder.Write("res/font/tall.tga", e2e::MakeTga(1, 65535, std::vector<uint8_t>(65535, 1)));
  folder.Write("res/font/sysfont.txt", EveryCodeNames("empty.tga"));
  folder.Write("res/font/vrkfont.txt", EveryCodeNames("tall.tga"));
  const e2e::RunResult run = folder.Run("wait 3\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  RecordProperty("peak_rss_kb", std::to_string(run.peak_rss_kb));
  RecordProperty("baseline_peak_rss_kb", std::to_string(baseline.peak_rss_kb));
  EXPECT_LT(run.peak_rss_kb - baseline.peak_rss_kb, kExtraLimitKb)
      << "peak " << run.peak_rss_kb << " kB against " << baseline.peak_rss_kb << " kB";
}

}  // namespace
