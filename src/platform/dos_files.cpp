/*
 * Carries out DOS calls on files, folders, searches and programs inside the host folders that
 * stand for drives. A path is parsed, then Impl::Resolve walks it from the drive's root, name by
 * name and blind to case, to a host path and its state, which the call checks before it changes
 * anything. Open files sit in a fixed table behind the handles; the calls share that table, the
 * current drive and a current folder for each drive. File data passes through HostFile, which may
 * hold writes back, so open files are settled before something else looks at them.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/cp866.h"
#include "platform/dos_exec.h"
#include "platform/dos_faults.h"
#include "platform/dos_path.h"
#include "platform/host_file_cache.h"

namespace vpc {
namespace fs = std::filesystem;

namespace {

constexpr uint16_t kFirstHandle = 5;  // 0-4 are the DOS standard devices
// With the first handle at 5, the table gives out handles 5 to 19.
constexpr size_t kMaxOpenFiles = 15;

// Owns a descriptor between the host's open and AddFile. If the table takes no file, the
// destructor closes it; once released, fd_ is -1 and the destructor does nothing.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  // Hands the descriptor over.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

struct OpenFile {
  HostFile file;
  OpenAccess access = OpenAccess::Read;
  std::string name;  // bare DOS name, for the fault plan
};

// The defaults describe an entry that does not exist, which is what StatHost returns when stat
// fails for whatever reason.
struct HostInfo {
  bool exists = false;
  bool is_dir = false;
  bool read_only = false;  // no owner write permission
  uint64_t size_bytes = 0;
};

HostInfo InfoOf(const struct stat& st) {
  return {true, S_ISDIR(st.st_mode), (st.st_mode & S_IWUSR) == 0,
          static_cast<uint64_t>(st.st_size)};
}

HostInfo StatHost(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return InfoOf(st);
}

// A host folder without owner write permission is write-protected: nothing
// may be created or removed in it, also when the program runs as root.
bool IsWriteProtectedFolder(const fs::path& folder) {
  // A folder that does not exist does not count as protected; the host call that follows then
  // reports the error.
  const HostInfo info = StatHost(folder);
  return info.exists && info.read_only;
}

// ENOENT is left to the caller because DOS tells a missing file from a missing folder: Open passes
// FileNotFound, Create passes PathNotFound.
DosError FromErrno(int error, DosError not_found) {
  switch (error) {
    case ENOENT:
      return not_found;
    case ENOTDIR:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    case ENAMETOOLONG:
      return DosError::InvalidFilename;
    case ENOSPC:
    case EDQUOT:
      return DosError::DiskFull;
    case ENOMEM:
      return DosError::InsufficientMemory;
    default:  // EACCES, EPERM, EROFS, EISDIR, ELOOP, EEXIST, ENOTEMPTY, ...
      return DosError::AccessDenied;
  }
}

// A host entry that is a symbolic link stands for its target, as long as the
// target lies inside the drive's folder; any other link is refused.
DosError FollowLink(const fs::path& root, fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return DosError::None;
  std::error_code ec;
  // The path is replaced by the resolved one, so a later open with O_NOFOLLOW meets the target and
  // not the link.
  fs::path target = fs::weakly_canonical(path, ec);
  if (ec || !dos_path::IsInside(root, target)) return DosError::AccessDenied;
  path = std::move(target);
  return DosError::None;
}

// The root has no names and gives an empty string; GAMES and SAVES give GAMES\SAVES, without a
// leading backslash.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined.push_back('\\');
    joined += name;
  }
  return joined;
}

// DOS keeps a file size in 32 bits. A larger file shows the highest value instead of wrapping:
// 5368709120 bytes are reported as 4294967295, not as 1073741824.
uint32_t DosSize(uint64_t size_bytes) {
  return static_cast<uint32_t>(
      std::min<uint64_t>(size_bytes, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

struct Dos::Impl {
  struct Drive {
    fs::path root;                 // canonical host folder
    std::vector<std::string> cwd;  // names from the root, CP866, as spelled on the host
  };

  // A DOS path taken to the host.
  struct Resolved {
    char drive = 'C';
    fs::path host;
    // Names from the drive's root, CP866: spelled as on the host where the
    // entry exists, as written where it does not.
    std::vector<std::string> names;
    HostInfo info;
    // Set when the path's form names a folder, which the file calls refuse through FolderAsFile.
    bool names_folder = false;
  };

  std::map<char, Drive> drives;
  char current = 'C';
  // Slot i belongs to handle kFirstHandle + i, and an empty slot is a free handle.
  std::array<std::optional<OpenFile>, kMaxOpenFiles> files;
  DosRunnerSetting runner;
  // Write looks here for the source of a copy. The starting value 0 lies below kFirstHandle, so
  // File finds nothing for it.
  uint16_t last_read = 0;  // the handle of the last Read

  // What a DOS runner needs to set up the same drives and folders.
  DosStart StartOf(const Resolved& program, std::string_view tail) const {
    DosStart start;
    const auto host_names = [](const std::vector<std::string>& names) {
      std::vector<std::string> host;
      for (const std::string& name : names)
        host.push_back(Cp866ToUtf8(name));
      return host;
    };
    for (const auto& [letter, drive] : drives) {
      start.drives[letter] = drive.root;
      start.current_folders[letter] = host_names(drive.cwd);
    }
    start.current_drive = current;
    start.program_drive = program.drive;
    start.program = host_names(program.names);
    start.tail = std::string(tail);
    return start;
  }
  std::shared_ptr<FaultPlan> faults;

  // The fault plan's verdict on a call that is about to reach the disk.
  DosError Fault(FaultOp op, std::string_view name) const {
    return faults ? faults->Check(op, name) : DosError::None;
  }
  bool FaultReadOnly(std::string_view name) const { return faults && faults->IsReadOnly(name); }
  static std::string_view BareName(const Resolved& r) {
    // A drive's root has no name, hence the empty view. Otherwise the view points into `r`, which
    // has to outlive it.
    return r.names.empty() ? std::string_view() : std::string_view(r.names.back());
  }

  // The host name of `name` (CP866) in `dir`: the exact name when it exists,
  // else the first (in host byte order) that matches blind to case.
  // `spelling` gets the host entry's name in CP866; `plain`, the entry's
  // information when the exact name was found and is no symbolic link.
  static std::optional<std::string> LookupEntry(const fs::path& dir, const std::string& name,
                                                std::string& spelling,
                                                std::optional<HostInfo>& plain) {
    const std::string exact = Cp866ToUtf8(name);
    struct stat st {};
    // An exact hit saves reading the whole folder. lstat is used so that a link is seen as a link:
    // `plain` then stays empty, and Resolve knows that it has to check the target.
    if (::lstat((dir / exact).c_str(), &st) == 0) {
      spelling = name;
      if (!S_ISLNK(st.st_mode)) plain = InfoOf(st);
      return exact;
    }
    const std::string wanted = dos_path::FoldCase(name);
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::string host_name = it->path().filename().string();
      const auto cp866 = Utf8ToCp866(host_name);
      if (!cp866 || dos_path::FoldCase(*cp866) != wanted) continue;
      // The order in which the host lists a folder is not fixed, so the smallest name wins. If
      // README.TXT and Readme.txt both exist and readme.txt is asked for, README.TXT is taken,
      // since E sorts before e.
      if (!best || host_name < *best) {
        best = std::move(host_name);
        spelling = *cp866;
      }
    }
    return best;
  }

  // Takes a parsed path to the host. A folder on the way that does not exist
  // is PathNotFound, unless `lenient` (then the rest is joined as written).
  DosError Resolve(const dos_path::ParsedPath& parsed, Resolved& out, bool lenient = false) const {
    const char letter = parsed.drive.value_or(current);
    const auto drive = drives.find(letter);
    if (drive == drives.end()) return DosError::InvalidDrive;
    for (const std::string& name : parsed.components) {
      // The dot names would fail the name check, so they pass here and are left to
      // ApplyComponents.
      if (name != "." && name != ".." && !dos_path::IsValidName(name)) {
        return DosError::InvalidFilename;
      }
    }
    const fs::path& root = drive->second.root;
    std::vector<std::string> names;
    // A relative path starts at the current folder of its own drive, not of the current one. With
    // D at GAMES, the path D:SAVE becomes the names GAMES and SAVE.
    if (!parsed.absolute) names = drive->second.cwd;
    dos_path::ApplyComponents(names, parsed.components);

    fs::path host = root;
    HostInfo info = StatHost(host);
    for (size_t i = 0; i < names.size(); ++i) {
      // This looks at the parent of names[i], found in the round before. After a missing folder, a
      // lenient walk stays in this branch and appends the remaining names without asking the host.
      if (!info.is_dir) {
        if (!lenient) return DosError::PathNotFound;
        host /= Cp866ToUtf8(names[i]);
        continue;
      }
      std::string spelling;
      std::optional<HostInfo> plain;
      if (const auto entry = LookupEntry(host, names[i], spelling, plain)) {
        // The host's spelling replaces the typed one, so a current folder and a program's path
        // later show the names as they are on the host.
        names[i] = std::move(spelling);
        if (plain) {
          // What lstat said of an entry that is no link is what stat says.
          host /= *entry;
          info = *plain;
          continue;
        }
        fs::path candidate = host / *entry;
        // A refused link ends the walk in lenient mode too.
        if (const DosError e = FollowLink(root, candidate); e != DosError::None) return e;
        host = std::move(candidate);
      } else {
        host /= Cp866ToUtf8(names[i]);
      }
      // Reached for a link's target and for an entry that was not found; a plain entry has its
      // state from LookupEntry already.
      info = StatHost(host);
    }
    out.drive = letter;
    out.host = std::move(host);
    out.names = std::move(names);
    out.info = info;
    out.names_folder = parsed.names_folder;
    return DosError::None;
  }

  DosError Resolve(std::string_view path, Resolved& out) const {
    return Resolve(dos_path::Parse(path), out);
  }

  // The host folder that is current on a drive.
  DosError CurrentFolder(char letter, Resolved& out) const {
    dos_path::ParsedPath parsed;
    parsed.drive = letter;
    parsed.absolute = true;
    parsed.names_folder = true;
    // For an unknown letter the components stay empty, and Resolve answers InvalidDrive. Walking
    // the stored names again also notices when the folder has gone from the host since it was made
    // current.
    if (const auto drive = drives.find(letter); drive != drives.end()) {
      parsed.components = drive->second.cwd;
    }
    return Resolve(parsed, out);
  }

  // A file operation on a path that by its form names a folder.
  static DosError FolderAsFile(const Resolved& r) {
    // An existing folder is AccessDenied. A name with a folder's form that is a file or is missing
    // gives PathNotFound.
    return r.info.exists && r.info.is_dir ? DosError::AccessDenied : DosError::PathNotFound;
  }

  // Takes the lowest free slot, so a closed handle's number comes back with the next file. The
  // descriptor is released from `fd` once a slot is found; with a full table `fd` keeps it and
  // closes it.
  DosError AddFile(UniqueFd fd, OpenAccess access, std::string_view name, uint16_t& handle) {
    for (size_t i = 0; i < files.size(); ++i) {
      if (!files[i]) {
        files[i] = OpenFile{HostFile(fd.Release()), access, std::string(name)};
        handle = static_cast<uint16_t>(kFirstHandle + i);
        return DosError::None;
      }
    }
    return DosError::TooManyOpenFiles;
  }

  // Writes waiting in the cache go to the host, and read-ahead is dropped,
  // before anything else looks at the file: another handle (`except`, which
  // then is the only one left as it is), a search, a started program.
  void SettleFiles(const OpenFile* except = nullptr) {
    for (auto& file : files) {
      // Without `except` all open files are settled. With it, the loop picks the other handles
      // that are open on the same file, so unrelated files keep their cached data.
      if (file && &*file != except && (!except || file->file.SameFile(except->file))) {
        file->file.Settle();
      }
    }
  }

  // A copy waiting to be written out reads its source then: before the
  // source changes, it goes to the host.
  void SettleCopiesFrom(const OpenFile& source) {
    for (auto& file : files) {
      if (file && file->file.CopiesFrom(source.file)) file->file.Settle();
    }
  }

  // The copies from `source` that wait go out from its read-ahead, while it
  // still holds their bytes.
  void WriteOutCopiesFrom(const OpenFile& source) {
    for (auto& file : files) {
      if (file && file->file.CopiesFrom(source.file)) file->file.WriteOutFrom(source.file);
    }
  }

  // The same for a copy waiting in `target`, from whichever open file it
  // copies.
  void WriteOutCopyIn(OpenFile& target) {
    for (auto& file : files) {
      if (file && &*file != &target && target.file.CopiesFrom(file->file)) {
        target.file.WriteOutFrom(file->file);
      }
    }
  }

  bool HasFreeHandle() const {
    return std::any_of(files.begin(), files.end(), [](const auto& f) { return !f; });
  }

  // Returns null for a handle outside the table, which includes the standard devices 0 to 4, and
  // for a free slot. The callers turn that into InvalidHandle.
  OpenFile* File(uint16_t handle) {
    if (handle < kFirstHandle || handle >= kFirstHandle + files.size()) return nullptr;
    auto& slot = files[handle - kFirstHandle];
    return slot ? &*slot : nullptr;
  }
};

Dos::Dos(std::map<char, std::filesystem::path> drives, std::string_view start)
    : impl_(std::make_unique<Impl>()) {
  for (auto& [letter, folder] : drives) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    // canonical fails for a folder that does not exist. The drive is still mapped, under a
    // normalised absolute path.
    if (ec) root = fs::absolute(folder).lexically_normal();
    // SetDrive and GetCurrentDir compute upper-case letters, so the keys have to be upper case. If
    // both C and c are given, c comes later in the map's order and replaces C.
    const char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 0x20 : letter);
    impl_->drives[upper] = Impl::Drive{std::move(root), {}};
  }
  const dos_path::ParsedPath parsed = dos_path::Parse(start);
  impl_->current = parsed.drive.value_or('C');
  // A start folder that cannot be reached leaves the drive at its root.
  Impl::Resolved r;
  if (impl_->Resolve(parsed, r) == DosError::None && r.info.is_dir) {
    // Resolve has found this drive, so the lookup does not add a new one.
    impl_->drives[r.drive].cwd = std::move(r.names);
  }
}

Dos::~Dos() = default;

// The checks run in the order that decides which DOS error wins, and the fault plan is asked after
// them, so a call refused for an ordinary reason does not reach it.
DosError Dos::Open(std::string_view path, OpenAccess access, uint16_t& handle) {
  impl_->SettleFiles();
  if (path.empty()) return DosError::FileNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(path, r); e != DosError::None) return e;
  if (r.names_folder) return Impl::FolderAsFile(r);
  if (!r.info.exists) return DosError::FileNotFound;
  if (r.info.is_dir) return DosError::AccessDenied;
  const std::string_view name = Impl::BareName(r);
  // The mode bits are tested here because the host would let root write to a file without write
  // permission.
  if (access != OpenAccess::Read && (r.info.read_only || impl_->FaultReadOnly(name))) {
    return DosError::AccessDenied;
  }
  if (!impl_->HasFreeHandle()) return DosError::TooManyOpenFiles;
  if (const DosError e = impl_->Fault(FaultOp::Open, name); e != DosError::None) return e;
  const int mode = access == OpenAccess::Read    ? O_RDONLY
                   : access == OpenAccess::Write ? O_WRONLY
                                                 : O_RDWR;
  // Resolve has already followed permitted links, so O_NOFOLLOW refuses a link that took the
  // entry's place since. O_CLOEXEC keeps the descriptor out of programs started by Exec.
  UniqueFd fd(::open(r.host.c_str(), mode | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return FromErrno(errno, DosError::FileNotFound);
  return impl_->AddFile(std::move(fd), access, name, handle);
}

// An existing file is emptied and a missing one is made. The new handle can read as well as write.
DosError Dos::Create(std::string_view path, uint16_t& handle) {
  impl_->SettleFiles();
  if (path.empty()) return DosError::PathNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(path, r); e != DosError::None) return e;
  if (r.names_folder) return Impl::FolderAsFile(r);
  const std::string_view name = Impl::BareName(r);
  if (r.info.exists && (r.info.is_dir || r.info.read_only || impl_->FaultReadOnly(name))) {
    return DosError::AccessDenied;
  }
  if (IsWriteProtectedFolder(r.host.parent_path())) return DosError::AccessDenied;
  // The table is checked before the host open, because O_TRUNC would already have emptied an
  // existing file by the time AddFile found no slot.
  if (!impl_->HasFreeHandle()) return DosError::TooManyOpenFiles;
  if (const DosError e = impl_->Fault(FaultOp::Create, name); e != DosError::None) return e;
  UniqueFd fd(::open(r.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) return FromErrno(errno, DosError::PathNotFound);
  return impl_->AddFile(std::move(fd), OpenAccess::ReadWrite, name, handle);
}

DosError Dos::Read(uint16_t handle, void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  if (file->access == OpenAccess::Write) return DosError::AccessDenied;
  if (const DosError e = impl_->Fault(FaultOp::Read, file->name); e != DosError::None) return e;
  impl_->SettleFiles(file);
  // A refill replaces the read-ahead that waiting copies can still take their bytes from, so they
  // are written out first.
  if (file->file.ReadRefills(count)) impl_->WriteOutCopiesFrom(*file);
  impl_->last_read = handle;
  return file->file.Read(buffer, count, got);
}

DosError Dos::Write(uint16_t handle, const void* buffer, uint32_t count, uint32_t& written) {
  written = 0;
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  if (file->access == OpenAccess::Read) return DosError::AccessDenied;
  // Two things settle before the write: other handles on this file, so that they do not keep old
  // data, and copies that still have to read from it.
  impl_->SettleFiles(file);
  impl_->SettleCopiesFrom(*file);
  // In DOS a write of zero bytes sets the file's end at the current position. It returns before
  // the fault plan is asked about the write.
  if (count == 0) return file->file.Truncate();
  if (const DosError e = impl_->Fault(FaultOp::Write, file->name); e != DosError::None) return e;
  // The plan may lower the count, and both the copy test and the write below use the lowered one.
  // The caller sees the difference in `written`.
  if (impl_->faults) count = impl_->faults->Room(file->name, count);
  // The blocks of a copy may wait in the cache; any other write is on the
  // host at once.
  const OpenFile* source = impl_->File(impl_->last_read);
  // A block counts as part of a copy when the file read last has just given the same bytes: read
  // 512 bytes from handle 5, then write that buffer to handle 6. A file is not taken as the source
  // of a copy to itself.
  const bool copying = source != nullptr && source != file && source->file.JustGave(buffer, count);
  return file->file.Write(buffer, count, written, copying ? &source->file : nullptr);
}

DosError Dos::Seek(uint16_t handle, uint32_t offset_from_start) {
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  return file->file.Seek(offset_from_start);
}

DosError Dos::Close(uint16_t handle) {
  OpenFile* file = impl_->File(handle);
  if (!file) return DosError::InvalidHandle;
  // The fault is asked for first but returned last, so a planned failure still writes out the data
  // and frees the handle.
  const DosError fault = impl_->Fault(FaultOp::Close, file->name);
  // Both steps come before Close because they need this file open: the first serves copies that
  // take their bytes from it, the second a copy that waits in it.
  impl_->WriteOutCopiesFrom(*file);
  impl_->WriteOutCopyIn(*file);
  const DosError closed = file->file.Close();
  // The slot is freed even when closing failed; the handle is invalid from here on.
  impl_->files[handle - kFirstHandle].reset();
  // A planned fault takes precedence over the result of the real close.
  if (fault != DosError::None) return fault;
  return closed;
}

DosError Dos::Delete(std::string_view path) {
  if (path.empty()) return DosError::FileNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(path, r); e != DosError::None) return e;
  if (r.names_folder) return Impl::FolderAsFile(r);
  if (!r.info.exists) return DosError::FileNotFound;
  const std::string_view name = Impl::BareName(r);
  if (r.info.is_dir || r.info.read_only || impl_->FaultReadOnly(name)) {
    return DosError::AccessDenied;
  }
  // On the host, removing a file depends on the permissions of its folder, not on those of the
  // file, so the folder is checked as well.
  if (IsWriteProtectedFolder(r.host.parent_path())) return DosError::AccessDenied;
  if (const DosError e = impl_->Fault(FaultOp::Delete, name); e != DosError::None) return e;
  if (::unlink(r.host.c_str()) != 0) return FromErrno(errno, DosError::FileNotFound);
  return DosError::None;
}

DosError Dos::MakeDir(std::string_view path) {
  if (path.empty()) return DosError::PathNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(path, r); e != DosError::None) return e;
  // A drive's root and a name already in use, by a file or a folder, give the same error.
  if (r.names.empty() || r.info.exists) return DosError::AccessDenied;
  if (IsWriteProtectedFolder(r.host.parent_path())) return DosError::AccessDenied;
  if (::mkdir(r.host.c_str(), 0777) != 0) return FromErrno(errno, DosError::PathNotFound);
  return DosError::None;
}

DosError Dos::RemoveDir(std::string_view path) {
  if (path.empty()) return DosError::PathNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(path, r); e != DosError::None) return e;
  if (!r.info.exists || !r.info.is_dir) return DosError::PathNotFound;
  // A folder that is current on some drive may not be removed. Host paths are compared, since
  // drives can overlap: if D is mapped to the folder GAMES inside C's root and stands at its own
  // root, C:\GAMES is refused.
  for (const auto& [letter, drive] : impl_->drives) {
    Impl::Resolved cwd;
    if (impl_->CurrentFolder(letter, cwd) == DosError::None && cwd.host == r.host) {
      return DosError::CurrentDirectory;
    }
  }
  // A root gets this far when the drive's current folder lies deeper.
  if (r.names.empty()) return DosError::AccessDenied;  // a drive's root
  if (IsWriteProtectedFolder(r.host.parent_path())) return DosError::AccessDenied;
  if (::rmdir(r.host.c_str()) != 0) return FromErrno(errno, DosError::PathNotFound);
  return DosError::None;
}

DosError Dos::ChangeDir(std::string_view path) {
  if (path.empty()) return DosError::PathNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(path, r); e != DosError::None) return e;
  if (!r.info.exists || !r.info.is_dir) return DosError::PathNotFound;
  // This changes the folder of the drive named in the path; the current drive stays as it is, as
  // in DOS.
  impl_->drives[r.drive].cwd = std::move(r.names);
  return DosError::None;
}

DosError Dos::SetDrive(uint8_t drive) {
  // Counts from 0 for A, so 2 is C. The range test comes first in the condition, so a letter made
  // from a number past 25 is not looked up.
  const char letter = static_cast<char>('A' + drive);
  if (drive >= 26 || !impl_->drives.contains(letter)) return DosError::InvalidDrive;
  impl_->current = letter;
  return DosError::None;
}

uint8_t Dos::CurrentDrive() const {
  return static_cast<uint8_t>(impl_->current - 'A');
}

DosError Dos::GetCurrentDir(uint8_t drive, std::string& folder) const {
  if (drive > 26) return DosError::InvalidDrive;
  // Here 0 means the current drive and letters count from 1, so 3 is C, one more than in SetDrive.
  const char letter = drive == 0 ? impl_->current : static_cast<char>('A' + drive - 1);
  const auto found = impl_->drives.find(letter);
  if (found == impl_->drives.end()) return DosError::InvalidDrive;
  folder = JoinNames(found->second.cwd);
  return DosError::None;
}

// Collects all matches at once into `search`, and FindNext then steps through that list. Files
// made or deleted during the search do not change it.
DosError Dos::FindFirst(std::string_view pattern, uint8_t attributes, DosSearch& search) {
  impl_->SettleFiles();
  search = DosSearch{};
  dos_path::ParsedPath parsed = dos_path::Parse(pattern);
  std::string name_pattern;
  // The last name becomes the pattern and the rest the folder: C:\GAMES\*.EXE looks for *.EXE in
  // GAMES.
  if (!parsed.components.empty() && !parsed.names_folder) {
    name_pattern = std::move(parsed.components.back());
    parsed.components.pop_back();
  } else if (!parsed.components.empty()) {
    // "DIR\" or "DIR\..": a folder with no name to look for.
    parsed.components.push_back(".");
  }
  parsed.names_folder = true;
  Impl::Resolved folder;
  if (const DosError e = impl_->Resolve(parsed, folder); e != DosError::None) return e;
  if (!folder.info.is_dir) return DosError::PathNotFound;
  // This comes after the folder check, so a missing folder is reported as PathNotFound even
  // without a pattern.
  if (name_pattern.empty()) return DosError::FileNotFound;
  if (!dos_path::IsValidName(name_pattern, true)) return DosError::InvalidFilename;

  const bool want_folders = (attributes & kAttrDirectory) != 0;
  std::vector<DosFoundEntry> dots;
  // As in DOS, a drive's root has no dot entries.
  if (want_folders && !folder.names.empty()) {
    for (const char* dot : {".", ".."}) {
      if (dos_path::MatchesWildcard(name_pattern, dot)) dots.push_back({dot, kAttrDirectory, 0});
    }
  }
  const fs::path& root = impl_->drives.at(folder.drive).root;
  std::vector<DosFoundEntry> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder.host, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = Utf8ToCp866(it->path().filename().string());
    // Host names that have no CP866 form or break the DOS name rules are left out, because a
    // program could not open them by name.
    if (!name || !dos_path::IsValidName(*name) || !dos_path::MatchesWildcard(name_pattern, *name)) {
      continue;
    }
    fs::path host = it->path();
    // A refused link is left out without failing the search. For an accepted one the link's own
    // name is listed, with the attributes and size of its target.
    if (FollowLink(root, host) != DosError::None) continue;
    const HostInfo info = StatHost(host);
    if (!info.exists || (info.is_dir && !want_folders)) continue;
    const uint8_t attr =
        info.is_dir ? kAttrDirectory
                    : static_cast<uint8_t>(kAttrArchive | (info.read_only ? kAttrReadOnly : 0));
    found.push_back({*name, attr, info.is_dir ? 0 : DosSize(info.size_bytes)});
  }
  // Sorting blind to case makes the result independent of the host's order; names that differ in
  // case alone are then ordered by their bytes.
  std::sort(found.begin(), found.end(), [](const DosFoundEntry& a, const DosFoundEntry& b) {
    const std::string fa = dos_path::FoldCase(a.name);
    const std::string fb = dos_path::FoldCase(b.name);
    return fa != fb ? fa < fb : a.name < b.name;
  });
  search.entries = std::move(dots);
  search.entries.insert(search.entries.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
  // A first search without a match is FileNotFound; NoMoreFiles is the answer of FindNext at the
  // end of the list.
  if (search.entries.empty()) return DosError::FileNotFound;
  return FindNext(search);
}

DosError Dos::FindNext(DosSearch& search) {
  if (search.next >= search.entries.size()) return DosError::NoMoreFiles;
  const DosFoundEntry& entry = search.entries[search.next++];
  search.name = entry.name;
  search.attributes = entry.attributes;
  search.size = entry.size;
  return DosError::None;
}

// The program starts in the current folder of the current drive, even when its file lies on
// another drive.
DosError Dos::Exec(std::string_view program, std::string_view tail, int& exit_code,
                   const WhileWaiting& while_waiting) {
  // The started program reads the host files directly, so waiting writes have to be there before
  // it runs.
  impl_->SettleFiles();
  if (program.empty()) return DosError::FileNotFound;
  Impl::Resolved r;
  if (const DosError e = impl_->Resolve(program, r); e != DosError::None) return e;
  if (r.names_folder) return Impl::FolderAsFile(r);
  if (!r.info.exists) return DosError::FileNotFound;
  if (r.info.is_dir) return DosError::AccessDenied;
  Impl::Resolved working;
  if (const DosError e = impl_->CurrentFolder(impl_->current, working); e != DosError::None) {
    return e;
  }
  if (!working.info.is_dir) return DosError::PathNotFound;

  // These UTF-8 arguments serve a host program. A DOS program gets the unsplit tail through
  // StartOf instead.
  std::vector<std::string> args;
  for (const std::string& arg : SplitCommandTail(tail))
    args.push_back(Cp866ToUtf8(arg));
  HostLaunch launch;
  if (const DosError e = PlanLaunch(r.host, args, impl_->StartOf(r, tail), impl_->runner, launch);
      e != DosError::None) {
    return e;
  }
  // `launch` stays alive until the program has ended, and with it the runner's scratch folder.
  return RunAndWait(launch, working.host, exit_code, while_waiting);
}

void Dos::SetDosRunner(std::string command, bool headless) {
  impl_->runner = DosRunnerSetting{std::move(command), headless};
}

void Dos::SetFaultPlan(std::shared_ptr<FaultPlan> plan) {
  // A null plan turns faults off, since Fault and FaultReadOnly test the pointer first.
  impl_->faults = std::move(plan);
}

// The path does not have to exist: missing folders and names are joined as written. There is no
// result for an unknown drive, an invalid name or a refused link.
std::optional<std::filesystem::path> Dos::HostPath(std::string_view dos_path) const {
  Impl::Resolved r;
  if (impl_->Resolve(dos_path::Parse(dos_path), r, /*lenient=*/true) != DosError::None) {
    return std::nullopt;
  }
  return r.host;
}

}  // namespace vpc
