#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "appfile/application_file_writer.h"
#include "appfile/phone_format.h"
#include "form/record/application_record.h"
#include "platform/process_exit.h"

namespace omni::testing {

// Runs each test in a fresh empty directory of its own, as the current directory, with a clear
// application record; everything is removed afterwards.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "omniapp-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
    Application() = ApplicationRecord{};
  }

  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored_);
    std::filesystem::remove_all(scratch_, ignored_);
  }

  const std::filesystem::path& scratch() const { return scratch_; }

  // The names in the scratch directory.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path scratch_;
  std::error_code ignored_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

// The lines of a file whose every line ends in CR LF (a test failure otherwise).
inline std::vector<std::string> SplitCrLfLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "text after the last CR LF: " << text;
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

// Formats the phone answers as the form does before it saves.
inline void FormatPhonesForSave(ApplicationRecord& record) {
  constexpr std::string_view kPhonePicture = "[###][###############]";
  constexpr std::string_view kBoardPhonePicture = "[###][############]";
  record.voice_phone = FormatPhone(record.voice_phone, kPhonePicture);
  record.data_phone = FormatPhone(record.data_phone, kPhonePicture);
  record.daytime_phone = FormatPhone(record.daytime_phone, kPhonePicture);
  record.bbs_phone = FormatPhone(record.bbs_phone, kBoardPhonePicture);
}

// Saves the record; the process end it asks for, if any.
inline std::optional<ProcessExit> SaveApplication() {
  try {
    WriteApplicationFile();
  } catch (const ProcessExit& exit) {
    return exit;
  }
  return std::nullopt;
}

// An expected file kept beside the tests.
inline std::string TestDataFile(std::string_view name) {
  return ReadFile(std::filesystem::path(__FILE__).parent_path() / "testdata" / name);
}

}  // namespace omni::testing
