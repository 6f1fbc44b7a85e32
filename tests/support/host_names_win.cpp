// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/host_names.h"

namespace vpc::host {

SystemLibrary ASystemLibrary() {
  return {"kernel32.dll", "GetProcAddress"};
}

// msvcrt.dll has no UTF-8 locale; code page 932 has two bytes a character.
const char* AMultibyteLocale() {
  return "Japanese_Japan.932";
}

}  // namespace vpc::host
