// The file copy of the script command "copy".
#pragma once

#include <string_view>

void CopyFile(std::string_view source, std::string_view destination);
