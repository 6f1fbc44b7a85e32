// SPDX-License-Identifier: GPL-2.0-or-later
#include <stdlib.h>

#include <utility>

#include "platform/host/environment_override.h"
#include "platform/host/wide_text_win.h"

namespace vpc::host {
namespace {

// _wputenv_s sets the C runtime's copy and the process's own, which
// libraries read through GetEnvironmentVariableW; an empty value unsets.
void Set(const std::string& name, const std::string& value) {
  _wputenv_s(WideFromUtf8(name).c_str(), WideFromUtf8(value).c_str());
}

}  // namespace

EnvironmentOverride::EnvironmentOverride(std::string name, const std::string& value)
    : name_(std::move(name)) {
  if (const wchar_t* previous = _wgetenv(WideFromUtf8(name_).c_str())) {
    previous_ = Utf8FromWide(previous);
  }
  Set(name_, value);
}

EnvironmentOverride::~EnvironmentOverride() {
  Set(name_, previous_.value_or(""));
}

}  // namespace vpc::host
