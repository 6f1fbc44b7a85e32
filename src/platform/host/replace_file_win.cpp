/*
 * Writes the bytes to a new temporary in the target's own folder, flushes and closes it, and then
 * moves it over the target. Each failure returns early through Failed(), which reads the last
 * error before the temporary's destructor makes calls of its own.
 */
#include <windows.h>

#include <random>
#include <string>
#include <system_error>

#include "platform/host/replace_file.h"

namespace vpc::host {
namespace {

bool Failed(std::string& error) {
  error = std::system_category().message(static_cast<int>(GetLastError()));
  return false;
}

// The temporary until it has taken the file's name: removed if it has not.
class Temporary {
 public:
  explicit Temporary(const std::filesystem::path& file) {
    std::random_device random;
    // CREATE_NEW never opens an existing file, so a name already taken leads to another random
    // one, up to 16 times; other errors end the attempts at once.
    for (int attempt = 0; attempt < 16 && handle_ == INVALID_HANDLE_VALUE; ++attempt) {
      name_ = (file.parent_path() /
               (L"." + file.filename().wstring() + L"." + std::to_wstring(random())))
                  .wstring();
      handle_ = CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      made_ = handle_ != INVALID_HANDLE_VALUE;
      if (!made_ && GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  ~Temporary() {
    // Opened without sharing, the file could not be deleted while this handle is open.
    Close();
    if (made_ && !renamed_) DeleteFileW(name_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return handle_; }
  const std::wstring& name() const { return name_; }
  void Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  void Renamed() { renamed_ = true; }

 private:
  std::wstring name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  // Stays true after Close(), when the handle no longer tells that a file was made.
  bool made_ = false;
  bool renamed_ = false;
};

}  // namespace

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes,
                      std::filesystem::perms mode, std::string& error) {
  Temporary temporary(file);
  if (!temporary.valid()) return Failed(error);
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so at most 1 GiB goes at a time: 2.5 GiB takes writes of 1, 1
    // and 0.5 if each is complete.
    const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
    DWORD put = 0;
    if (!WriteFile(temporary.handle(), bytes.data(), chunk, &put, nullptr)) return Failed(error);
    bytes.remove_prefix(put);
  }
  // On the disk before the name moves, so that a crash leaves one whole file.
  if (!FlushFileBuffers(temporary.handle())) return Failed(error);
  // The unshared handle would make the move fail.
  temporary.Close();
  // Windows keeps of the permissions only whether the file may be written.
  if ((mode & std::filesystem::perms::owner_write) == std::filesystem::perms::none &&
      !SetFileAttributesW(temporary.name().c_str(), FILE_ATTRIBUTE_READONLY)) {
    return Failed(error);
  }
  if (!MoveFileExW(temporary.name().c_str(), file.wstring().c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed(error);
  }
  // From here the destructor has no temporary to delete.
  temporary.Renamed();
  return true;
}

}  // namespace vpc::host
