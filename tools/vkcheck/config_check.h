// SPDX-License-Identifier: GPL-2.0-or-later
// The add-on's own vkstrt.conf, read by vkstrt's own reader of it: what a
// run would refuse (errors) or leave aside (warnings).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "finding.h"

namespace vkcheck {

// The findings of vkstrt.conf in the host folder of `start` (a DOS path on
// drive C:, which is `folder`); none when there is no such file.
std::vector<Finding> CheckAddOnConfigFile(const std::filesystem::path& folder,
                                          const std::string& start);

}  // namespace vkcheck
