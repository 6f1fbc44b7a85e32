// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/host_names.h"

namespace vpc::host {

SystemLibrary ASystemLibrary() {
  return {"libc.so.6", "malloc"};
}

// UTF-8 spends two to four bytes on each character outside ASCII.
const char* AMultibyteLocale() {
  return "C.UTF-8";
}

}  // namespace vpc::host
