// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>
#include <winternl.h>

#include <utility>

#include "platform/host/host_folder.h"
#include "platform/host/native_open_win.h"
#include "platform/host/wide_text_win.h"
#include "platform/host/windows_error.h"

namespace vpc::host {
namespace {

// FileDispositionInfoEx (Windows 10), which MinGW's headers declare only
// for a _WIN32_WINNT no build reaches.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

// The rights of a folder handle: listing for List, traversal for opening entries below it,
// attributes for EntryOf. OpenEntry adds SYNCHRONIZE to the access it is given, so only Open,
// which calls CreateFileW itself, has to name it.
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

std::error_code Denied() {
  return std::make_error_code(std::errc::permission_denied);
}

std::error_code TooManyLinks() {
  return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// The entry `name` opened for DELETE and marked so; gone once the handle
// closes here. The folder's own kind is asked for with `kind_option`.
std::error_code Remove(HANDLE folder, const std::string& name, ULONG kind_option) {
  Handle entry;
  // OpenEntry opens a reparse point as itself, so removing a link leaves what it points to alone.
  if (const std::error_code e = OpenEntry(
          folder, name,
          {DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
           FILE_OPEN, kind_option},
          entry)) {
    return e;
  }
  // The name goes at once where the file system can, as on Linux, rather
  // than when the last handle of the file closes.
  FILE_DISPOSITION_INFO_EX at_once{FILE_DISPOSITION_FLAG_DELETE |
                                   FILE_DISPOSITION_FLAG_POSIX_SEMANTICS};
  if (SetFileInformationByHandle(Native(entry), kDispositionInfoEx, &at_once, sizeof at_once) !=
      0) {
    return {};
  }
  // These three errors mean that the host or the file system does not know the newer request, so
  // the older one is tried. Another error, such as that of a folder that is not empty, is the real
  // answer and is returned as it is.
  if (const DWORD error = GetLastError(); error != ERROR_INVALID_PARAMETER &&
                                          error != ERROR_NOT_SUPPORTED &&
                                          error != ERROR_INVALID_FUNCTION) {
    return FromWin32Error(error);
  }
  // With this older mark the name stays until the last handle of the file closes, and until then
  // no new entry can take it.
  FILE_DISPOSITION_INFO on_close{TRUE};
  if (SetFileInformationByHandle(Native(entry), FileDispositionInfo, &on_close, sizeof on_close) ==
      0) {
    return LastWin32Error();
  }
  return {};
}

}  // namespace

Handle::~Handle() {
  if (valid()) CloseHandle(Native(*this));
}

// The source is left with kNoHandle, so that its destructor closes nothing and the handle is
// closed once.
Handle::Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, kNoHandle)) {}

Handle& Handle::operator=(Handle&& other) noexcept {
  // Without this check a move onto itself would close the handle and then keep its stale value.
  if (this != &other) {
    if (valid()) CloseHandle(Native(*this));
    value_ = std::exchange(other.value_, kNoHandle);
  }
  return *this;
}

// The caller takes over closing the handle; the destructor then finds nothing to close.
NativeHandle Handle::Release() {
  return std::exchange(value_, kNoHandle);
}

std::error_code Folder::Open(const std::filesystem::path& path, Folder& out) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Links are followed here, also
  // in the last part of the path, whereas OpenFolder refuses one.
  const HANDLE opened = CreateFileW(path.c_str(), kFolderAccess | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return LastWin32Error();
  // Owned before the check of its kind, so that the early return closes it.
  Handle handle = Owned(opened);
  if (EntryOf(opened).kind != Kind::Folder) {
    return std::make_error_code(std::errc::not_a_directory);
  }
  out = Folder(std::move(handle));
  return {};
}

// Entry names are UTF-8 throughout this class; OpenEntry turns them back into wide text.
std::string Folder::NameOf(const std::filesystem::path& part) {
  return Utf8FromWide(part.native());
}

// A handle of its own, not a duplicate: a listing's place in the folder is
// the handle's.
std::error_code Folder::Duplicate(Folder& out) const {
  Handle handle;
  // The empty name makes OpenEntry open the folder itself anew, relative to its own handle, so a
  // folder renamed meanwhile is still the one opened.
  if (const std::error_code e =
          OpenEntry(Native(handle_), "",
                    {kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     FILE_OPEN, FILE_DIRECTORY_FILE},
                    handle)) {
    return e;
  }
  out = Folder(std::move(handle));
  return {};
}

Entry Folder::Stat() const {
  return EntryOf(Native(handle_));
}

// A failure to open, not only a missing name, gives a default Entry. With no kind option files and
// folders both open, and a link is described as itself.
Entry Folder::StatEntry(const std::string& name) const {
  Handle entry;
  if (OpenEntry(Native(handle_), name,
                {FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 FILE_OPEN, 0},
                entry)) {
    return {};
  }
  return EntryOf(Native(entry));
}

std::error_code Folder::OpenFolder(const std::string& name, Folder& out) const {
  Handle handle;
  if (const std::error_code e =
          OpenEntry(Native(handle_), name,
                    {kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     FILE_OPEN, FILE_DIRECTORY_FILE},
                    handle)) {
    return e;
  }
  // A link to a folder carries the directory attribute too and so passes FILE_DIRECTORY_FILE;
  // EntryOf looks for the reparse point first and tells it apart.
  if (EntryOf(Native(handle)).kind == Kind::Link) return TooManyLinks();
  out = Folder(std::move(handle));
  return {};
}

// Links are refused on this host, and the output string is left untouched.
std::error_code Folder::ReadLink(const std::string&, std::string&) const {
  return Denied();
}

std::error_code Folder::List(std::vector<std::string>& names) const {
  names.clear();
  Folder own;
  // A fresh handle starts at the first entry, and listings of the same Folder do not move each
  // other's place.
  if (const std::error_code e = Duplicate(own)) return e;
  // 8-byte aligned, as the records are.
  std::vector<LONGLONG> buffer(8192);
  // 8192 elements of 8 bytes make 65536 bytes for each call.
  const auto bytes = static_cast<DWORD>(buffer.size() * sizeof(LONGLONG));
  for (;;) {
    // Each call goes on where the last one stopped on this handle. The end of the folder comes as
    // an error, ERROR_NO_MORE_FILES, which is the success of the listing; after another error
    // `names` keeps what was read so far.
    if (GetFileInformationByHandleEx(Native(own.handle_), FileIdBothDirectoryInfo, buffer.data(),
                                     bytes) == 0) {
      const DWORD error = GetLastError();
      return error == ERROR_NO_MORE_FILES ? std::error_code() : FromWin32Error(error);
    }
    const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* record = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      // FileNameLength counts bytes and the name has no terminating zero: 10 bytes are 5
      // characters.
      const std::string name = Utf8FromWide(
          std::wstring_view(record->FileName, record->FileNameLength / sizeof(wchar_t)));
      if (name != "." && name != "..") names.push_back(name);
      // The offset counts from the current record, not from the start of the buffer; 0 marks the
      // last record, and the outer loop then refills the buffer.
      if (record->NextEntryOffset == 0) break;
      at += record->NextEntryOffset;
    }
  }
}

std::error_code Folder::OpenFile(const std::string& name, Access access, bool create, Handle& out,
                                 Entry* opened) const {
  // GENERIC_WRITE alone brings no right to read attributes, so the open below adds
  // FILE_READ_ATTRIBUTES for EntryOf.
  const ACCESS_MASK rights = access == Access::Read    ? GENERIC_READ
                             : access == Access::Write ? GENERIC_WRITE
                                                       : GENERIC_READ | GENERIC_WRITE;
  Handle handle;
  bool created = false;
  // An existing file is emptied only once it is known to be a regular file,
  // not a link.
  if (const std::error_code e = OpenEntry(
          Native(handle_), name,
          {rights | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
           static_cast<ULONG>(create ? FILE_OPEN_IF : FILE_OPEN), FILE_NON_DIRECTORY_FILE},
          handle, &created)) {
    return e;
  }
  Entry entry = EntryOf(Native(handle));
  // FILE_NON_DIRECTORY_FILE keeps folders out but lets a link to a file through, as the link
  // itself is what was opened.
  if (entry.kind == Kind::Link) return TooManyLinks();
  if (entry.kind != Kind::File) return Denied();
  // FILE_OPEN_IF opens an existing file with its contents intact, and `created` tells that case
  // from a new, already empty one.
  if (create && !created) {
    FILE_END_OF_FILE_INFO empty{};
    if (SetFileInformationByHandle(Native(handle), FileEndOfFileInfo, &empty, sizeof empty) == 0) {
      return LastWin32Error();
    }
    // The entry was read before the file was emptied, so its size is set by hand.
    entry.size = 0;
  }
  if (opened != nullptr) *opened = entry;
  out = std::move(handle);
  return {};
}

// Shared for reading and writing but not for deleting: the file cannot be
// renamed or removed while the program is being started from its name.
std::error_code Folder::OpenProgram(const std::string& name, Handle& out) const {
  Handle handle;
  if (const std::error_code e = OpenEntry(Native(handle_), name,
                                          {FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           FILE_OPEN, FILE_NON_DIRECTORY_FILE},
                                          handle)) {
    return e;
  }
  const Kind kind = EntryOf(Native(handle)).kind;
  if (kind == Kind::Link) return TooManyLinks();
  if (kind != Kind::File) return Denied();
  out = std::move(handle);
  return {};
}

// FILE_CREATE fails when the name is already there, so an existing folder is an error. The new
// folder's handle is not needed and closes on return.
std::error_code Folder::MakeFolder(const std::string& name) const {
  Handle made;
  return OpenEntry(Native(handle_), name,
                   {FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    FILE_CREATE, FILE_DIRECTORY_FILE},
                   made);
}

// The kind option makes the open fail on a file, and RemoveFile's on a folder. A link to a folder
// counts as a folder here.
std::error_code Folder::RemoveFolder(const std::string& name) const {
  return Remove(Native(handle_), name, FILE_DIRECTORY_FILE);
}

std::error_code Folder::RemoveFile(const std::string& name) const {
  return Remove(Native(handle_), name, FILE_NON_DIRECTORY_FILE);
}

// A Windows program is started by a path; no path names an open handle.
std::optional<std::filesystem::path> HandlePath(const Handle&) {
  return std::nullopt;
}

}  // namespace vpc::host
