// SPDX-License-Identifier: GPL-2.0-or-later
// Opening one entry of an open Windows folder by its handle (the native
// call's root-folder open), so that what a name means cannot change between
// the check of an entry and its use; and what a handle says of its file.
#pragma once

#include <windows.h>

#include <string>
#include <system_error>

#include "platform/host/host_folder.h"

namespace vpc::host {

// A Windows handle is a pointer that Handle keeps as an integer.
inline HANDLE Native(NativeHandle value) {
  return reinterpret_cast<HANDLE>(value);  // NOLINT(performance-no-int-to-ptr)
}
inline HANDLE Native(const Handle& handle) {
  return Native(handle.get());
}
inline Handle Owned(HANDLE handle) {
  return Handle(reinterpret_cast<NativeHandle>(handle));
}

struct NativeOpen {
  ACCESS_MASK access = 0;
  ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  ULONG disposition = 0;  // FILE_OPEN, FILE_CREATE, ...
  ULONG options = 0;      // FILE_DIRECTORY_FILE, ...; the open is always synchronous
};

// Opens `name`, one entry of `folder` (never a path: a name with a separator,
// a stream's colon, "." or ".." is "invalid argument"), or with an empty
// name the folder itself anew. A reparse point is opened as itself, never
// followed. `created` says whether the entry was made by this open.
std::error_code OpenEntry(HANDLE folder, const std::string& name, const NativeOpen& how,
                          Handle& out, bool* created = nullptr);

// What the host says of the open `handle`: a reparse point is a link.
Entry EntryOf(HANDLE handle);

}  // namespace vpc::host
