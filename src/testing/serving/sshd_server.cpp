/*
 * Runs a private sshd on a free loopback port. The sshd uses host and client keys made for the
 * test, and its configuration is the test's own lines followed by the shipped serving snippet,
 * edited by exact text replacement. The constructor forks sshd, which logs to a file, and waits
 * until it accepts connections; listening_ records whether that happened. Client and FileClient
 * build ssh, scp or sftp command lines that use the client key against this server, ignoring all
 * user and known-hosts configuration.
 */
#include "testing/serving/sshd_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "testing/serving/loopback.h"

namespace omni::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void MakeKey(const fs::path& path) {
  // The key has an empty passphrase. ssh-keygen writes the private key at path and the public key
  // at path.pub.
  const std::string command = "ssh-keygen -q -t ed25519 -N '' -C omniapp-test -f '" +
                              path.string() + "' </dev/null >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("ssh-keygen failed");
}

std::string Replaced(std::string text, const std::vector<SshdServer::Setting>& settings) {
  // Each shipped text must appear, or an exception is thrown. Only its first occurrence is
  // replaced, in order, so a later setting can match text that an earlier one inserted.
  for (const auto& [shipped, replacement] : settings) {
    const std::size_t at = text.find(shipped);
    if (at == std::string::npos) {
      throw std::invalid_argument("the serving snippet has no '" + shipped + "'");
    }
    text.replace(at, shipped.size(), replacement);
  }
  return text;
}

}  // namespace

std::string CurrentUser() {
  const passwd* entry = ::getpwuid(::geteuid());
  // Gives "root" when the effective uid has no passwd entry.
  return entry != nullptr ? entry->pw_name : "root";
}

SshdServer::SshdServer(const std::vector<Setting>& settings) : port_(FreeLoopbackPort()) {
  const fs::path dir = directory_.path();
  MakeKey(dir / "host_key");
  MakeKey(dir / "client_key");
  // Authorises the client key for the current user only on this server.
  fs::copy_file(dir / "client_key.pub", dir / "authorized_keys");
  // sshd started by root separates privileges in this empty directory (the package's service
  // makes it at boot).
  if (::geteuid() == 0) fs::create_directories("/run/sshd");

  // The test's own lines come first and the snippet is appended after them.
  std::ofstream(dir / "sshd_config")
      << "# The test's own server\n"
      << "Port " << port_ << "\nListenAddress 127.0.0.1\n"
      << "HostKey " << (dir / "host_key").string() << "\n"
      << "PidFile none\nUsePAM no\nStrictModes no\nLogLevel VERBOSE\n"
      // As Debian's own configuration has it: the snippet must keep sftp from the applicants.
      << "Subsystem sftp internal-sftp\n"
      << "AuthorizedKeysFile " << (dir / "authorized_keys").string() << "\n"
      << "# The shipped snippet\n"
      << Replaced(ReadFile(OMNIAPP_SSHD_SNIPPET), settings);

  // Created with mode 0600. The child inherits the descriptor through the fork, and the dup2 keeps
  // a copy open after exec.
  const int log =
      ::open((dir / "sshd.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(log, STDERR_FILENO);
    ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-e", "-f", (dir / "sshd_config").c_str(),
            nullptr);
    ::_exit(127);
  }
  ::close(log);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Stops when the port accepts, after 10 s, or once sshd has exited; listening_ keeps the last
  // probe's result.
  while (!(listening_ = LoopbackAccepts(port_)) && std::chrono::steady_clock::now() < deadline &&
         ::waitpid(pid_, nullptr, WNOHANG) == 0) {
    std::this_thread::sleep_for(20ms);
  }
}

SshdServer::~SshdServer() {
  // A failed fork leaves nothing to stop.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string SshdServer::Log() const {
  return ReadFile(directory_.path() / "sshd.log");
}

std::string SshdServer::Configuration() const {
  return ReadFile(directory_.path() / "sshd_config");
}

std::string SshdServer::EffectiveSettings(const std::string& user) const {
  const fs::path output = directory_.path() / ("settings-" + user);
  const std::string command =
      "/usr/sbin/sshd -T -f '" + (directory_.path() / "sshd_config").string() +
      "' -C user=" + user + ",host=client.example,addr=192.0.2.1 > '" + output.string() + "' 2>&1";
  // With -T and -C, sshd prints the configuration it would apply to that user and connection. A
  // nonzero exit gives the empty string, and the printed output is not read.
  return std::system(command.c_str()) == 0 ? ReadFile(output) : "";
}

std::vector<std::string> SshdServer::CommonOptions(bool port_option_is_capital) const {
  // ssh takes its port as -p, while scp and sftp use -P. "-F /dev/null" and the known-hosts
  // options keep the user's own files out, and BatchMode rules out any prompt.
  return {port_option_is_capital ? "-P" : "-p",
          std::to_string(port_),
          "-F",
          "/dev/null",
          "-i",
          (directory_.path() / "client_key").string(),
          "-o",
          "IdentitiesOnly=yes",
          "-o",
          "StrictHostKeyChecking=no",
          "-o",
          "UserKnownHostsFile=/dev/null",
          "-o",
          "GlobalKnownHostsFile=/dev/null",
          "-o",
          "LogLevel=ERROR",
          "-o",
          "BatchMode=yes",
          "-o",
          "PreferredAuthentications=publickey"};
}

std::vector<std::string> SshdServer::Client(const std::vector<std::string>& options,
                                            const std::vector<std::string>& command) const {
  std::vector<std::string> argv{"ssh"};
  for (const auto& option : CommonOptions(false)) argv.push_back(option);
  argv.insert(argv.end(), options.begin(), options.end());
  // Connects as the current user, the same user whose authorized_keys file holds the client key.
  argv.push_back(CurrentUser() + "@127.0.0.1");
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

std::vector<std::string> SshdServer::FileClient(std::string_view program,
                                                const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{std::string(program)};
  for (const auto& option : CommonOptions(true)) argv.push_back(option);
  for (std::string argument : arguments) {
    if (argument.starts_with("HOST:")) argument.replace(0, 4, CurrentUser() + "@127.0.0.1");
    argv.push_back(argument);
  }
  return argv;
}

}  // namespace omni::testing
