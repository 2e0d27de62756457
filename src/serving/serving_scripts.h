#pragma once

// What the end-to-end tests of serving share: applicants, the keys each types, the file each
// must leave in the spool, and a spool of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "appfile/application_file_format.h"
#include "appfile/application_file_name.h"
#include "appfile/phone_format.h"
#include "form/form_pages.h"
#include "record/application_record.h"
#include "testing/pc/scratch_directory.h"
#include "testing/serving/pty_client.h"

namespace omni::serving_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PtyClient;

inline constexpr const char* kMenuHelp = "[CR] Chooses, [ESC] Exits.";
// One applicant's answers: Artist, the Ansi Artist division, the first General fields and a line
// of essay.
struct Applicant {
  std::string handle, abbreviation, real_name, essay;
};

inline Applicant ApplicantNumber(int n) {
  // Several share an abbreviation, several have none, and two differ only in a character the
  // file name cannot hold.
  std::string abbreviation;
  if (n < 6) {
    abbreviation = "AB";
  } else if (n == 10) {
    abbreviation = "A/";
  } else if (n == 11) {
    abbreviation = "A\\";
  } else if (n >= 12) {
    abbreviation = {static_cast<char>('C' + n % 20), static_cast<char>('A' + n / 20)};
  }
  const std::string number = std::to_string(n);
  return {"Caller " + number, abbreviation, "Applicant Number " + number,
          "I am applicant " + number + " and would like to join."};
}

// The application file the program writes for the applicant, made by its own formatter.
inline std::string ExpectedFile(const Applicant& applicant, std::string& name) {
  ApplicationRecord record;
  record.division_selected[1] = true;
  record.handle = applicant.handle;
  record.abbreviation = applicant.abbreviation;
  record.real_name = applicant.real_name;
  record.essay_lines[0] = applicant.essay;
  for (PictureAnswer* phone : {&record.voice_phone, &record.data_phone, &record.daytime_phone}) {
    *phone = FormatPhone("", kPhonePicture);
  }
  record.bbs_phone = FormatPhone("", kBoardPhonePicture);
  name = ApplicationFileName(SettleAbbreviation(record.abbreviation));
  return ApplicationFileText(record);
}

// A screen to wait for, then the keys to type.
struct Step {
  std::string shows, keys;
};

inline std::vector<Step> UpToTheEssay(const Applicant& applicant) {
  return {{kMenuHelp, "{Enter}"},
          {"Ansi Artist", "{Space}{Enter}"},
          {"page 1 of 3", applicant.handle + "{Tab}" + applicant.abbreviation + "{Tab}" +
                              applicant.real_name + "{PgDn}{PgDn}"}};
}

inline std::vector<Step> WholeApplication(const Applicant& applicant) {
  std::vector<Step> steps = UpToTheEssay(applicant);
  steps.insert(steps.end(), {{"page 3 of 3", applicant.essay + "{F10}"},
                             {"to the group.", "{Enter}"},
                             {kMenuHelp, "{Esc}"},
                             {"s e e   y o u", "{Enter}"}});
  return steps;
}

// An applicant's client (ssh, telnet), going through its steps.
struct ScriptedClient {
  std::unique_ptr<PtyClient> client;
  std::vector<Step> steps;
  std::size_t next = 0;

  bool Connecting() const { return client != nullptr && client->output().empty(); }
  bool StepsDone() const { return next == steps.size(); }
  void Advance() {
    if (client == nullptr || StepsDone() || !client->Shows(steps[next].shows)) return;
    client->Type(steps[next].keys);
    ++next;
  }
};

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
