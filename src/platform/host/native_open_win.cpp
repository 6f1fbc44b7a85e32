// SPDX-License-Identifier: GPL-2.0-or-later
#include <winternl.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/native_open_win.h"
#include "platform/host/wide_text_win.h"
#include "platform/host/windows_error.h"

namespace vpc::host {
namespace {

// FILETIME counts 100 ns steps since 1601.
constexpr int64_t kFiletimeAt1970 = 116'444'736'000'000'000;

bool IsEntryName(const std::string& name) {
  return name != "." && name != ".." &&
         name.find_first_of(std::string("\\/:\0", 4)) == std::string::npos;
}

// The name the open `handle` has in its folder, as stored there: the
// normalized one (its long form), or where that fails (Wine, for a path
// longer than MAX_PATH) the one its file system gives.
std::wstring StoredName(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_NONE);
    if (length == 0) break;
    const bool fits = length < path.size();
    path.resize(length);
    if (fits) return path.substr(path.find_last_of(L'\\') + 1);
  }
  std::vector<LONGLONG> buffer(8192);  // 64 KiB: room for the longest path
  if (GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(),
                                   static_cast<DWORD>(buffer.size() * sizeof(LONGLONG))) == 0) {
    return {};
  }
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
  return std::wstring(name.substr(name.find_last_of(L'\\') + 1));
}

// Whether the open `handle` is the entry `name` itself: Windows finds a name
// blind to case (and by its short 8.3 form), but an entry is opened here by
// its own name only, as on Linux, so that the DOS services' case-blind
// lookup above is the one that decides.
bool NamedExactly(HANDLE handle, const std::wstring& name) {
  return StoredName(handle) == name;
}

uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

std::error_code OpenEntry(HANDLE folder, const std::string& name, const NativeOpen& how,
                          Handle& out, bool* created) {
  if (!name.empty() && !IsEntryName(name)) return std::make_error_code(std::errc::invalid_argument);
  std::wstring wide = WideFromUtf8(name);
  if (wide.size() * sizeof(wchar_t) > 0xFFFE) {
    return std::make_error_code(std::errc::filename_too_long);
  }
  UNICODE_STRING object_name;
  object_name.Buffer = wide.data();
  object_name.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  object_name.MaximumLength = object_name.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE opened = nullptr;
  const NTSTATUS result =
      NtCreateFile(&opened, how.access | SYNCHRONIZE, &attributes, &status, nullptr,
                   FILE_ATTRIBUTE_NORMAL, how.share, how.disposition,
                   how.options | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT |
                       FILE_SYNCHRONOUS_IO_NONALERT,
                   nullptr, 0);
  if (!NT_SUCCESS(result)) return FromNtStatus(result);
  Handle handle = Owned(opened);
  const bool made = status.Information == FILE_CREATED;
  if (!name.empty() && !made && !NamedExactly(opened, wide)) {
    return std::make_error_code(std::errc::no_such_file_or_directory);
  }
  out = std::move(handle);
  if (created != nullptr) *created = made;
  return {};
}

Entry EntryOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return {};
  Entry entry;
  const DWORD attributes = info.dwFileAttributes;
  entry.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? Kind::Link
               : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? Kind::Folder
               : GetFileType(handle) == FILE_TYPE_DISK          ? Kind::File
                                                                : Kind::Other;
  // Windows keeps a folder's read-only mark for Explorer's own use (a
  // customized folder) and writes into the folder all the same: only a
  // file's mark protects it.
  entry.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0 && entry.kind != Kind::Folder;
  entry.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
  entry.device = info.dwVolumeSerialNumber;
  entry.inode = Join(info.nFileIndexHigh, info.nFileIndexLow);
  const auto written = static_cast<int64_t>(
      Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  entry.modified_ns = (written - kFiletimeAt1970) * 100;
  FILE_BASIC_INFO basic{};
  entry.changed_ns = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) != 0
                         ? (basic.ChangeTime.QuadPart - kFiletimeAt1970) * 100
                         : entry.modified_ns;
  return entry;
}

}  // namespace vpc::host
