// SPDX-License-Identifier: GPL-2.0-or-later
// The file copy of the script command "copy".
#pragma once

#include <string_view>

class BinaryFile;

void CopyFile(std::string_view source, std::string_view destination);
// The copy's loop: 2,048-byte blocks from the source's position until a read
// gives nothing. False when the destination took fewer bytes than it was
// given (its disk is full); the copy stops there.
bool CopyFileBlocks(BinaryFile& source, BinaryFile& destination);
