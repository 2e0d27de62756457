/*
 * Makes a uniquely named directory under the temporary directory and deletes it with all its
 * contents on destruction. It also lists the entry names and reads or writes whole files as
 * binary.
 */
#include "testing/pc/scratch_directory.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace omni::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  // mkdtemp overwrites the XXXXXX in place, so pattern becomes the created path.
  std::string pattern = (fs::temp_directory_path() / "omniapp-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // Errors are swallowed so the destructor never throws.
  std::error_code ignored;
  // A test may have taken the directory's write permission away to make a save fail.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::set<std::string> ScratchDirectory::Entries() const {
  std::set<std::string> names;
  // The set comes back sorted by name. This throws if the directory no longer exists.
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, which gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are written before
  // return. Any existing file is truncated.
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

}  // namespace omni::testing
