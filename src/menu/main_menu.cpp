// SPDX-License-Identifier: GPL-2.0-or-later
#include "menu/main_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/korvn_settings.h"
#include "base/vk_logs.h"
#include "dos/crt.h"
#include "dos/realmode.h"
#include "script/script.h"
#include "video/palette.h"

namespace {

constexpr uint8_t kTransparent = 1;
constexpr uint8_t kVersionColour = 222;
constexpr uint16_t kVersionX = 3;
constexpr uint16_t kVersionY = 190;

constexpr float kStartStep = 11.0f;
constexpr float kBottomLevel = 10.0f;
constexpr float kTurnAboveLevel = 64.0f;
constexpr float kTopLevel = 63.0f;
// The DAC takes 6-bit components; a level that lands on 64 shows as full
// brightness instead of wrapping to black in the hardware's 6 bits.
constexpr float kBrightestDac = 63.0f;

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
// The scan codes of Up and Down, which come as the byte after an extended
// key's 0; the characters "H" and "P" have the same values.
constexpr uint8_t kUp = 72;
constexpr uint8_t kDown = 80;

void DrawEntry(uint8_t index, uint32_t colour) {
  const Tmenu& entry = settings.menu[index];
  MenuFont.DrawString(entry.x, entry.y, entry.caption, colour, kTransparent);
}

uint8_t DacLevel(float component) {
  // nearbyint under the default rounding mode: halves go to the even neighbour.
  return static_cast<uint8_t>(std::min(std::nearbyint(component), kBrightestDac));
}

void SetLevel(float value) {
  Level = {value, value, value};
}

}  // namespace

TVesaScreen Screen;
tlogo Background{};
uint8_t CurrentEntry = 0;
bool QuitMenu = false;
uint32_t LastTickCount = 0;
float CurrentStep = kStartStep;
TLevel Level;

void NoteStartTicks() {
  LastTickCount = BiosTickCount();
}

void RunGraphicalPhase() {
  if (logs) WriteLog("Loading Fonts");
  const std::string font_folder = settings.dir + "\\font";
  SystemFont.Create(font_folder, "sysfont.txt", kFontSpacing);
  MenuFont.Create(font_folder, "vrkfont.txt", kFontSpacing);
  // Always the 320x200 mode with 256 colours, whatever the configuration says.
  Screen.Init(TVbeMemMode::VGA, 0);
  SetMenuRamps();
  // Keys pressed during the intro pictures are not meant for the menu.
  while (KeyPressed())
    ReadKey();
  LoadLogo("mmenu.bmp", Background, 1);
  // The live preview starts again on the entry highlighted before (by its
  // index); on the last one when the menu has fewer now.
  if (CurrentEntry >= settings.menu_count) {
    CurrentEntry = settings.menu_count == 0 ? 0 : static_cast<uint8_t>(settings.menu_count - 1);
  }
  ShowMainMenu();
  MenuLoop();
}

void ShowMainMenu() {
  WriteLowMemBlock(kScreenWindow, Background.image.data(), sizeof Background.image);
  for (unsigned i = 0; i < settings.menu_count; ++i) {
    DrawEntry(static_cast<uint8_t>(i), settings.menu[i].colour);
  }
  for (unsigned i = 0; i < settings.label_count; ++i) {
    const TText& label = settings.labels[i];
    MenuFont.DrawString(label.x, label.y, label.text, label.colour, kTransparent);
  }
  DrawEntry(CurrentEntry, kHighlightColour);
  SetMenuRamps();
  VGA_Palette_Set(Background.palette, 0, 127);
  SystemFont.DrawString(kVersionX, kVersionY, version_text + release_date_text, kVersionColour,
                        kTransparent);
}

bool TimeChanged1() {
  const uint32_t now = BiosTickCount();
  if (now == LastTickCount) return false;
  LastTickCount = now;
  return true;
}

void AdvancePulse() {
  DrawEntry(CurrentEntry, kHighlightColour);
  Level.red += CurrentStep;
  Level.green += CurrentStep;
  Level.blue += CurrentStep;
  if (Level.red < kBottomLevel) {
    CurrentStep = settings.fade_up;
    SetLevel(kBottomLevel);
  }
  if (Level.red > kTurnAboveLevel) {
    CurrentStep = settings.fade_down;
    SetLevel(kTopLevel);
  }
  VGA_Palette_Blend(240, 0, 0, 0, 255, DacLevel(Level.red), DacLevel(Level.green),
                    DacLevel(Level.blue));
}

void HandleMenuKey(uint8_t key) {
  const auto last = static_cast<uint8_t>(settings.menu_count - 1);
  switch (key) {
    case kEnter: {
      const std::string& script = settings.menu[CurrentEntry].script;
      if (script == "quit") LQuit();
      LaunchScript(settings.dir + "\\script\\" + script);
      ShowMainMenu();
      break;
    }
    case kEscape:
      QuitMenu = true;
      break;
    case kUp:
      DrawEntry(CurrentEntry, settings.menu[CurrentEntry].colour);
      CurrentEntry = CurrentEntry == 0 ? last : static_cast<uint8_t>(CurrentEntry - 1);
      DrawEntry(CurrentEntry, kHighlightColour);
      break;
    case kDown:
      DrawEntry(CurrentEntry, settings.menu[CurrentEntry].colour);
      CurrentEntry = CurrentEntry == last ? 0 : static_cast<uint8_t>(CurrentEntry + 1);
      DrawEntry(CurrentEntry, kHighlightColour);
      break;
    default:
      break;
  }
}

void MenuLoop() {
  // Never waits: the pulse follows the BIOS tick, not the machine's speed.
  while (!QuitMenu) {
    if (TimeChanged1()) AdvancePulse();
    if (KeyPressed()) HandleMenuKey(ReadKey());
  }
}

void LQuit() {
  InitTextMode();
  Halt(0);
}

void ResetMainMenu() {
  Screen = TVesaScreen{};
  Background = tlogo{};
  CurrentEntry = 0;
  QuitMenu = false;
  LastTickCount = 0;
  CurrentStep = kStartStep;
  Level = TLevel{};
}
