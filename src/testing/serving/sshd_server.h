#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/pc/scratch_directory.h"

namespace omni::testing {

// An OpenSSH server of the test's own on 127.0.0.1 (a free port), with its own host key and
// configuration: a few lines that keep it to the test (its port, keys, no PAM), then the serving
// snippet the package ships, with the applicants' account, the program and the spool replaced by
// the test's. The test's user logs in with a key of the test's own. Requires sshd; stopped with
// the object.
class SshdServer {
 public:
  struct Setting {
    std::string shipped;  // as the snippet has it
    std::string replacement;
  };
  explicit SshdServer(const std::vector<Setting>& settings);
  ~SshdServer();
  SshdServer(const SshdServer&) = delete;
  SshdServer& operator=(const SshdServer&) = delete;

  // Whether the server took its configuration and is listening; its log says why not.
  bool listening() const { return listening_; }
  std::string Log() const;
  // The configuration as the server reads it.
  std::string Configuration() const;
  // The settings sshd applies to a connection of `user` (sshd -T -C), one "keyword value" a line.
  std::string EffectiveSettings(const std::string& user) const;

  // The ssh command that logs in to the server, with `options` before the destination and
  // `command` after it.
  std::vector<std::string> Client(const std::vector<std::string>& options = {},
                                  const std::vector<std::string>& command = {}) const;
  // An sftp or scp command (`program`) with `arguments`, "HOST:" standing for the server.
  std::vector<std::string> FileClient(std::string_view program,
                                      const std::vector<std::string>& arguments) const;
  int port() const { return port_; }

 private:
  std::vector<std::string> CommonOptions(bool port_option_is_capital) const;

  ScratchDirectory directory_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool listening_ = false;
};

// The user name the tests run as.
std::string CurrentUser();

}  // namespace omni::testing
