#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/save_destination.h"

namespace omni {

// A browser has no current directory: the application file is offered to the user as a download
// of the name the program gives it, the browser saving it where its user has chosen.
class DownloadDestination : public SaveDestination {
 public:
  std::optional<FileError> Save(std::string_view name, std::string_view bytes) override;
  std::string SavedMessage(std::string_view name) const override;
};

}  // namespace omni
