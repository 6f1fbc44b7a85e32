// SPDX-License-Identifier: GPL-2.0-or-later
// The headless runner's input script parser on text of any bytes. A script
// it refuses says so with an InputScriptError, which is a normal end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const frontend::Step& step : frontend::ParseInputScript(text, "fuzz")) {
      // Every step that types has its keys.
      if ((step.kind == frontend::StepKind::Key || step.kind == frontend::StepKind::Type) &&
          step.keys.empty()) {
        std::abort();
      }
    }
  } catch (const frontend::InputScriptError&) {
  }
  return 0;
}
