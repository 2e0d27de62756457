/*
 * Keeps one process-wide installed save destination and falls back to a current-directory
 * destination when none is set. Each InstalledSaveDestination restores the one it replaced, so
 * installs must end in reverse order of their start.
 */
#include "appfile/save_destination_in_use.h"

namespace omni {
namespace {

CurrentDirectory current_directory;
SaveDestination* installed = nullptr;

}  // namespace

SaveDestination& SaveDestinationInUse() {
  return installed != nullptr ? *installed : current_directory;
}

InstalledSaveDestination::InstalledSaveDestination(SaveDestination& destination)
    : previous_(installed) {
  installed = &destination;
}

InstalledSaveDestination::~InstalledSaveDestination() {
  installed = previous_;
}

}  // namespace omni
