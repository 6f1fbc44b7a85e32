// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/vga/video_card.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace vpc {
namespace {

// Drives a VideoCard through its DAC ports and its cursor blink clock, and checks what a guest
// program or the display would then see. Palette data goes in through the write index and data
// ports and is checked both by reading the ports back and by looking at the stored palette. The
// port tests depend on call order, since the index, the component position and the read or write
// state carry over from one access to the next. Each test builds its own card, so none of this
// state passes between tests.
constexpr uint16_t kReadIndex = 0x3C7;
constexpr uint16_t kWriteIndex = 0x3C8;
constexpr uint16_t kData = 0x3C9;

// Palette() is fetched again on each call, so the result shows the card as it is now. Entry n
// takes bytes 3n to 3n+2: entry 5 is bytes 15, 16 and 17.
std::array<uint8_t, 3> Entry(const VideoCard& card, int index) {
  const auto palette = card.Palette();
  return {palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]};
}

TEST(VideoCardDac, WritesAdvanceAfterThreeComponentsAndReadBackTheSameWay) {
  VideoCard card(64 * 1024);
  card.WritePort(kWriteIndex, 5);
  // Six bytes fill entries 5 and 6 and leave the index at 7. Masked to 6 bits, 0xFF becomes 0x3F
  // and 0x41 becomes 0x01.
  for (uint8_t v : {10, 20, 30, 0xFF, 0x41, 0x3F})
    card.WritePort(kData, v);
  EXPECT_EQ(Entry(card, 5), (std::array<uint8_t, 3>{10, 20, 30}));
  // Only the low 6 bits are kept.
  EXPECT_EQ(Entry(card, 6), (std::array<uint8_t, 3>{0x3F, 0x01, 0x3F}));
  EXPECT_EQ(card.ReadPort(kWriteIndex), 7);
  EXPECT_EQ(card.ReadPort(kReadIndex), 0x00);  // state: writing

  // Gives the third entry of the nine-byte read below known values without touching the ports.
  card.SetPaletteEntry(7, 1, 2, 3);
  card.WritePort(kReadIndex, 5);
  EXPECT_EQ(card.ReadPort(kReadIndex), 0x03);  // state: reading
  std::array<uint8_t, 9> read{};
  for (uint8_t& v : read)
    v = card.ReadPort(kData);
  EXPECT_EQ(read, (std::array<uint8_t, 9>{10, 20, 30, 0x3F, 0x01, 0x3F, 1, 2, 3}));
}

TEST(VideoCardDac, IndexesWrapAndANewIndexDropsAHalfTriple) {
  VideoCard card(64 * 1024);
  card.WritePort(kWriteIndex, 255);
  for (uint8_t v : {1, 2, 3, 4, 5, 6})
    card.WritePort(kData, v);
  EXPECT_EQ(Entry(card, 255), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(Entry(card, 0), (std::array<uint8_t, 3>{4, 5, 6}));

  card.WritePort(kWriteIndex, 9);
  card.WritePort(kData, 40);
  card.WritePort(kData, 41);
  // Entry 9 has only two of its three components here. The new index must discard them, or 7 would
  // complete entry 9 and shift entry 10 by one component.
  card.WritePort(kWriteIndex, 10);
  for (uint8_t v : {7, 8, 9})
    card.WritePort(kData, v);
  EXPECT_EQ(Entry(card, 9), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(Entry(card, 10), (std::array<uint8_t, 3>{7, 8, 9}));

  card.WritePort(kReadIndex, 255);
  for (int i = 0; i < 3; ++i)
    card.ReadPort(kData);
  EXPECT_EQ(card.ReadPort(kData), 4);  // entry 0 follows entry 255
  card.WritePort(kReadIndex, 10);      // restarts at red
  EXPECT_EQ(card.ReadPort(kData), 7);
}

TEST(VideoCardDac, OnlyVisibleChangesMoveTheGeneration) {
  VideoCard card(64 * 1024);
  uint64_t seen = card.generation();
  // Each call also moves the mark forward, so a check covers only what happened since the check
  // before it.
  auto changed = [&] {
    const bool moved = card.generation() != seen;
    seen = card.generation();
    return moved;
  };
  card.WritePort(kWriteIndex, 3);
  card.WritePort(kData, 1);
  card.WritePort(kData, 2);
  EXPECT_FALSE(changed()) << "a half-written entry shows nothing";
  card.WritePort(kData, 3);
  EXPECT_TRUE(changed());
  card.WritePort(kReadIndex, 3);
  card.ReadPort(kData);
  EXPECT_FALSE(changed());
  card.SetDisplay(DisplayState{});
  EXPECT_TRUE(changed());
  card.SetDisplayStart(640);
  EXPECT_TRUE(changed());
  EXPECT_EQ(card.display().start_offset, 640u);
  card.LoadDefaultPalette();
  EXPECT_TRUE(changed());
}

TEST(VideoCardDac, DefaultPaletteHasTheStandardEntries) {
  VideoCard card(64 * 1024);
  card.LoadDefaultPalette();
  struct Case {
    int index;
    std::array<uint8_t, 3> rgb;
  };
  // Samples each part of the table: the 16 text colours, the grey ramp from 16 to 31, then nine
  // hue rings of 24 entries from 32 on (32, 56, 80 and so up to 247), and black from 248.
  const Case cases[] = {
      {0, {0, 0, 0}},     {1, {0, 0, 42}},    {6, {42, 21, 0}},    {7, {42, 42, 42}},
      {8, {21, 21, 21}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},     {23, {24, 24, 24}},
      {31, {63, 63, 63}}, {32, {0, 0, 63}},   {36, {63, 0, 63}},   {40, {63, 0, 0}},
      {44, {63, 63, 0}},  {48, {0, 63, 0}},   {52, {0, 63, 63}},   {56, {31, 31, 63}},
      {80, {45, 45, 63}}, {104, {0, 0, 28}},  {128, {14, 14, 28}}, {152, {20, 20, 28}},
      {176, {0, 0, 16}},  {200, {8, 8, 16}},  {224, {11, 11, 16}}, {247, {11, 12, 16}},
      {248, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Entry(card, c.index), c.rgb) << "entry " << c.index;
}

TEST(VideoCardCursor, BlinksEveryEightFramesFromWhereItsBlinkBegan) {
  using std::chrono::nanoseconds;
  // Eight frames at 70 a second; the integer division gives 114,285,714 ns.
  constexpr nanoseconds kHalf{8 * 1'000'000'000LL / 70};
  VideoCard card(64 * 1024);
  EXPECT_TRUE(card.CursorShown(nanoseconds(0)));
  EXPECT_TRUE(card.CursorShown(kHalf - nanoseconds(1)));
  EXPECT_FALSE(card.CursorShown(kHalf));
  EXPECT_TRUE(card.CursorShown(2 * kHalf));
  EXPECT_EQ(card.NextCursorBlink(nanoseconds(0)), kHalf);
  EXPECT_EQ(card.NextCursorBlink(kHalf), 2 * kHalf) << "the next change, not this one";

  // The odd 5 ns show that later blinks count from the restart: the next falls at 4 * kHalf + 5
  // ns, not at 4 * kHalf.
  const nanoseconds restart = 3 * kHalf + nanoseconds(5);  // hidden until now
  card.RestartCursorBlink(restart);
  EXPECT_TRUE(card.CursorShown(restart));
  EXPECT_FALSE(card.CursorShown(restart + kHalf));
  EXPECT_EQ(card.NextCursorBlink(restart), restart + kHalf);
}

}  // namespace
}  // namespace vpc
