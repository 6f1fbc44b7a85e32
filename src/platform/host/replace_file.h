// A whole host file replaced at once: the new bytes go into a temporary file
// beside it, which then takes its name, so that a reader (or a failure half
// way) sees the old file or the new one and never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vpc::host {

// Makes `file` hold `bytes`, with the permissions `mode`; false with `error`
// set to the reason when it cannot, leaving `file` as it was and no
// temporary behind.
bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes,
                      std::filesystem::perms mode, std::string& error);

}  // namespace vpc::host
