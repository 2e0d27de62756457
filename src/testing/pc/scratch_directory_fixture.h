#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "testing/pc/scratch_directory.h"

namespace omni::testing {

// Runs each test with a scratch directory of its own as the current directory.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  ScratchDirectoryTest() : home_(std::filesystem::current_path()) {
    std::filesystem::current_path(scratch_.path());
  }
  ~ScratchDirectoryTest() override { std::filesystem::current_path(home_); }

  const std::filesystem::path& scratch() const { return scratch_.path(); }
  std::set<std::string> Entries() const { return scratch_.Entries(); }

 private:
  std::filesystem::path home_;
  ScratchDirectory scratch_;
};

}  // namespace omni::testing
