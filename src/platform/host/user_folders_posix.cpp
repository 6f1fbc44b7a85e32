// SPDX-License-Identifier: GPL-2.0-or-later
#include <stdlib.h>

#include "platform/host/user_folders.h"

namespace vpc::host {
namespace {

std::filesystem::path Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path HomeFolder() {
  return Variable("HOME");
}

// A relative XDG_CONFIG_HOME is to be ignored, as the base directory
// convention says.
std::filesystem::path UserConfigFolder() {
  std::filesystem::path config = Variable("XDG_CONFIG_HOME");
  if (config.is_absolute()) return config;
  const std::filesystem::path home = HomeFolder();
  return home.empty() ? home : home / ".config";
}

}  // namespace vpc::host
