#pragma once

// Applicants for the served program: each one's answers, the keys a client types for them, and
// the application file the program must deliver for them.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "testing/serving/pty_client.h"

namespace omni::testing {

// The menu's key help, shown once the title has run.
inline constexpr const char* kMenuHelp = "[CR] Chooses, [ESC] Exits.";

// One applicant's answers: Artist, the Ansi Artist division, the first General fields and a line
// of essay.
struct Applicant {
  std::string handle, abbreviation, real_name, essay;
};

// Applicant `n`: several share an abbreviation (0-5), several have none (6-9), two differ only
// in a character the file name cannot hold (10, 11), the others have one of their own.
Applicant ApplicantNumber(int n);

// The application file the program delivers for the applicant, made by its own formatter, and
// the name it gives the file.
std::string ExpectedApplicationFile(const Applicant& applicant, std::string& name);

// A screen to wait for, then the keys to type (in the tests' key notation).
struct Step {
  std::string shows, keys;
};

// From the title to the essay page, typing the applicant's General answers on the way.
std::vector<Step> UpToTheEssay(const Applicant& applicant);
// The whole application: up to the essay, the essay, F10 (the spool's thank-you), back to the
// menu, and out through the closing screen.
std::vector<Step> WholeApplication(const Applicant& applicant);

// An applicant's client (ssh, telnet), going through its steps as its screen shows each.
struct ScriptedClient {
  std::unique_ptr<PtyClient> client;
  std::vector<Step> steps;
  std::size_t next = 0;

  // Started, and not yet showing anything (logging in).
  bool Connecting() const { return client != nullptr && client->output().empty(); }
  bool StepsDone() const { return next == steps.size(); }
  // Types the next step's keys once the screen shows what the step waits for.
  void Advance();
};

}  // namespace omni::testing
