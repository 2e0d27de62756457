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
// A new file, and the user's own file of one link in a directory that takes new files, is
// replaced only once the new content is complete and on disk: the bytes go to a temporary file
// beside it, which is renamed over it at the end, so a failed save leaves the earlier file as it
// was. Any other regular file (another user's, one with more links, one in a directory the user
// may not add to) is written over in place, so it keeps its owner, group and links; there the
// bytes are first checked to fit (the file size limit, and disk room reserved where the file
// system allows it). A name linked to a file saves into the file it links to.
//
// A file without any write permission is read-only and refused (EACCES) for every user, root
// included. A pipe or socket is refused (ENXIO) without waiting for a reader; a device gets the
// bytes directly.
std::optional<FileError> WriteWholeFile(std::string_view name, std::string_view bytes);

}  // namespace omni
