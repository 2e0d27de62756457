// Serving over SSH end to end: a real OpenSSH server of the test's own, configured with the
// snippet the package ships, and real ssh clients in pseudo-terminals typing applications.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "spool_test_fixture.h"
#include "testing/serving/loopback.h"
#include "testing/serving/pty_client.h"
#include "testing/serving/sshd_server.h"

namespace omni::serving_test {
namespace {

using testing::ReadFile;
using testing::SshdServer;

// Clients that have yet to log in at once: fewer than the snippet's PerSourceMaxStartups.
constexpr int kMostConnecting = 3;

class SshServing : public SpoolTest {
 protected:
  // The server with the shipped snippet; `idle_minutes` in place of its idle timeout.
  std::unique_ptr<SshdServer> StartServer(const std::string& idle_minutes = "10") const {
    auto server = std::make_unique<SshdServer>(std::vector<SshdServer::Setting>{
        {"Match User apply", "Match User " + testing::CurrentUser()},
        {"/usr/bin/omniapp", OMNIAPP_BINARY},
        {"/var/spool/omniapp", spool().string()},
        {"--idle-timeout 10", "--idle-timeout " + idle_minutes},
    });
    EXPECT_TRUE(server->listening()) << server->Log();
    return server;
  }

  // Runs the sessions, starting each once few enough are logging in, until every one has done
  // its steps (and `until_exit`: its client has ended); whether they all did in time.
  static bool Run(std::vector<ScriptedClient>& sessions, const SshdServer& server,
                  std::chrono::seconds timeout, bool until_exit) {
    std::vector<PtyClient*> clients;
    std::size_t started = 0;
    return testing::PumpUntil(
        clients,
        [&] {
          int connecting = 0;
          for (ScriptedClient& session : sessions) {
            connecting += session.Connecting();
            session.Advance();
          }
          while (started < sessions.size() && connecting < kMostConnecting) {
            sessions[started].client = std::make_unique<PtyClient>(server.Client());
            clients.push_back(sessions[started++].client.get());
            ++connecting;
          }
          for (ScriptedClient& session : sessions) {
            if (session.client == nullptr || !session.StepsDone()) return false;
            if (until_exit && !session.client->ExitStatus()) return false;
          }
          return true;
        },
        timeout);
  }
};

TEST_F(SshServing, ThirtyTwoApplicantsAtOnceEachReachTheGroupByteForByte) {
  constexpr int kApplicants = 32;
  const auto server = StartServer();
  std::vector<ScriptedClient> sessions(kApplicants);
  for (int n = 0; n < kApplicants; ++n) sessions[n].steps = WholeApplication(ApplicantNumber(n));

  const bool done = Run(sessions, *server, 120s, true);
  for (int n = 0; n < kApplicants; ++n) {
    const ScriptedClient& session = sessions[n];
    const bool ended = session.client != nullptr && session.StepsDone() &&
                       session.client->ExitStatus().has_value();
    ASSERT_TRUE(done || ended) << "applicant " << n << " stuck before step " << session.next
                               << ":\n"
                               << (session.client ? session.client->ScreenText() : "not started");
    EXPECT_EQ(session.client->ExitStatus(), 0) << "applicant " << n;
  }
  ASSERT_TRUE(done);

  std::map<std::string, fs::path> delivered;  // by content
  for (const fs::path& file : Files("new")) delivered.emplace(ReadFile(file), file);
  EXPECT_EQ(Files("new").size(), std::size_t{kApplicants});
  for (int n = 0; n < kApplicants; ++n) {
    std::string name;
    const std::string expected = ExpectedApplicationFile(ApplicantNumber(n), name);
    const auto found = delivered.find(expected);
    ASSERT_NE(found, delivered.end()) << "applicant " << n << "'s application is not in new/";
    EXPECT_THAT(found->second.filename().string(), ::testing::EndsWith("." + name));
    EXPECT_EQ(fs::status(found->second).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  EXPECT_THAT(Files("tmp"), ::testing::IsEmpty());
  EXPECT_TRUE(RunsEnd()) << "a run outlived its session";
}

TEST_F(SshServing, ClientsKilledMidEssayLeaveNoProcessAndNoFile) {
  constexpr int kApplicants = 4;
  const auto server = StartServer();
  std::vector<ScriptedClient> sessions(kApplicants);
  for (int n = 0; n < kApplicants; ++n) {
    sessions[n].steps = UpToTheEssay(ApplicantNumber(n));
    sessions[n].steps.push_back({"page 3 of 3", "I am half way thr"});
  }
  ASSERT_TRUE(Run(sessions, *server, 60s, false));
  std::vector<PtyClient*> clients;
  for (ScriptedClient& session : sessions) clients.push_back(session.client.get());
  testing::PumpUntil(
      clients, [] { return false; }, 500ms);  // the keys reach the runs

  for (ScriptedClient& session : sessions) session.client->Signal(SIGKILL);
  EXPECT_TRUE(RunsEnd()) << "a run outlived its client";
  EXPECT_THAT(Files("new"), ::testing::IsEmpty());
  EXPECT_THAT(Files("tmp"), ::testing::IsEmpty());
}

// Runs `argv` to its end (within seconds); gives its exit status and output.
std::pair<int, std::string> RunToEnd(std::vector<std::string> argv) {
  PtyClient client(std::move(argv));
  testing::PumpUntil(
      {&client}, [&] { return client.ExitStatus().has_value(); }, 20s);
  client.Pump();
  return {client.ExitStatus().value_or(-1), client.output()};
}

TEST_F(SshServing, TheSnippetHoldsForTheApplicantsAndNobodyElse) {
  const auto server = StartServer();
  const std::string applicant = server->EffectiveSettings(testing::CurrentUser());
  for (const char* setting :
       {"forcecommand exec " OMNIAPP_BINARY " --spool", "disableforwarding yes", "permittty yes",
        "permittunnel no", "permituserrc no", "maxsessions 1", "clientaliveinterval 15",
        "persourcemaxstartups 4", "kbdinteractiveauthentication yes"}) {
    EXPECT_THAT(applicant, ::testing::HasSubstr(std::string("\n") + setting)) << applicant;
  }
  // The Match block ends with the snippet: another account keeps the server's defaults.
  const std::string other = server->EffectiveSettings("someone-else");
  EXPECT_THAT(other, ::testing::HasSubstr("\nforcecommand none")) << other;
  EXPECT_THAT(other, ::testing::HasSubstr("\ndisableforwarding no"));
  EXPECT_THAT(other, ::testing::HasSubstr("\nmaxsessions 10"));
}

TEST_F(SshServing, NothingButTheFormIsServed) {
  const auto server = StartServer();

  // A command runs the form in its place, which without a terminal only says what it needs.
  const auto [command_status, command_output] = RunToEnd(server->Client({}, {"echo", "ran-it"}));
  EXPECT_NE(command_status, 0);
  EXPECT_THAT(command_output, ::testing::Not(::testing::HasSubstr("ran-it")));
  EXPECT_THAT(command_output, ::testing::HasSubstr("must be a terminal"));

  // Files go neither way: sftp, scp over sftp, and the older scp protocol.
  const fs::path copied = spool() / "copied";
  EXPECT_NE(RunToEnd(server->FileClient("sftp", {"-b", "/dev/null", "HOST:"})).first, 0);
  EXPECT_NE(RunToEnd(server->FileClient("scp", {"HOST:/etc/hostname", copied.string()})).first, 0);
  EXPECT_NE(
      RunToEnd(server->FileClient("scp", {"-O", "HOST:/etc/hostname", copied.string()})).first, 0);
  EXPECT_FALSE(fs::exists(copied));

  // Forwarding: a remote forward is refused outright; a local one opens no connection.
  EXPECT_EQ(RunToEnd(server->Client({"-N", "-o", "ExitOnForwardFailure=yes", "-R",
                                     "127.0.0.1:0:127.0.0.1:" + std::to_string(server->port())}))
                .first,
            255);
  const int local_port = testing::FreeLoopbackPort();
  PtyClient forwarder(server->Client({"-N", "-L",
                                      "127.0.0.1:" + std::to_string(local_port) +
                                          ":127.0.0.1:" + std::to_string(server->port())}));
  ASSERT_TRUE(testing::PumpUntil(
      {&forwarder}, [&] { return testing::LoopbackAccepts(local_port); }, 10s))
      << forwarder.output();
  // Through a forward the server's own greeting ("SSH-2.0-...") would come.
  EXPECT_EQ(testing::LoopbackGreeting(local_port), "") << "the forward reached the server";
}

TEST_F(SshServing, AnIdleApplicantIsEndedOnTime) {
  // A quarter of a minute: the warning half-way, the end at 15 s.
  const auto server = StartServer("0.25");
  const auto connected = std::chrono::steady_clock::now();
  PtyClient client(server->Client());
  ASSERT_TRUE(testing::PumpUntil(
      {&client}, [&] { return client.Shows(kMenuHelp); }, 30s))
      << client.ScreenText();
  ASSERT_TRUE(testing::PumpUntil(
      {&client}, [&] { return client.ExitStatus().has_value(); }, 45s));
  const auto lasted = std::chrono::steady_clock::now() - connected;
  EXPECT_GE(lasted, 14s);
  EXPECT_LT(lasted, 30s);
  EXPECT_EQ(client.ExitStatus(), 129) << "the run ends as at a hang-up";
  EXPECT_TRUE(RunsEnd());
}

}  // namespace
}  // namespace omni::serving_test
