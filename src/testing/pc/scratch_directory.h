#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace omni::testing {

// A fresh empty directory under the system's temporary directory, removed with everything in it
// (whatever permissions a test gave it) when the object ends.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The names of the entries in the directory.
  std::set<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

// A whole file's bytes ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace omni::testing
