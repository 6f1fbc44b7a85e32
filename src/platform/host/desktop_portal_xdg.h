// SPDX-License-Identifier: GPL-2.0-or-later
// The XDG desktop portal's folder chooser, asked over the session's D-Bus.
#pragma once

#include "platform/host/folder_chooser.h"

namespace vpc::host {

// Asks the portal's FileChooser for a folder. Not asked (`asked` false)
// where the session has no bus, the bus no portal, or the portal no chooser
// that answers; a player's cancel is asked with no folder.
ChooserAnswer AskPortalForFolder(const std::string& title, const std::filesystem::path& from,
                                 const std::function<void()>& while_waiting);

// The host path of a file: URI ("file:///a%20b" is "/a b"); empty for
// any other URI.
std::filesystem::path PathOfFileUri(const std::string& uri);

}  // namespace vpc::host
