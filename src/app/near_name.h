// SPDX-License-Identifier: GPL-2.0-or-later
// The known name a misspelt one most likely meant, for "did you mean"
// suggestions in vkstrt's and vkcheck's messages.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace app {

// The name of `known` nearest to `name` by letters added, dropped or
// changed, when it is near enough to be a slip (a third of the name's
// letters, at least one); nullopt otherwise.
std::optional<std::string_view> NearestName(std::string_view name,
                                            const std::vector<std::string_view>& known);

}  // namespace app
