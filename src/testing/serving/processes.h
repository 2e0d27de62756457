#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace omni::testing {

// A file of /proc, whole; empty when it cannot be read (its process may end meanwhile).
std::string ReadProcFile(const std::filesystem::path& path);

// Whether any process's command line holds `text`, other than this one and `except`.
bool AnyProcessMentions(std::string_view text, pid_t except = 0);

}  // namespace omni::testing
