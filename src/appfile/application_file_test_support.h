#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appfile/application_file_writer.h"
#include "appfile/phone_format.h"
#include "platform/process_exit.h"
#include "record/application_record.h"
#include "testing/pc/scratch_directory_fixture.h"

namespace omni::testing {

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

// A record to save, and a scratch directory of its own as the current directory to save it in.
class ApplicationFileTest : public ScratchDirectoryTest {
 protected:
  // Saves the record, keeping the thank-you screen's sentence; the process end it asks for, if
  // any.
  std::optional<ProcessExit> SaveApplication() {
    try {
      saved_message = WriteApplicationFile(record, destination_);
    } catch (const ProcessExit& exit) {
      return exit;
    }
    return std::nullopt;
  }

  ApplicationRecord record;
  std::string saved_message;

 private:
  CurrentDirectory destination_;
};

// An expected file kept beside the tests.
inline std::string TestDataFile(std::string_view name) {
  return ReadFile(std::filesystem::path(OMNIAPP_SOURCE_DIR) / "appfile" / "testdata" / name);
}

}  // namespace omni::testing
