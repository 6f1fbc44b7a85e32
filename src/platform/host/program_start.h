// SPDX-License-Identifier: GPL-2.0-or-later
// What a program of this project does first: its command line as UTF-8
// text, and a console that shows UTF-8 as such.
#pragma once

#include <string>
#include <vector>

namespace vpc::host {

// The arguments after the program's name, in UTF-8, and the console set to
// show UTF-8 output where the host must be told to. `argc` and `argv` are
// main()'s.
std::vector<std::string> StartProgram(int argc, char** argv);

}  // namespace vpc::host
