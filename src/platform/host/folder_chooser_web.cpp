// SPDX-License-Identifier: GPL-2.0-or-later
// A page opens an add-on through the browser's own file input, not through
// the library's chooser: none is asked here.
#include "platform/host/folder_chooser.h"

namespace vpc::host {

ChooserAnswer AskForFolder(const std::string&, const std::filesystem::path&,
                           const std::function<void()>&) {
  return {};
}

}  // namespace vpc::host
