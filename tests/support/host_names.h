// SPDX-License-Identifier: GPL-2.0-or-later
// Names the host layer's tests need that differ from host to host.
#pragma once

namespace vpc::host {

// A library every program of the host can load, and a function in it.
struct SystemLibrary {
  const char* file;
  const char* function;
};
SystemLibrary ASystemLibrary();

// A locale of the host's C library with more than one byte a character.
const char* AMultibyteLocale();

}  // namespace vpc::host
