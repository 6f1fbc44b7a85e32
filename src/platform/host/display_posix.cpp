#include <stdlib.h>

#include "platform/host/display.h"

namespace vpc::host {

// An X or Wayland display is named in the environment.
bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace vpc::host
