#include "spool/spool_directory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "spool/delivery_name.h"

namespace omni {
namespace {

constexpr mode_t kDeliveredMode = 0640;

// While alive, the signals that end a run (a hang-up above all) wait: a delivery is then either
// whole in new/ or not there, and its temporary file is gone either way. They take effect as
// soon as the delivery is over.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPIPE}) {
      sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &before_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The error code a save reports for `error`: no room on the disk or in the quota is a full disk.
int CodeOf(int error) {
  return (error == ENOSPC || error == EDQUOT) ? kDiskWriteError : error;
}

std::optional<int> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// Opens the spool's subdirectory `name` and checks that the process may add files to it.
std::variant<FileDescriptor, FileError> OpenSubdirectory(const std::string& path,
                                                         const char* name) {
  const std::string where = path + "/" + name;
  FileDescriptor fd(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::faccessat(fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    return FileError{error, "spool directory " + where + ": " + std::strerror(error)};
  }
  return fd;
}

dev_t DeviceOf(const FileDescriptor& fd) {
  struct stat status {};
  ::fstat(fd.get(), &status);
  return status.st_dev;
}

}  // namespace

std::variant<std::unique_ptr<SpoolDirectory>, FileError> SpoolDirectory::Open(
    const std::string& path) {
  auto tmp = OpenSubdirectory(path, "tmp");
  if (auto* error = std::get_if<FileError>(&tmp)) return *error;
  auto fresh = OpenSubdirectory(path, "new");
  if (auto* error = std::get_if<FileError>(&fresh)) return *error;
  auto& tmp_fd = std::get<FileDescriptor>(tmp);
  auto& fresh_fd = std::get<FileDescriptor>(fresh);
  // A link cannot cross from one file system to another.
  if (DeviceOf(tmp_fd) != DeviceOf(fresh_fd)) {
    return FileError{EXDEV, "spool directory " + path +
                                ": tmp/ and new/ are on different file "
                                "systems"};
  }
  return std::unique_ptr<SpoolDirectory>(
      new SpoolDirectory(path, std::move(tmp_fd), std::move(fresh_fd)));
}

SpoolDirectory::SpoolDirectory(std::string path, FileDescriptor tmp, FileDescriptor fresh)
    : path_(std::move(path)), tmp_(std::move(tmp)), fresh_(std::move(fresh)) {}

FileError SpoolDirectory::ErrorHere(int error) const {
  return {CodeOf(error), "spool directory " + path_ + ": " + std::strerror(error)};
}

std::optional<FileError> SpoolDirectory::Save(std::string_view name, std::string_view bytes) {
  const EndingSignalsHeld held;
  if (stem_.empty()) stem_ = UniqueDeliveryStem();
  const std::string temporary = stem_ + ".saving";
  const std::string target = stem_ + "." + EscapedForMaildir(name);
  std::optional<FileError> error = WriteTemporary(temporary, bytes);
  if (!error) error = Deliver(temporary, target);
  // Delivered by a link it has a name too many; renamed or failed, it is gone already or is to go.
  ::unlinkat(tmp_.get(), temporary.c_str(), 0);
  if (!error) delivered_ = target;
  return error;
}

std::optional<FileError> SpoolDirectory::WriteTemporary(const std::string& temporary,
                                                        std::string_view bytes) {
  FileDescriptor fd(::openat(tmp_.get(), temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDeliveredMode));
  if (!fd.valid()) return ErrorHere(errno);
  std::optional<int> error;
  if (::fchmod(fd.get(), kDeliveredMode) != 0) error = errno;  // the umask takes no part
  if (!error) error = WriteAll(fd.get(), bytes);
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (::close(fd.release()) != 0 && !error) error = errno;
  if (error) return ErrorHere(*error);
  return std::nullopt;
}

std::optional<FileError> SpoolDirectory::Deliver(const std::string& temporary,
                                                 const std::string& target) {
  if (delivered_.empty()) {
    // A link never replaces: a name already taken fails, and nothing is lost.
    if (::linkat(tmp_.get(), temporary.c_str(), fresh_.get(), target.c_str(), 0) != 0) {
      return ErrorHere(errno);
    }
  } else {
    // The run's earlier file takes the new name first, so new/ never holds two of the run's
    // applications at once (unless the group has taken the earlier one already).
    if (delivered_ != target &&
        ::renameat2(fresh_.get(), delivered_.c_str(), fresh_.get(), target.c_str(),
                    RENAME_NOREPLACE) != 0 &&
        errno != ENOENT) {
      return ErrorHere(errno);
    }
    if (::renameat(tmp_.get(), temporary.c_str(), fresh_.get(), target.c_str()) != 0) {
      return ErrorHere(errno);
    }
  }
  // The new name is on the disk too, not only the file's bytes.
  if (::fsync(fresh_.get()) != 0) return ErrorHere(errno);
  return std::nullopt;
}

std::string SpoolDirectory::SavedMessage(std::string_view name) const {
  return "I have sent " + std::string(name) + " to the group.";
}

}  // namespace omni
