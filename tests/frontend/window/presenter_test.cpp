// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/presenter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace frontend {

void PrintTo(const Size& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}
void PrintTo(const Rect& r, std::ostream* os) {
  *os << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}
void PrintTo(const ScaleStep& s, std::ostream* os) {
  *os << s.first << "/" << s.second << "@" << s.weight;
}
void PrintTo(const RowBand& b, std::ostream* os) {
  *os << b.count << " rows from " << b.first;
}

namespace {

constexpr ScalingOptions kAspect{true, false};
constexpr ScalingOptions kSquare{false, false};
constexpr ScalingOptions kAspectWhole{true, true};
constexpr ScalingOptions kSquareWhole{false, true};

TEST(WindowPresenterTest, EveryModeIsShownAtFourToThreeUnlessAspectIsOff) {
  EXPECT_EQ(ShownSize({320, 200}, kAspect), (Size{320, 240}));
  EXPECT_EQ(ShownSize({640, 400}, kAspect), (Size{640, 480}));
  EXPECT_EQ(ShownSize({800, 600}, kAspect), (Size{800, 600}));
  EXPECT_EQ(ShownSize({320, 200}, kSquare), (Size{320, 200}));
}

TEST(WindowPresenterTest, PlacesTheScreenLetterboxedAndCentred) {
  struct Case {
    Size mode;
    Size drawable;
    ScalingOptions options;
    Rect expected;
  };
  const Case cases[] = {
      {{320, 200}, {960, 720}, kAspect, {0, 0, 960, 720}},
      {{320, 200}, {1280, 720}, kAspect, {160, 0, 960, 720}},  // bars left and right
      {{320, 200}, {960, 1000}, kAspect, {0, 140, 960, 720}},  // bars above and below
      {{320, 200}, {961, 721}, kAspect, {0, 0, 961, 720}},     // odd sizes round down
      {{320, 200}, {960, 720}, kSquare, {0, 60, 960, 600}},
      {{640, 400}, {2560, 1440}, kAspect, {320, 0, 1920, 1440}},
      // Whole multiples of the shown size only.
      {{320, 200}, {1000, 800}, kAspectWhole, {20, 40, 960, 720}},
      {{320, 200}, {1000, 800}, kSquareWhole, {20, 100, 960, 600}},
      {{320, 200}, {639, 2000}, kSquareWhole, {159, 900, 320, 200}},
      // Smaller than one multiple: the shown size, cut at the edges.
      {{320, 200}, {200, 100}, kAspectWhole, {-60, -70, 320, 240}},
      {{320, 200}, {0, 0}, kAspect, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.drawable));
    EXPECT_EQ(PlaceScreen(c.mode, c.drawable, c.options), c.expected);
  }
}

TEST(WindowPresenterTest, OpensAtTheScaleThatFitsTheScreen) {
  EXPECT_EQ(OpeningWindowSize(3, kAspect, {}), (Size{960, 720}));
  EXPECT_EQ(OpeningWindowSize(3, kSquare, {1920, 1080}), (Size{960, 600}));
  EXPECT_EQ(OpeningWindowSize(3, kAspect, {1024, 700}), (Size{640, 480}));
  EXPECT_EQ(OpeningWindowSize(5, kAspect, {100, 100}), (Size{320, 240}));
  EXPECT_EQ(OpeningWindowSize(0, kAspect, {}), (Size{320, 240}));
}

TEST(WindowPresenterTest, PreScalesEachDirectionToJustCoverTheTarget) {
  // 320x200 at 4:3 in 960x720: exactly 3 across; 4 down, shrunk to 3.6.
  EXPECT_EQ(PreScaleFactors({320, 200}, {960, 720}, {}), (Size{3, 4}));
  EXPECT_EQ(PreScaleFactors({320, 200}, {960, 600}, {}), (Size{3, 3}));
  EXPECT_EQ(PreScaleFactors({640, 400}, {961, 721}, {}), (Size{2, 2}));
  EXPECT_EQ(PreScaleFactors({320, 200}, {100, 100}, {}), (Size{1, 1}));
  // The intermediate picture stays within the renderer's largest texture.
  EXPECT_EQ(PreScaleFactors({320, 200}, {3840, 2880}, {1000, 1000}), (Size{3, 5}));
  EXPECT_EQ(PreScaleFactors({320, 200}, {3840, 2880}, {100, 100}), (Size{1, 1}));
}

TEST(WindowPresenterTest, SharpScaleBlendsOnlyTargetPixelsStraddlingTwoSourcePixels) {
  // A whole multiple repeats each pixel.
  const std::vector<ScaleStep> across = SharpScaleSteps(320, 960, 3);
  ASSERT_EQ(across.size(), 960u);
  for (int i = 0; i < 960; ++i)
    EXPECT_EQ(across[size_t(i)], (ScaleStep{i / 3, i / 3, 0})) << i;
  // 200 rows made 800, shrunk to 720: the fourth target row lies across
  // the first two source rows (at 3.38 of the enlarged rows).
  const std::vector<ScaleStep> down = SharpScaleSteps(200, 720, 4);
  ASSERT_EQ(down.size(), 720u);
  EXPECT_EQ(down[0], (ScaleStep{0, 0, 0}));
  EXPECT_EQ(down[3], (ScaleStep{0, 1, 99}));
  EXPECT_EQ(down[719], (ScaleStep{199, 199, 0}));
  int blended = 0;
  for (size_t i = 1; i < down.size(); ++i) {
    EXPECT_LE(down[i - 1].first, down[i].first);
    EXPECT_LE(down[i].second - down[i].first, 1);
    blended += down[i].weight != 0;
  }
  EXPECT_GT(blended, 0);
  EXPECT_LT(blended, 200);
}

TEST(WindowPresenterTest, DrawsSharplyLetterboxedAndThenOnlyTheRowsThatChanged) {
  constexpr uint32_t kBorder = 0x11111111;
  constexpr uint32_t kDark = 0x00000000;
  constexpr uint32_t kLight = 0xFFFFFFFF;
  constexpr uint32_t kHalf = 0x7F7F7F7F;
  // One column of two pixels in the middle of a 3x3 target: a bar each side,
  // the row between the two pixels blended.
  const std::vector<uint32_t> source = {kDark, kLight};
  std::vector<uint32_t> target(9, 0);
  const PixelView view{target.data(), {3, 3}, 3};
  const Rect placed{1, 0, 1, 3};
  SharpSteps steps;
  EXPECT_EQ(DrawSharp(source, {1, 2}, view, placed, kBorder, steps), (RowBand{0, 3}));
  EXPECT_EQ(target, (std::vector<uint32_t>{kBorder, kDark, kBorder, kBorder, kHalf, kBorder,
                                           kBorder, kLight, kBorder}));

  // No row changed, nothing drawn; a changed lower pixel redraws the rows
  // that show it.
  std::fill(target.begin(), target.end(), 0);
  EXPECT_EQ(DrawSharp(source, {1, 2}, view, placed, kBorder, steps, {false, false}), (RowBand{}));
  EXPECT_EQ(target, std::vector<uint32_t>(9, 0));
  const std::vector<uint32_t> lower_dark = {kDark, kDark};
  EXPECT_EQ(DrawSharp(lower_dark, {1, 2}, view, placed, kBorder, steps, {false, true}),
            (RowBand{1, 2}));
  EXPECT_EQ(target, (std::vector<uint32_t>{0, 0, 0, 0, kDark, 0, 0, kDark, 0}));
}

}  // namespace
}  // namespace frontend
