#include "platform/dos_files.h"

#include <fcntl.h>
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

std::optional<FileError> Close(int fd) {
  if (::close(fd) != 0) return LastError();
  return std::nullopt;
}

// A device or pipe cannot be replaced by a file: it gets the bytes directly.
std::optional<FileError> WriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const auto write_error = WriteAll(fd, bytes);
  const auto close_error = Close(fd);
  return write_error ? write_error : close_error;
}

// The mode a newly created file gets: read and write for all, less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A hidden temporary name in the directory of `path`, as a mkstemp template.
std::string TemporaryTemplateBeside(const std::string& path) {
  const std::size_t name_start = path.rfind('/') + 1;  // 0 for a bare name
  return path.substr(0, name_start) + "." + path.substr(name_start) + ".XXXXXX";
}

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`; on any failure the temporary file goes and `path` is untouched.
std::optional<FileError> ReplaceRegularFile(const std::string& path, mode_t mode,
                                            std::string_view bytes) {
  std::string temporary = TemporaryTemplateBeside(path);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return LastError();
  // Best effort: some file systems keep no modes, and the content matters more than the mode.
  ::fchmod(fd, mode);

  std::optional<FileError> error = WriteAll(fd, bytes);
  if (!error && ::fsync(fd) != 0) error = LastError();
  const auto close_error = Close(fd);
  if (!error) error = close_error;
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = LastError();
  if (error) ::unlink(temporary.c_str());
  return error;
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

}  // namespace

std::optional<FileError> WriteWholeFile(std::string_view name, std::string_view bytes) {
  if (!IsBareName(name)) return ErrorOf(EINVAL);
  std::string path(name);

  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (errno != ENOENT) return LastError();
    return ReplaceRegularFile(path, NewFileMode(), bytes);
  }
  if (!S_ISREG(target.st_mode)) return WriteInPlace(path, bytes);

  // Replacing by rename would get past a file the user may not write (a read-only file), so
  // the file must open for writing first, just as overwriting it in place would need.
  const int probe = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (probe < 0) return LastError();
  ::close(probe);

  if (auto error = ResolveLink(path)) return error;
  return ReplaceRegularFile(path, target.st_mode & 07777, bytes);
}

}  // namespace omni
