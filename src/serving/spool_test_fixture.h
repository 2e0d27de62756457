#pragma once

// The end-to-end tests of serving: each with a spool of its own.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "testing/pc/scratch_directory.h"
#include "testing/serving/applicants.h"
#include "testing/serving/processes.h"
#include "testing/serving/pty_client.h"

namespace omni::serving_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ApplicantNumber;
using testing::ExpectedApplicationFile;
using testing::kMenuHelp;
using testing::PtyClient;
using testing::ScriptedClient;
using testing::UpToTheEssay;
using testing::WholeApplication;

// Each test with a maildir-style spool of its own (tmp/, new/, cur/).
class SpoolTest : public ::testing::Test {
 protected:
  SpoolTest() {
    for (const char* sub : {"tmp", "new", "cur"}) fs::create_directory(spool() / sub);
  }

  fs::path spool() const { return spool_.path(); }
  std::vector<fs::path> Files(const char* sub) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(spool() / sub)) files.push_back(entry.path());
    return files;
  }

  // Waits until no process of the spool's runs is left (`server` aside, which starts them).
  bool RunsEnd(pid_t server = 0) const {
    std::vector<PtyClient*> none;
    return testing::PumpUntil(
        none, [&] { return !testing::AnyProcessMentions(spool().string(), server); }, 10s);
  }

 private:
  testing::ScratchDirectory spool_;
};

}  // namespace omni::serving_test
