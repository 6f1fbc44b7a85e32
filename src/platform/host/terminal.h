// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal: on standard input, for a program that gives a person there a
// moment to read what it printed; on standard output, for text that an
// add-on's words reach.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vpc::host {

// Whether standard input, standard output is a terminal.
bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();

// UTF-8 text with its control characters written out as \xNN: the C0
// bytes but those in `kept`, DEL, and the C1 characters (U+0080 to U+009F,
// which some terminals take as controls too), so that words from an add-on
// cannot move a terminal's cursor, rename its window or answer for it.
std::string EscapeControls(std::string_view utf8, std::string_view kept = {});

// Waits until standard input has something to read or `timeout` has passed,
// whichever comes first.
void WaitForStandardInput(std::chrono::milliseconds timeout);

}  // namespace vpc::host
