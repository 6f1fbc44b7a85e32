// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/page/zip_addon.h"

#include <emscripten.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/host/replace_file.h"

namespace frontend {
namespace {

// A zip opens as much of the page's memory as it unpacks to: at most this
// many times its own size.
constexpr uint64_t kMaxExpansion = 64;

// Lets the Zip pointer close the archive on every return path; unique_ptr does not call it for a
// null handle.
struct CloseZip {
  void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, CloseZip>;

// The size is what the zip declares. ListEntries adds these sizes up for its limits, and
// UnpackEntry holds the real data to them.
struct Entry {
  std::string name;  // as the zip has it; a folder's ends in '/'
  uint64_t size = 0;
};

// A name that stays below the folder it is unpacked into.
bool Harmless(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  // A folder's closing slash would otherwise leave an empty last part. Only one is taken off:
  // "a//" becomes "a/", whose second part is empty, and is refused.
  if (name.back() == '/') name.remove_suffix(1);
  // at may equal the size, so that an empty part after a last slash is looked at too.
  for (size_t at = 0; at <= name.size();) {
    const size_t end = std::min(name.find('/', at), name.size());
    const std::string_view part = name.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

// Checks all names and sizes before anything is written, and keeps the entries in the zip's own
// order, which UnpackAddon relies on.
bool ListEntries(void* zip, uint64_t zip_bytes, std::vector<Entry>& entries, std::string& error) {
  uint64_t total = 0;
  for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    std::array<char, 1024> name{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      error = "an entry of it cannot be read";
      return false;
    }
    // size_filename is the length in the zip and may exceed the buffer, so the copy stops at 1023
    // characters.
    Entry entry{std::string(name.data(), std::min<size_t>(info.size_filename, name.size() - 1)),
                info.uncompressed_size};
    if (!Harmless(entry.name)) {
      error = "its entry \"" + entry.name + "\" names a place outside the add-on's folder";
      return false;
    }
    total += entry.size;
    // A zip of 100000 bytes may unpack to 6400000 bytes plus 1 MiB, 7448576 in all, if
    // kMaxZipBytes allows it. The extra 1 MiB leaves room for very small zips that pack well.
    if (entries.size() == kMaxZipEntries || total > kMaxZipBytes ||
        total > kMaxExpansion * zip_bytes + (1 << 20)) {
      error = "it unpacks to more than a page can hold";
      return false;
    }
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) error = "it is no zip, or an empty one";
  return !entries.empty();
}

// The folder that all entries lie in, with its '/', or "" when there is none.
std::string CommonFolder(const std::vector<Entry>& entries) {
  // Needs at least one entry, which ListEntries guarantees. "addon/a" and "addon/b/c" share
  // "addon/"; one file at the top level makes the result empty. As the slash is part of the
  // comparison, "addon2/x" does not match.
  const size_t slash = entries.front().name.find('/');
  if (slash == std::string::npos) return "";
  const std::string folder = entries.front().name.substr(0, slash + 1);
  for (const Entry& entry : entries) {
    if (!entry.name.starts_with(folder)) return "";
  }
  return folder;
}

bool UnpackEntry(void* zip, const Entry& entry, const std::filesystem::path& file,
                 std::string& error) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    error = entry.name + ": cannot be unpacked";
    return false;
  }
  std::unique_ptr<vpc::host::NewFile> out = vpc::host::NewFile::Begin(file, error);
  std::array<char, 65536> block{};
  uint64_t written = 0;
  bool ok = out != nullptr;
  for (int got; ok && (got = unzReadCurrentFile(zip, block.data(), block.size())) != 0;) {
    // A read error is negative; max keeps it from becoming a huge unsigned count.
    written += static_cast<uint64_t>(std::max(got, 0));
    // The limits were reckoned from declared sizes, so an entry that yields more than it declared
    // is stopped before the excess is written.
    if (got < 0 || written > entry.size) {
      error = entry.name + ": " + (got < 0 ? "its data is damaged" : "more than it said it holds");
      ok = false;
    } else {
      ok = out->Append(std::string_view(block.data(), size_t(got)), error);
    }
  }
  // The check of the entry's CRC comes with its close.
  if (unzCloseCurrentFile(zip) != UNZ_OK && ok) {
    error = entry.name + ": its data is damaged";
    ok = false;
  }
  // The file takes its name only after the data and the CRC have passed.
  return ok && out->Commit(error);
}

}  // namespace

bool UnpackAddon(const std::filesystem::path& zip_file, const std::filesystem::path& folder,
                 std::string& error) {
  std::error_code ec;
  const uint64_t zip_bytes = std::filesystem::file_size(zip_file, ec);
  // If the size cannot be read, the zip is not opened either, so zip_bytes is not used in that
  // case.
  const Zip zip(ec ? nullptr : unzOpen64(zip_file.c_str()));
  std::vector<Entry> entries;
  if (zip == nullptr) {
    error = "it is no zip";
    return false;
  }
  if (!ListEntries(zip.get(), zip_bytes, entries, error)) return false;
  const std::string common = CommonFolder(entries);
  size_t index = 0;
  for (int at = unzGoToFirstFile(zip.get()); at == UNZ_OK; at = unzGoToNextFile(zip.get())) {
    // This second walk must go in the same order as ListEntries, because entries are matched by
    // position alone.
    const Entry& entry = entries.at(index++);
    const std::string relative = entry.name.substr(common.size());
    // The common folder's own entry has nothing left once the prefix is cut off.
    if (relative.empty()) continue;
    const std::filesystem::path target = folder / relative;
    if (entry.name.back() == '/') {
      std::filesystem::create_directories(target, ec);
    } else {
      // A zip need not list its folders, so the parent is made for each file. If that fails,
      // unpacking is skipped and the check of ec below reports it.
      std::filesystem::create_directories(target.parent_path(), ec);
      if (!ec && !UnpackEntry(zip.get(), entry, target, error)) return false;
    }
    if (ec) {
      error = relative + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace frontend

// For the page (web/index.js): 0 when the add-on is unpacked, else 1 with why
// on standard error.
extern "C" EMSCRIPTEN_KEEPALIVE int vk_unpack_addon(const char* zip, const char* folder) {
  std::string error;
  if (frontend::UnpackAddon(zip, folder, error)) return 0;
  std::cerr << "vkstrt: cannot open the add-on " << zip << ": " << error << '\n';
  return 1;
}
