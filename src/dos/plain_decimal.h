// SPDX-License-Identifier: GPL-2.0-or-later
// A real number as the configuration's log shows it back.
#pragma once

#include <string>

// The shortest plain decimal that reads back as the same float: 2.5, 11,
// -7, 0.1; never an exponent (a whole number in full: 1e20 is
// 100000002004087734272); inf and nan as such. The same text as
// std::to_chars in its fixed form.
std::string PlainDecimal(float value);
