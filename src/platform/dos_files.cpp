#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace omni {
namespace {

FileError ErrorOf(int error) {
  // No room on the disk (or in the user's quota) is a full disk, whichever call finds it.
  const int code = (error == ENOSPC || error == EDQUOT) ? kDiskWriteError : error;
  return {code, std::strerror(error)};
}

FileError LastError() {
  return ErrorOf(errno);
}

// A pipe waits for a reader and a socket takes no bytes from a file write: neither is a place
// to save a file in.
FileError NotAFile() {
  return {ENXIO, "a pipe or socket, not a file"};
}

bool IsPipeOrSocket(mode_t mode) {
  return S_ISFIFO(mode) || S_ISSOCK(mode);
}

bool IsBareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<FileError> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (written == 0) return FileError{kDiskWriteError, "Disk write error"};
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// Closes `fd` once `error` is known; the first failure of the two is the one reported.
std::optional<FileError> CloseAfter(int fd, std::optional<FileError> error) {
  if (::close(fd) != 0 && !error) error = LastError();
  return error;
}

// The mode a newly created file gets: read and write for all, less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A file beside the target, holding the new text until it is renamed over the target.
struct TemporaryFile {
  std::string name;
  int fd = -1;
};

// Creates a hidden temporary file in the directory of `path`; nothing (and errno set) when the
// directory takes no new file.
std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) {
  const std::size_t name_start = path.rfind('/') + 1;  // 0 for a bare name
  TemporaryFile temporary{path.substr(0, name_start) + "." + path.substr(name_start) + ".XXXXXX"};
  temporary.fd = ::mkostemp(temporary.name.data(), O_CLOEXEC);
  if (temporary.fd < 0) return std::nullopt;
  return temporary;
}

void Discard(const TemporaryFile& temporary) {
  ::close(temporary.fd);
  ::unlink(temporary.name.c_str());
}

// Gives the temporary file the mode of the file it replaces, writes `bytes` into it, flushes it
// to the disk and renames it over `path`; on any failure the temporary file goes and `path` is
// untouched.
std::optional<FileError> RenameIntoPlace(const TemporaryFile& temporary, const std::string& path,
                                         mode_t mode, std::string_view bytes) {
  // Best effort: some file systems keep no modes, and the content matters more than the mode.
  ::fchmod(temporary.fd, mode);
  std::optional<FileError> error = WriteAll(temporary.fd, bytes);
  if (!error && ::fsync(temporary.fd) != 0) error = LastError();
  error = CloseAfter(temporary.fd, error);
  if (!error && ::rename(temporary.name.c_str(), path.c_str()) != 0) error = LastError();
  if (error) ::unlink(temporary.name.c_str());
  return error;
}

// Whether the temporary file has, or can be given, the group of the file it would replace (a
// new file takes the user's group, or the directory's).
bool TakeGroup(int fd, gid_t group) {
  struct stat created {};
  if (::fstat(fd, &created) != 0) return false;
  return created.st_gid == group || ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
}

// The file a symbolic link leads to, so that replacing it keeps the link; other names as they are.
std::optional<FileError> ResolveLink(std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return LastError();
  if (!S_ISLNK(entry.st_mode)) return std::nullopt;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return LastError();
  path = resolved.get();
  return std::nullopt;
}

// Makes sure `size` bytes will fit in the file open as `fd` before its earlier text is written
// over: within the process's file size limit, and on disk blocks reserved beforehand where the
// file system reserves them (where it cannot, the write goes ahead unchecked).
std::optional<FileError> ReserveRoom(int fd, std::size_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    return ErrorOf(EFBIG);
  }
  if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) {
    return std::nullopt;
  }
  if (errno == EOPNOTSUPP || errno == ENOSYS) return std::nullopt;
  return LastError();
}

// Writes `bytes` over the regular file open as `fd`, from its start, and cuts the file to their
// length: the file stays the same file, with its owner, group, mode and links.
std::optional<FileError> OverwriteInPlace(int fd, std::string_view bytes) {
  std::optional<FileError> error = ReserveRoom(fd, bytes.size());
  if (!error) error = WriteAll(fd, bytes);
  if (!error && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = LastError();
  if (!error && ::fsync(fd) != 0) error = LastError();
  return CloseAfter(fd, error);
}

std::optional<FileError> CreateNewFile(const std::string& path, std::string_view bytes) {
  const std::optional<TemporaryFile> temporary = CreateTemporaryBeside(path);
  if (!temporary) return LastError();
  return RenameIntoPlace(*temporary, path, NewFileMode(), bytes);
}

// Saves over an existing regular file open as `fd`. Replacing it by a new file renamed over it
// keeps it whole until the new text is complete, but the new file would belong to the saving
// user, with their group, and a hard link would keep the old text: so it is done only for the
// user's own file of one link, in a directory that takes new files, when the new file can get
// the file's group. Any other file is written over in place.
std::optional<FileError> SaveOverFile(int fd, const struct stat& file, std::string path,
                                      std::string_view bytes) {
  if (file.st_nlink == 1 && file.st_uid == ::geteuid()) {
    if (auto error = ResolveLink(path)) return CloseAfter(fd, error);
    const std::optional<TemporaryFile> temporary = CreateTemporaryBeside(path);
    if (!temporary && errno != EACCES && errno != EPERM) return CloseAfter(fd, LastError());
    if (temporary && TakeGroup(temporary->fd, file.st_gid)) {
      ::close(fd);
      return RenameIntoPlace(*temporary, path, file.st_mode & 07777, bytes);
    }
    if (temporary) Discard(*temporary);
  }
  return OverwriteInPlace(fd, bytes);
}

}  // namespace

std::optional<FileError> WriteWholeFile(std::string_view name, std::string_view bytes) {
  if (!IsBareName(name)) return ErrorOf(EINVAL);
  const std::string path(name);

  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (errno != ENOENT) return LastError();
    return CreateNewFile(path, bytes);
  }
  if (IsPipeOrSocket(target.st_mode)) return NotAFile();

  // Opening never waits (a pipe put in the name's place meanwhile would wait for a reader), and
  // what it opened is what the save goes by.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LastError();
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return CloseAfter(fd, LastError());
  if (IsPipeOrSocket(opened.st_mode)) return CloseAfter(fd, NotAFile());
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A device takes the bytes as they come.
  if (!S_ISREG(opened.st_mode)) return CloseAfter(fd, WriteAll(fd, bytes));
  // A file without any write permission is read-only, and a save refuses it whoever runs the
  // program: root, who opens it all the same, too.
  if ((opened.st_mode & 0222) == 0) return CloseAfter(fd, ErrorOf(EACCES));
  return SaveOverFile(fd, opened, path, bytes);
}

}  // namespace omni
