// The terminal on standard input, for a program that gives a person there a
// moment to read what it printed.
#pragma once

#include <chrono>

namespace vpc::host {

// Whether standard input is a terminal.
bool StandardInputIsTerminal();

// Waits until standard input has something to read or `timeout` has passed,
// whichever comes first.
void WaitForStandardInput(std::chrono::milliseconds timeout);

}  // namespace vpc::host
