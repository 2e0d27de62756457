#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace omni {

// The error code of a write that the disk took only in part: the disk is full.
constexpr int kDiskWriteError = 101;

// Why a file service failed: the operating system's error number (or kDiskWriteError when the
// disk had no room), and a short reason for the error report.
struct FileError {
  int code = 0;
  std::string reason;
};

// Creates or replaces the file `name` in the current directory with `bytes`. `name` must be a
// bare file name (no directory part).
//
// A regular file of that name is replaced only once the new content is complete and on disk: the
// bytes go to a temporary file beside it, which is renamed over it at the end, so a failed save
// leaves the earlier file as it was. A name the current user cannot open for writing (a
// read-only file) fails as it would when opened directly. A name linked to a regular file
// replaces the file it links to; a name that is or links to a device is written directly.
std::optional<FileError> WriteWholeFile(std::string_view name, std::string_view bytes);

}  // namespace omni
