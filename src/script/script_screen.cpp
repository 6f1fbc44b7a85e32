// SPDX-License-Identifier: GPL-2.0-or-later
// The picture, sprite and message commands. They write straight into the
// 64 KB display window at A0000h, 320 bytes a line, offsets modulo 64 KB.
#include <cstdint>
#include <memory>
#include <string>

#include "base/korvn_settings.h"
#include "base/vk_logs.h"
#include "dos/cp866_literal.h"
#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "dos/word_reader.h"
#include "font/ftga.h"
#include "font/menu_look.h"
#include "script/script_commands.h"
#include "video/picture.h"

namespace {

constexpr uint32_t kScreenStride = 320;
constexpr uint16_t kTransparentMode = 1;

uint16_t Low16(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFF);
}
uint8_t Low8(uint32_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

void CommandLogo(TextFile& script, ScriptRun&) {
  const std::string picture = ReadWord(script);
  if (logs) WriteLog(std::string(u8"[script]: загрузка фонового рисунка: "_cp866) + picture);
  // Zero-filled, so that a picture that cannot be read shows a black screen
  // in a black palette rather than whatever the memory held.
  const auto logo = std::make_unique<tlogo>();
  LoadLogo(picture, *logo, 255);
  WriteLowMemBlock(kScreenWindow, logo->image.data(), sizeof logo->image);
}

void CommandSprite(TextFile& script, ScriptRun& run) {
  const uint16_t x = Low16(ReadNumberArgument(script));
  const uint16_t y = Low16(ReadNumberArgument(script));
  const uint16_t mode = Low16(ReadNumberArgument(script));
  const std::string image = ReadWord(script);
  if (logs) WriteLog(std::string(u8"[script]: вывод спрайта: "_cp866) + image);
  uint16_t width = 0;
  uint16_t height = 0;
  TGA256_LoadFromFile(settings.dir + "\\sprites\\" + image, run.sprite_rows, width, height);
  for (uint32_t i = 0; i < height; ++i) {
    const auto row = run.sprite_rows[i];
    for (uint32_t j = 0; j < width; ++j) {
      const uint8_t v = row[j];
      if (mode == kTransparentMode && v == 0) continue;
      // No clipping: past column 319 the sprite goes on in the next line.
      WriteScreenWindow8((y + i) * kScreenStride + x + j, v);
    }
  }
}

void CommandMessage(TextFile& script, ScriptRun&) {
  const uint16_t x = Low16(ReadNumberArgument(script));
  const uint16_t y = Low16(ReadNumberArgument(script));
  const uint8_t colour = Low8(ReadNumberArgument(script));
  const uint8_t mode = Low8(ReadNumberArgument(script));
  const std::string text = ReadWord(script);
  SystemFont.DrawString(x, y, text, colour, mode);
}
