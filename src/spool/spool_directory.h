#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/dos_files.h"
#include "platform/save_destination.h"
#include "spool/file_descriptor.h"

namespace omni {

// A spool directory laid out as a maildir, into which every run delivers its application as a
// mail system delivers mail, so that any number of runs can save at once and none loses or
// replaces another's file:
//
// - the application is written to a file of the run's own in tmp/, flushed to the disk, and
//   linked into new/ under a name no other run can take (UniqueDeliveryStem), ending in the
//   application's own name: "1765617654.M123456P4242R9f86d081884c7d65.host.AB-OMNI.APP";
// - a later save of the same run replaces that run's file in new/ by renaming over it, in one
//   step, and touches nothing else (a changed name moves the run's file to the new name first);
//   a file the group has already taken out of new/ is left where it is, and the save is
//   delivered afresh;
// - files get mode 0640 whatever the umask: readable by the directory's group when new/ is
//   set-group-ID (chmod g+s), by nobody else;
// - a failed save (a full disk, a directory taken away) removes its own temporary file and
//   leaves every file already delivered as it was. Nothing is ever left in tmp/ by a save that
//   ends, however it ends: ending signals wait until the delivery is whole or undone.
//
// The group reads new/ (and moves what it has read to cur/, or elsewhere); the program never
// reads the spool.
class SpoolDirectory final : public SaveDestination {
 public:
  // Opens the spool at `path`, which must hold the directories tmp/ and new/, on one file
  // system, that the process may add files to. The error's reason names what is wrong.
  static std::variant<std::unique_ptr<SpoolDirectory>, FileError> Open(const std::string& path);

  std::optional<FileError> Save(std::string_view name, std::string_view bytes) override;
  std::string SavedMessage(std::string_view name) const override;

  // The name in new/ of this run's last delivery; empty before the first.
  const std::string& delivered() const { return delivered_; }

 private:
  SpoolDirectory(std::string path, FileDescriptor tmp, FileDescriptor fresh);

  std::optional<FileError> WriteTemporary(const std::string& temporary, std::string_view bytes);
  std::optional<FileError> Deliver(const std::string& temporary, const std::string& target);
  FileError ErrorHere(int error) const;

  std::string path_;
  FileDescriptor tmp_;    // tmp/
  FileDescriptor fresh_;  // new/
  std::string stem_;      // the run's unique part of its names, from its first save on
  std::string delivered_;
};

}  // namespace omni
