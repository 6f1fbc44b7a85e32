// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/page/page_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/input_script.h"
#include "platform/machine/machine.h"

namespace {

// The page's side (web/page.js): a frame as RGBA bytes; the next key's name,
// written into `buffer` (its length; 0 when no key waits).
// (JavaScript, which clang-format would take for C++.)
// clang-format off
EM_JS(void, vk_page_present, (const uint8_t* rgba, int width, int height), {
  vkPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, vk_page_take_key, (char* buffer, int size), {
  const name = vkPage.takeKey();
  if (name === null) return 0;
  stringToUTF8(name, buffer, size);
  return lengthBytesUTF8(name);
});
EM_JS(int, vk_page_key_waits, (), { return vkPage.keyWaits() ? 1 : 0; });
EM_JS(int, vk_page_shot_asked, (), { return vkPage.takeShotAsked() ? 1 : 0; });
EM_JS(void, vk_page_shot_written, (const char* file), {
  const name = UTF8ToString(file);
  vkPage.shotWritten(name, FS.readFile(name));
});
// clang-format on

// A wait gives the page its turn at least this often.
constexpr auto kLongestSleep = std::chrono::milliseconds(10);

}  // namespace

namespace frontend {

void PageFrontend::Pump(vpc::Machine& machine) {
  if (vk_page_shot_asked() != 0) WriteShot(machine);
  const vpc::TextCursor cursor = vpc::CurrentTextCursor(machine);
  if (machine.card().generation() == presented_generation_ && cursor == presented_cursor_) return;
  presented_generation_ = machine.card().generation();
  presented_cursor_ = cursor;
  Present(machine);
}

void PageFrontend::Present(vpc::Machine& machine) {
  vpc::CaptureScreen(machine, image_, presented_cursor_);
  const size_t count = size_t(image_.width) * size_t(image_.height);
  rgba_.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* rgb =
        image_.indexed ? &image_.palette[size_t{image_.pixels[i]} * 3] : &image_.pixels[i * 3];
    std::copy_n(rgb, 3, &rgba_[i * 4]);
    rgba_[i * 4 + 3] = 0xFF;
  }
  vk_page_present(rgba_.data(), image_.width, image_.height);
}

// As the window's Ctrl+F12 writes it: the screen as the program drew it.
void PageFrontend::WriteShot(vpc::Machine& machine) {
  vpc::ScreenImage image;
  vpc::CaptureScreen(machine, image);
  std::string error;
  if (const std::optional<std::filesystem::path> file = shots_.Write(image, error)) {
    vk_page_shot_written(file->c_str());
  } else {
    if (machine.config().notice) machine.config().notice("cannot write a screenshot: " + error);
  }
}

bool PageFrontend::GiveInput(vpc::Machine& machine) {
  bool given = false;
  std::array<char, 64> name{};
  for (int length; (length = vk_page_take_key(name.data(), int(name.size()))) > 0;) {
    const std::string_view key(name.data(), std::min<size_t>(size_t(length), name.size() - 1));
    if (const std::optional<vpc::KeyStroke> stroke = KeyFromName(key))
      given = machine.keyboard().Push(*stroke) || given;
  }
  return given;
}

bool PageFrontend::WaitUntil(vpc::Machine&, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (vk_page_key_waits() != 0) return true;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    const auto sleep = std::min<std::chrono::steady_clock::duration>(left, kLongestSleep);
    emscripten_sleep(static_cast<unsigned>(std::max<int64_t>(
        1, std::chrono::duration_cast<std::chrono::milliseconds>(sleep).count())));
  }
}

}  // namespace frontend
