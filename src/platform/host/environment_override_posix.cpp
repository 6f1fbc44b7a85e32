// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/environment_override.h"

#include <stdlib.h>

#include <utility>

namespace vpc::host {

// Saves the variable's old value, then sets the new one; the destructor puts the old one back.
// Nested overrides of one name must end in reverse order.
EnvironmentOverride::EnvironmentOverride(std::string name, const std::string& value)
    : name_(std::move(name)) {
  // Copied at once, as setenv may invalidate getenv's pointer.
  if (const char* previous = getenv(name_.c_str())) previous_ = previous;
  setenv(name_.c_str(), value.c_str(), 1);
}

EnvironmentOverride::~EnvironmentOverride() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace vpc::host
