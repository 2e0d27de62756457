// Serving over telnet end to end: the shipped service's command line run per connection by
// systemd-socket-activate (as the shipped socket unit has systemd do it), and Debian's telnet
// client in a pseudo-terminal.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "spool_test_fixture.h"
#include "testing/pc/scratch_directory.h"
#include "testing/serving/loopback.h"
#include "testing/serving/pty_client.h"

namespace omni::serving_test {
namespace {

using testing::ReadFile;

constexpr const char* kServingExamples = OMNIAPP_SOURCE_DIR "/../packaging/serving/";

// The shipped service's ExecStart, the program and spool replaced by the test's, as words.
std::vector<std::string> ServiceCommand(const fs::path& spool) {
  std::istringstream unit(ReadFile(std::string(kServingExamples) + "omniapp-telnet@.service"));
  std::vector<std::string> words;
  for (std::string line; std::getline(unit, line);) {
    if (!line.starts_with("ExecStart=")) continue;
    std::istringstream command(line.substr(line.find('=') + 1));
    for (std::string word; command >> word;) {
      if (word == "/usr/bin/omniapp") word = OMNIAPP_BINARY;
      if (word == "/var/spool/omniapp") word = spool.string();
      words.push_back(word);
    }
  }
  return words;
}

// systemd-socket-activate listening on 127.0.0.1 (a free port), starting `command` for every
// connection with the connection as its standard input and output; stopped with the object.
class SocketActivation {
 public:
  explicit SocketActivation(const std::vector<std::string>& command)
      : port_(testing::FreeLoopbackPort()) {
    std::vector<std::string> argv = {"systemd-socket-activate", "--inetd", "--accept", "--listen",
                                     "127.0.0.1:" + std::to_string(port_)};
    argv.insert(argv.end(), command.begin(), command.end());
    const int log = ::open((log_.path() / "log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(log, STDERR_FILENO);
      std::vector<char*> arguments;
      for (std::string& argument : argv) arguments.push_back(argument.data());
      arguments.push_back(nullptr);
      ::execvp(arguments[0], arguments.data());
      ::_exit(127);
    }
    ::close(log);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!testing::LoopbackAccepts(port_) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
  }
  ~SocketActivation() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // What systemd-socket-activate has said of the runs it started ("Child 123 died with code 0").
  std::string Log() const { return ReadFile(log_.path() / "log"); }

 private:
  testing::ScratchDirectory log_;
  int port_;
  pid_t pid_ = -1;
};

class TelnetServing : public SpoolTest {
 protected:
  TelnetServing() : service_(ServiceCommand(spool())) {}

  // Debian's telnet client, which names its TERM as the terminal type.
  std::unique_ptr<PtyClient> Telnet(TerminalSize size,
                                    const std::string& term = "xterm-256color") const {
    return std::make_unique<PtyClient>(
        std::vector<std::string>{"telnet", "127.0.0.1", std::to_string(service_.port())}, size,
        std::vector<std::pair<std::string, std::string>>{{"TERM", term}});
  }

  // Whether systemd-socket-activate says `text` of a run within a few seconds (it says it once
  // it has reaped the run, which may be after the client has seen the connection close).
  bool LogSays(std::string_view text) const {
    return testing::PumpUntil(
        {}, [&] { return service_.Log().find(text) != std::string::npos; }, 5s);
  }

  SocketActivation service_;
};

TEST_F(TelnetServing, ACallerAppliesAndTheWindowFollowsTheirResizes) {
  ScriptedClient caller{Telnet({80, 20}), WholeApplication(ApplicantNumber(7))};
  // The window size the client reported reached the run...
  ASSERT_TRUE(testing::PumpUntil(
      {caller.client.get()}, [&] { return caller.client->Shows("80x20"); }, 15s))
      << caller.client->ScreenText();
  // ... and so does a change of it.
  caller.client->Resize({80, 25});
  ASSERT_TRUE(testing::PumpUntil(
      {caller.client.get()},
      [&] {
        caller.Advance();
        return caller.StepsDone() && caller.client->ExitStatus().has_value();
      },
      60s))
      << "stuck before step " << caller.next << ":\n"
      << caller.client->ScreenText();

  std::string name;
  const std::string expected = ExpectedApplicationFile(ApplicantNumber(7), name);
  ASSERT_EQ(Files("new").size(), 1u);
  EXPECT_THAT(Files("new")[0].filename().string(), ::testing::EndsWith("." + name));
  EXPECT_EQ(ReadFile(Files("new")[0]), expected);
  EXPECT_THAT(Files("tmp"), ::testing::IsEmpty());
  EXPECT_TRUE(RunsEnd(service_.pid()));
  EXPECT_TRUE(LogSays("died with code 0")) << service_.Log();
}

TEST_F(TelnetServing, ABbsTerminalTypeGetsTheBbsProfile) {
  // A modern terminal type gets UTF-8 (the menu's rule, U+2500), an ANSI-BBS one code page 437
  // bytes (0xC4).
  const std::string utf8_rule = "\xe2\x94\x80\xe2\x94\x80", cp437_rule = "\xc4\xc4";
  for (const auto& [term, rule, not_rule] :
       {std::tuple{"xterm-256color", utf8_rule, cp437_rule}, {"ANSI", cp437_rule, utf8_rule}}) {
    const auto caller = Telnet({80, 25}, term);
    EXPECT_TRUE(testing::PumpUntil(
        {caller.get()}, [&] { return caller->Shows(kMenuHelp); }, 20s))
        << term << ":\n"
        << caller->ScreenText();
    EXPECT_THAT(caller->output(), ::testing::HasSubstr(rule)) << term;
    EXPECT_THAT(caller->output(), ::testing::Not(::testing::HasSubstr(not_rule))) << term;
  }
  EXPECT_TRUE(RunsEnd(service_.pid()));
}

// A raw connection to the service.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(testing::ConnectToLoopback(port)) {}
  ~RawConnection() { ::close(fd_); }
  bool Send(const std::string& bytes) const {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // What the service sends within `wait`; false once it has closed the connection.
  bool Receive(std::chrono::milliseconds wait, std::string& received) const {
    const timeval timeout{.tv_sec = 0, .tv_usec = static_cast<suseconds_t>(wait.count() * 1000)};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[65536];
    const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
    if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
    return count > 0 || (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  }

 private:
  int fd_;
};

TEST_F(TelnetServing, GarbageNegotiationsAreRefusedOrEndTheCallNeverCrashIt) {
  const std::string iac = "\xff";
  std::string garbage;
  for (int option = 0; option < 256; ++option) {
    for (const char verb : {'\xfb', '\xfc', '\xfd', '\xfe'}) {
      garbage += iac + verb + static_cast<char>(option);
    }
  }
  garbage += iac + "\xfa\x18\x00" + std::string(5000, 'x') + iac + "\xf0";  // a huge TTYPE
  garbage += iac + "\xfa\x1f\x00";                                          // NAWS, cut short
  garbage += iac + "\xf0" + iac + iac + iac + "\xf1" + iac + "\xfa" + iac + "\xfa\x01" + iac;

  std::string received;
  bool open = true;
  {
    const RawConnection caller(service_.port());
    for (int round = 0; round < 20 && open; ++round) {
      open = caller.Send(garbage) && caller.Receive(100ms, received);
    }
    // Ignored, the run goes on drawing the title; or ended: the connection closed.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (open && received.find("\x1b[") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      open = caller.Receive(100ms, received);
    }
    EXPECT_TRUE(!open || received.find("\x1b[") != std::string::npos) << "the run never drew";
  }  // the caller hangs up
  EXPECT_TRUE(RunsEnd(service_.pid())) << "the run outlived its connection";
  EXPECT_THAT(Files("tmp"), ::testing::IsEmpty());
  EXPECT_THAT(Files("new"), ::testing::IsEmpty());
  // A crash would be a signal's code (134, 139); a hang-up is 129.
  EXPECT_TRUE(LogSays("died with code 129") || LogSays("died with code 1\n")) << service_.Log();

  // The service goes on serving the next caller.
  const auto next = Telnet({80, 25});
  EXPECT_TRUE(testing::PumpUntil(
      {next.get()}, [&] { return next->Shows(kMenuHelp); }, 20s))
      << next->ScreenText();
}

TEST(TelnetOption, IsRefusedOnATerminal) {
  PtyClient terminal({OMNIAPP_BINARY, "--telnet"});
  ASSERT_TRUE(testing::PumpUntil(
      {&terminal}, [&] { return terminal.ExitStatus().has_value(); }, 10s));
  terminal.Pump();
  EXPECT_EQ(terminal.ExitStatus(), 1);
  EXPECT_THAT(terminal.output(), ::testing::HasSubstr("not a terminal's option"));
}

TEST(TelnetUnits, PassSystemdsCheck) {
  const testing::ScratchDirectory units;
  for (const char* unit : {"omniapp-telnet.socket", "omniapp-telnet@.service", "omniapp.slice"}) {
    std::string text = ReadFile(std::string(kServingExamples) + unit);
    // The program must exist where the unit runs it.
    if (const std::size_t at = text.find("/usr/bin/omniapp"); at != std::string::npos) {
      text.replace(at, std::string_view("/usr/bin/omniapp").size(), OMNIAPP_BINARY);
    }
    std::ofstream(units.path() / unit) << text;
  }
  const std::string command = "cd '" + units.path().string() +
                              "' && systemd-analyze verify --man=no ./omniapp-telnet.socket "
                              "./omniapp-telnet@.service ./omniapp.slice > verify.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(units.path() / "verify.log");
  EXPECT_EQ(ReadFile(units.path() / "verify.log"), "");
}

}  // namespace
}  // namespace omni::serving_test
