// Whether the host has a display that a window can open on.
#pragma once

namespace vpc::host {

bool DisplayAvailable();

}  // namespace vpc::host
