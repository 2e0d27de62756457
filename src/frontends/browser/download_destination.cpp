#include "frontends/browser/download_destination.h"

#include "frontends/browser/page_bridge.h"

namespace omni {

std::optional<FileError> DownloadDestination::Save(std::string_view name, std::string_view bytes) {
  page::OfferDownload(name, bytes);
  return std::nullopt;
}

std::string DownloadDestination::SavedMessage(std::string_view name) const {
  // Whether the user keeps the download is the browser's business: the file was offered.
  return "I have offered " + std::string(name) + " to you as a download.";
}

}  // namespace omni
