// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/page/page_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "frontend/input_recording.h"
#include "frontend/input_script.h"
#include "platform/bios/clock.h"
#include "platform/machine/machine.h"

namespace {

// The page's side (web/page.js): how the canvas is scaled; a frame as RGBA
// bytes; the next thing the player did, written into `buffer` (its length;
// 0 when nothing waits): a key's name, or one of the page's own requests
// below; a file written for the player to keep.
// (JavaScript, which clang-format would take for C++.)
// clang-format off
EM_JS(void, vk_page_scaling, (int aspect, int integer), {
  vkPage.scaling(aspect !== 0, integer !== 0);
});
EM_JS(void, vk_page_present, (const uint8_t* rgba, int width, int height, int top, int rows), {
  vkPage.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                 top, rows);
});
EM_JS(int, vk_page_take_input, (char* buffer, int size), {
  const name = vkPage.takeInput();
  if (name === null) return 0;
  stringToUTF8(name, buffer, size);
  return lengthBytesUTF8(name);
});
EM_JS(int, vk_page_input_waits, (), { return vkPage.inputWaits() ? 1 : 0; });

// A file written for the player to keep: offered as a download.
EM_JS(void, vk_page_offer, (const char* file, const char* type), {
  const name = UTF8ToString(file);
  vkPage.offer(name, FS.readFile(name), UTF8ToString(type));
});
// clang-format on

extern "C" {
// Returns to the browser for `ms` milliseconds, or until the player does
// something (page_sleep.js).
void vk_page_sleep(int ms);
}

// The page's requests among the keys (no key has such a name).
constexpr std::string_view kShotAsked = "!shot";
constexpr std::string_view kCaptureAsked = "!capture";

// As the program says what the virtual PC tells it: on the page's status.
void Say(vpc::Machine& machine, const std::string& line) {
  if (machine.config().notice) machine.config().notice(line);
}

}  // namespace

namespace frontend {

PageFrontend::PageFrontend(const WindowOptions& options)
    : recording_(options.recording), captures_(options.screenshot_folder, options.recording) {
  vk_page_scaling(options.scaling.aspect ? 1 : 0, options.scaling.integer_scaling ? 1 : 0);
}

void PageFrontend::Pump(vpc::Machine& machine) {
  if (recording_ != nullptr) {
    if (const std::optional<uint64_t> after = machine.OutOfStepAfter()) {
      recording_->FellBehind(*after);
    }
  }
  std::string error;
  const auto file = captures_.PumpCapture(machine, error);
  CaptureEnded(machine, file, error);
  const vpc::TextCursor cursor = vpc::CurrentTextCursor(machine);
  if (machine.card().generation() == presented_generation_ && cursor == presented_cursor_) return;
  presented_generation_ = machine.card().generation();
  presented_cursor_ = cursor;
  Present(machine);
}

// A capture that the run's end cuts short is written with what it has, as
// the window's is.
void PageFrontend::RunEnded(vpc::Machine& machine) {
  std::string error;
  const auto file = captures_.EndCapture(error);
  CaptureEnded(machine, file, error);
}

void PageFrontend::CaptureEnded(vpc::Machine& machine,
                                const std::optional<std::filesystem::path>& file,
                                const std::string& error) {
  if (file) {
    vk_page_offer(file->c_str(), "image/gif");
  } else if (!error.empty()) {
    Say(machine, "cannot write the capture " + captures_.capture_file().string() + ": " + error);
  }
}

void PageFrontend::Present(vpc::Machine& machine) {
  vpc::CaptureScreen(machine, image_, presented_cursor_);
  // Only the rows that show a change: the pulse's palette steps recolour
  // the highlighted entry's rows and nothing else.
  const std::vector<bool>& changed = changes_.Take(image_, false);
  const auto first = std::find(changed.begin(), changed.end(), true);
  if (first == changed.end()) return;
  const auto top = size_t(first - changed.begin());
  const auto bottom = size_t(changed.rend() - std::find(changed.rbegin(), changed.rend(), true));
  const auto width = size_t(image_.width);
  rgba_.resize(width * size_t(image_.height));
  // WebAssembly is little-endian: R, G, B, A in memory.
  const auto rgba = [](const uint8_t* rgb) {
    return uint32_t{rgb[0]} | uint32_t{rgb[1]} << 8 | uint32_t{rgb[2]} << 16 | 0xFF000000u;
  };
  if (image_.indexed) {
    std::array<uint32_t, 256> colours{};
    for (size_t c = 0; c < colours.size(); ++c)
      colours[c] = rgba(&image_.palette[c * 3]);
    for (size_t i = top * width; i < bottom * width; ++i)
      rgba_[i] = colours[image_.pixels[i]];
  } else {
    for (size_t i = top * width; i < bottom * width; ++i)
      rgba_[i] = rgba(&image_.pixels[i * 3]);
  }
  vk_page_present(reinterpret_cast<const uint8_t*>(rgba_.data()), image_.width, image_.height,
                  int(top), int(bottom - top));
}

// In the order they came, up to a key: the program takes that before it
// waits again, and what came after it waits for that (as a replay gives one
// step at each wait). Screenshots and captures are the screen as the
// program left it, now that it waits.
bool PageFrontend::GiveInput(vpc::Machine& machine) {
  std::array<char, 64> buffer{};
  for (int length; (length = vk_page_take_input(buffer.data(), int(buffer.size()))) > 0;) {
    const std::string_view name(buffer.data(), std::min<size_t>(size_t(length), buffer.size() - 1));
    const uint64_t tick = vpc::Clock::TickAt(machine.VirtualNow());
    std::string error;
    if (name == kShotAsked) {
      if (const auto file = captures_.Shot(machine, tick, error))
        vk_page_offer(file->c_str(), "image/png");
      if (!error.empty()) Say(machine, "cannot write a screenshot: " + error);
    } else if (name == kCaptureAsked) {
      captures_.StartCapture(machine, tick, error);
      if (!error.empty()) Say(machine, "cannot write a capture: " + error);
    } else if (Give(machine, name)) {
      return true;
    }
  }
  return false;
}

bool PageFrontend::Give(vpc::Machine& machine, std::string_view name) {
  const std::optional<vpc::KeyStroke> stroke = KeyFromName(name);
  // A full buffer drops the key, as the BIOS does.
  if (!stroke || !machine.keyboard().Push(*stroke)) return false;
  if (recording_ != nullptr) recording_->Key(*stroke, vpc::Clock::TickAt(machine.VirtualNow()));
  return true;
}

bool PageFrontend::WaitUntil(vpc::Machine&, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (vk_page_input_waits() != 0) return true;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    // Rounded up: a timer that fires early would only come back to sleep.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    vk_page_sleep(static_cast<int>(std::min<int64_t>(ms, INT32_MAX)));
  }
}

}  // namespace frontend
