// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <random>
#include <string>
#include <system_error>

#include "platform/host/replace_file.h"

namespace vpc::host {

// Replaces a file as a whole: new contents go into a temporary file beside the target, which is
// then renamed over the target's name. Begin checks what stands at the name and creates the
// temporary, Append writes to it, and Commit flushes, closes and renames it. State carries the
// handle and the flags between these steps, and the destructor uses them to delete a temporary
// that was made but not renamed. Append has to come before Commit, which closes the handle.
struct NewFile::State {
  std::wstring name;
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool made = false;
  bool renamed = false;
  bool read_only = false;
  void Close() {
    if (handle == INVALID_HANDLE_VALUE) return;
    CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
};

namespace {

// Must come straight after the failing call, before another API call changes the thread's last
// error. The constant false lets callers fail in one statement.
bool Failed(std::string& error) {
  const DWORD why = GetLastError();
  error = why == ERROR_PATH_NOT_FOUND ? "no such folder"
                                      : std::system_category().message(static_cast<int>(why));
  return false;
}

}  // namespace

std::unique_ptr<NewFile> NewFile::Begin(const std::filesystem::path& name, std::string& error,
                                        std::optional<std::filesystem::perms> mode) {
  // A reparse point (a link) at the name is replaced, not followed.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const bool link = exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (exists && !link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = "a folder, not a file";
    return nullptr;
  }
  if (exists && !link) {
    // No access rights are requested, since the type alone is wanted. A name that cannot be opened
    // here does not stop the replacement.
    const HANDLE probe = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const bool disk = probe != INVALID_HANDLE_VALUE && GetFileType(probe) == FILE_TYPE_DISK;
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    if (probe != INVALID_HANDLE_VALUE && !disk) {
      error = "not a regular file (a pipe, a device or a socket), which is left alone";
      return nullptr;
    }
  }
  auto state = std::make_unique<State>();
  state->name = name.wstring();
  std::random_device random;
  for (int attempt = 0; attempt < 16 && state->handle == INVALID_HANDLE_VALUE; ++attempt) {
    state->temporary =
        (name.parent_path() / (L"." + name.filename().wstring() + L"." + std::to_wstring(random())))
            .wstring();
    // CREATE_NEW fails on a taken name instead of opening someone else's file, and share mode 0
    // keeps others out while it is written.
    state->handle = CreateFileW(state->temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    state->made = state->handle != INVALID_HANDLE_VALUE;
    // Only a taken name is worth another try; any other error ends the loop with the last error
    // still set for Failed.
    if (!state->made && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!state->made) {
    Failed(error);
    return nullptr;
  }
  // Windows keeps of the permissions only whether the file may be written.
  state->read_only =
      mode ? (*mode & std::filesystem::perms::owner_write) == std::filesystem::perms::none
           : exists && !link && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return std::unique_ptr<NewFile>(new NewFile(std::move(state)));
}

NewFile::NewFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

NewFile::~NewFile() {
  state_->Close();
  if (state_->made && !state_->renamed) {
    // DeleteFileW refuses a read-only file, which is what a Commit that fails at the rename can
    // leave.
    SetFileAttributesW(state_->temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(state_->temporary.c_str());
  }
}

bool NewFile::Append(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so 2.5 GiB goes out as pieces of 1, 1 and 0.5 GiB.
    const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
    DWORD put = 0;
    if (!WriteFile(state_->handle, bytes.data(), chunk, &put, nullptr)) return Failed(error);
    bytes.remove_prefix(put);
  }
  return true;
}

bool NewFile::Commit(std::string& error) {
  // On the disk before the name moves, so that a crash leaves one whole file.
  if (!FlushFileBuffers(state_->handle)) return Failed(error);
  // The handle shares nothing, so the rename would fail while it is open.
  state_->Close();
  if (state_->read_only &&
      !SetFileAttributesW(state_->temporary.c_str(), FILE_ATTRIBUTE_READONLY)) {
    return Failed(error);
  }
  if (!MoveFileExW(state_->temporary.c_str(), state_->name.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed(error);
  }
  state_->renamed = true;
  return true;
}

}  // namespace vpc::host
