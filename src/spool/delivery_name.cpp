#include "spool/delivery_name.h"

#include <sys/random.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace omni {
namespace {

// 64 bits from the kernel's random source. Only a kernel without getrandom (older than 3.17)
// gives none; the time and process id keep the name unique on their own then.
std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  while (::getrandom(&bits, sizeof bits, 0) < 0 && errno == EINTR) {
  }
  return bits;
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
  return name.data();
}

}  // namespace

std::string UniqueDeliveryStem() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  char unique[80];
  std::snprintf(unique, sizeof unique, "%lld.M%06ldP%ldR%016" PRIx64 ".",
                static_cast<long long>(now.tv_sec), static_cast<long>(now.tv_usec),
                static_cast<long>(::getpid()), RandomBits());
  return unique + EscapedForMaildir(HostName());
}

std::string EscapedForMaildir(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '/') {
      escaped += "\\057";
    } else if (c == ':') {
      escaped += "\\072";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace omni
