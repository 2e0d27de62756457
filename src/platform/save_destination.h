#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace omni {

// Where the program's saved application goes: a file in the current directory, a spool
// directory a group collects from, or a browser's download. Chosen once, at start.
class SaveDestination {
 public:
  virtual ~SaveDestination() = default;
  // Stores `bytes` as the file `name` (a bare file name); says why it could not.
  virtual std::optional<FileError> Save(std::string_view name, std::string_view bytes) = 0;
  // The thank-you screen's sentence on where the file went, `shown_name` being the file's name
  // as the screen shows it.
  virtual std::string SavedMessage(std::string_view shown_name) const = 0;
};

// The file created or replaced in the current directory, as DOS saved it.
class CurrentDirectory : public SaveDestination {
 public:
  std::optional<FileError> Save(std::string_view name, std::string_view bytes) override {
    return WriteWholeFile(name, bytes);
  }
  std::string SavedMessage(std::string_view shown_name) const override {
    return "I have created " + std::string(shown_name) + " in the current dir.";
  }
};

}  // namespace omni
