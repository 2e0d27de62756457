/*
 * Scans /proc for processes whose command lines contain a given text. Each file is read whole with
 * raw read calls, because /proc files report no useful size.
 */
#include "testing/serving/processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace omni::testing {

std::string ReadProcFile(const std::filesystem::path& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  ssize_t count;
  // Reads until read gives 0 at end of file or -1 on an error.
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  // A read error discards whatever was read before it.
  return count < 0 ? std::string() : bytes;
}

bool AnyProcessMentions(std::string_view text, pid_t except) {
  const std::string self = std::to_string(::getpid());
  const std::string other = std::to_string(except);
  std::error_code error;
  // The error_code overload makes an unreadable /proc give an empty loop and false, rather than an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    // Skips this process, the excepted one, and non-numeric entries such as "self".
    if (pid == self || pid == other || pid.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    // The arguments in cmdline are separated by NUL bytes, and the search runs over those raw
    // bytes.
    if (ReadProcFile(entry.path() / "cmdline").find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace omni::testing
