/*
 * Builds scripted applicants for the serving tests. Each applicant's answers become a list of
 * screen-text and key Steps. ScriptedClient plays those Steps on a PtyClient, one Step each time
 * its screen shows the awaited text. ExpectedApplicationFile fills an ApplicationRecord as the
 * form would and runs the program's own formatter and file naming on it, giving the file a test
 * should find.
 */
#include "testing/serving/applicants.h"

#include "appfile/application_file_format.h"
#include "appfile/application_file_name.h"
#include "appfile/phone_format.h"
#include "form/form_pages.h"
#include "record/application_record.h"

namespace omni::testing {

Applicant ApplicantNumber(int n) {
  std::string abbreviation;
  // Numbers 0 to 5 share "AB", and 6 to 9 fall through every branch, leaving the abbreviation
  // empty.
  if (n < 6) {
    abbreviation = "AB";
  } else if (n == 10) {
    abbreviation = "A/";
  } else if (n == 11) {
    abbreviation = "A\\";
  } else if (n >= 12) {
    // Gives a distinct pair of letters for each n of 12 or more: n=12 gives "OA", n=20 gives "CB"
    // and n=25 gives "HB".
    abbreviation = {static_cast<char>('C' + n % 20), static_cast<char>('A' + n / 20)};
  }
  const std::string number = std::to_string(n);
  return {"Caller " + number, abbreviation, "Applicant Number " + number,
          "I am applicant " + number + " and would like to join."};
}

std::string ExpectedApplicationFile(const Applicant& applicant, std::string& name) {
  ApplicationRecord record;
  // This is the only division chosen, matching the single "{Space}" typed on the "Ansi Artist"
  // screen.
  record.division_selected[1] = true;
  record.handle = applicant.handle;
  record.abbreviation = applicant.abbreviation;
  record.real_name = applicant.real_name;
  record.essay_lines[0] = applicant.essay;
  // F10 formats the phone answers before the file is written.
  for (PictureAnswer* phone : {&record.voice_phone, &record.data_phone, &record.daytime_phone}) {
    *phone = FormatPhone("", kPhonePicture);
  }
  record.bbs_phone = FormatPhone("", kBoardPhonePicture);
  // The file name comes from the settled abbreviation, as it does when the program writes the
  // file, so applicants 10 and 11 can collide.
  name = ApplicationFileName(SettleAbbreviation(record.abbreviation));
  return ApplicationFileText(record);
}

std::vector<Step> UpToTheEssay(const Applicant& applicant) {
  // The two PgDn presses skip the second page unanswered and arrive at the essay.
  return {{kMenuHelp, "{Enter}"},
          {"Ansi Artist", "{Space}{Enter}"},
          {"page 1 of 3", applicant.handle + "{Tab}" + applicant.abbreviation + "{Tab}" +
                              applicant.real_name + "{PgDn}{PgDn}"}};
}

std::vector<Step> WholeApplication(const Applicant& applicant) {
  std::vector<Step> steps = UpToTheEssay(applicant);
  steps.insert(steps.end(), {{"page 3 of 3", applicant.essay + "{F10}"},
                             {"to the group.", "{Enter}"},
                             {kMenuHelp, "{Esc}"},
                             {"s e e   y o u", "{Enter}"}});
  return steps;
}

void ScriptedClient::Advance() {
  // Does nothing until the awaited text is on screen, and types at most one step per call, so
  // callers must pump and call it repeatedly.
  if (client == nullptr || StepsDone() || !client->Shows(steps[next].shows)) return;
  client->Type(steps[next].keys);
  ++next;
}

}  // namespace omni::testing
