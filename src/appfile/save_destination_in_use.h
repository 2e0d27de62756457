#pragma once

#include "platform/save_destination.h"

namespace omni {

// Where this run's saves go: the destination installed, or the current directory when none is.
SaveDestination& SaveDestinationInUse();

// Installs a save destination (the command line's choice) for the object's lifetime.
class InstalledSaveDestination {
 public:
  explicit InstalledSaveDestination(SaveDestination& destination);
  ~InstalledSaveDestination();
  InstalledSaveDestination(const InstalledSaveDestination&) = delete;
  InstalledSaveDestination& operator=(const InstalledSaveDestination&) = delete;

 private:
  SaveDestination* previous_;
};

}  // namespace omni
