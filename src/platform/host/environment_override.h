// SPDX-License-Identifier: GPL-2.0-or-later
// A setting of the process's environment for a while, such as one that the
// libraries a part loads read as they start.
#pragma once

#include <optional>
#include <string>

namespace vpc::host {

// While it lives, the environment variable `name` is `value`; then it is
// back as it was, unset if it was. The environment must not change while
// another thread may read it: make and destroy it while no other thread
// does.
class EnvironmentOverride {
 public:
  EnvironmentOverride(std::string name, const std::string& value);
  ~EnvironmentOverride();
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace vpc::host
