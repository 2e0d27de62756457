// Measures the form served over SSH to many applicants at once on this machine: an OpenSSH server
// of the benchmark's own (configured with the shipped snippet, as the serving tests run it) and
// real ssh clients in pseudo-terminals.
//
// - Intros in real time: how many clients can watch the title at once before it slows down.
//   One client alone gives the title's own length (from the first byte on the client's screen to
//   the menu); then ever more clients start at once, each timing its own title. A crowd runs in
//   real time while its slowest title takes at most 10% longer than the lone one.
// - 64 whole applications at once: each run's peak resident memory (VmHWM) and CPU time
//   (/proc/PID/schedstat), sampled every 50 ms while it runs; the memory of the sshd processes
//   serving them; the wall time until all 64 are delivered.
//
// Not a test: figures for docs/performance.md. Needs sshd and ssh (run as root, as sshd is).
// Run: ./dev bench-serving (or build/omniapp_serving_bench).

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "testing/pc/scratch_directory.h"
#include "testing/serving/applicants.h"
#include "testing/serving/processes.h"
#include "testing/serving/pty_client.h"
#include "testing/serving/sshd_server.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::PtyClient;
using testing::ScriptedClient;
using testing::SshdServer;

// Clients logging in at once: fewer than the snippet's PerSourceMaxStartups.
constexpr int kMostConnecting = 3;

// What /proc says of a process: its command line, peak resident memory, proportional share of
// memory (shared pages divided among their users) and CPU time.
struct ProcessSample {
  std::string command;
  double peak_kb = 0, pss_kb = 0, cpu_s = 0;
};

double FieldKb(const fs::path& file, std::string_view field) {
  std::istringstream lines(testing::ReadProcFile(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(field)) return std::atof(line.c_str() + field.size());
  }
  return 0;
}

std::map<pid_t, ProcessSample> SampleProcesses() {
  std::map<pid_t, ProcessSample> samples;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessSample sample;
    sample.command = testing::ReadProcFile(entry.path() / "cmdline");
    if (!sample.command.starts_with(OMNIAPP_BINARY) && !sample.command.starts_with("sshd: ")) {
      continue;
    }
    sample.peak_kb = FieldKb(entry.path() / "status", "VmHWM:");
    sample.pss_kb = FieldKb(entry.path() / "smaps_rollup", "Pss:");
    std::istringstream schedstat(testing::ReadProcFile(entry.path() / "schedstat"));
    double cpu_ns = 0;
    if (schedstat >> cpu_ns) sample.cpu_s = cpu_ns / 1e9;
    samples[std::stoi(name)] = sample;
  }
  return samples;
}

class ServingBench {
 public:
  ServingBench()
      : server_({{"Match User apply", "Match User " + testing::CurrentUser()},
                 {"/usr/bin/omniapp", OMNIAPP_BINARY},
                 {"/var/spool/omniapp", spool_.path().string()}}) {
    for (const char* sub : {"tmp", "new", "cur"}) fs::create_directory(spool_.path() / sub);
  }

  bool ready() const { return server_.listening(); }

  // Starts `count` clients (a few logging in at a time) that each run `steps`, and pumps them
  // until all are done or `timeout`; `each_pump` is called between pumps.
  bool Run(
      std::vector<ScriptedClient>& clients, std::chrono::seconds timeout,
      const std::function<void()>& each_pump = [] {}) const {
    std::vector<PtyClient*> started;
    return testing::PumpUntil(
        started,
        [&] {
          each_pump();
          int connecting = 0;
          const bool all_at_menu =
              std::all_of(clients.begin(), clients.end(), [](const ScriptedClient& c) {
                return c.next > 0 || (c.client != nullptr && c.client->Shows(testing::kMenuHelp));
              });
          for (ScriptedClient& client : clients) {
            connecting += client.Connecting();
            if (all_at_menu) client.Advance();
          }
          for (ScriptedClient& client : clients) {
            if (connecting >= kMostConnecting) break;
            if (client.client != nullptr) continue;
            client.client = std::make_unique<PtyClient>(server_.Client());
            started.push_back(client.client.get());
            ++connecting;
          }
          return std::all_of(clients.begin(), clients.end(), [](const ScriptedClient& c) {
            return c.client != nullptr && c.StepsDone() && c.client->ExitStatus().has_value();
          });
        },
        timeout);
  }

  // The titles of `count` clients at once: each one's length from its first byte to the menu,
  // and the bytes it took to draw (fewer than alone when frames were dropped to keep up).
  std::vector<double> Titles(int count, std::vector<double>& bytes) const {
    std::vector<ScriptedClient> clients(count);
    std::vector<Clock::time_point> first(count), menu(count);
    for (ScriptedClient& client : clients) client.steps = {{testing::kMenuHelp, ""}};
    std::vector<PtyClient*> started;
    testing::PumpUntil(
        started,
        [&] {
          int connecting = 0, done = 0;
          for (int i = 0; i < count; ++i) {
            ScriptedClient& client = clients[i];
            if (client.client == nullptr) continue;
            if (client.Connecting()) ++connecting;
            if (first[i] == Clock::time_point() && !client.client->output().empty()) {
              first[i] = Clock::now();
            }
            if (!client.StepsDone() && client.client->Shows(testing::kMenuHelp)) {
              menu[i] = Clock::now();
              bytes.push_back(static_cast<double>(client.client->output().size()));
              client.next = 1;
            }
            done += client.StepsDone();
          }
          for (ScriptedClient& client : clients) {
            if (connecting >= kMostConnecting) break;
            if (client.client != nullptr) continue;
            client.client = std::make_unique<PtyClient>(server_.Client());
            started.push_back(client.client.get());
            ++connecting;
          }
          return done == count;
        },
        180s);
    std::vector<double> lengths;
    for (int i = 0; i < count; ++i) {
      if (menu[i] != Clock::time_point()) {
        lengths.push_back(std::chrono::duration<double>(menu[i] - first[i]).count());
      }
    }
    for (ScriptedClient& client : clients) client.client.reset();  // hang up
    WaitForRunsToEnd();
    return lengths;
  }

  void WaitForRunsToEnd() const {
    const auto deadline = Clock::now() + 20s;
    while (testing::AnyProcessMentions(spool_.path().string()) && Clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
    }
  }

  std::string spool() const { return spool_.path().string(); }
  std::size_t Delivered() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(spool_.path() / "new"), fs::directory_iterator()));
  }

 private:
  testing::ScratchDirectory spool_;
  SshdServer server_;
};

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}
double Max(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

int IntrosInRealTime(const ServingBench& bench) {
  std::vector<double> alone_bytes;
  const std::vector<double> alone = bench.Titles(1, alone_bytes);
  if (alone.empty()) return 0;
  std::printf("Title alone: %.2f s, %.0f bytes drawn\n", alone[0], alone_bytes[0]);
  std::printf("%8s %12s %12s %14s %s\n", "clients", "mean title", "slowest", "fewest bytes",
              "real time");
  int best = 1;
  for (const int count : {16, 32, 64, 128}) {
    std::vector<double> bytes;
    const std::vector<double> titles = bench.Titles(count, bytes);
    const double fewest = bytes.empty() ? 0 : *std::min_element(bytes.begin(), bytes.end());
    const bool real_time = titles.size() == static_cast<std::size_t>(count) &&
                           Max(titles) <= alone[0] * 1.1 && fewest >= alone_bytes[0] * 0.9;
    std::printf("%8d %10.2f s %10.2f s %14.0f %s\n", count, Mean(titles), Max(titles), fewest,
                real_time ? "yes" : "no");
    if (!real_time) break;
    best = count;
  }
  return best;
}

void WholeApplications(const ServingBench& bench, int count) {
  std::vector<ScriptedClient> clients(count);
  for (int n = 0; n < count; ++n) {
    clients[n].steps = testing::WholeApplication(testing::ApplicantNumber(n));
  }
  std::map<pid_t, ProcessSample> runs;
  // At the moment the most runs were alive: how many, and their and sshd's memory.
  std::size_t most_runs = 0, sshd_then = 0;
  double runs_pss_then_kb = 0, sshd_pss_then_kb = 0;
  const std::string spool = bench.spool();
  const auto start = Clock::now();
  const bool done = bench.Run(clients, 600s, [&] {
    double runs_pss_kb = 0, sshd_pss_kb = 0;
    std::size_t alive = 0, sshd = 0;
    for (const auto& [pid, sample] : SampleProcesses()) {
      if (sample.command.find(spool) != std::string::npos) {
        runs[pid] = sample;
        runs_pss_kb += sample.pss_kb;
        ++alive;
      } else if (sample.command.starts_with("sshd: ")) {
        sshd_pss_kb += sample.pss_kb;
        ++sshd;
      }
    }
    if (alive >= most_runs) {
      most_runs = alive;
      runs_pss_then_kb = runs_pss_kb;
      sshd_pss_then_kb = sshd_pss_kb;
      sshd_then = sshd;
    }
  });
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> peaks, cpus;
  for (const auto& [pid, sample] : runs) {
    peaks.push_back(sample.peak_kb / 1024);
    cpus.push_back(sample.cpu_s);
  }
  std::printf("\n%d whole applications at once: %s, %zu delivered, %.1f s wall\n", count,
              done ? "all done" : "NOT ALL DONE", bench.Delivered(), wall);
  std::printf("runs sampled: %zu\n", runs.size());
  std::printf("peak resident memory per run (VmHWM): mean %.1f MB, largest %.1f MB\n", Mean(peaks),
              Max(peaks));
  std::printf(
      "most runs alive at once: %zu; their proportional memory (PSS) then %.1f MB, "
      "%.2f MB per run\n",
      most_runs, runs_pss_then_kb / 1024, runs_pss_then_kb / 1024 / most_runs);
  std::printf(
      "CPU per whole application (last sample, 50 ms before its end): mean %.2f s, "
      "largest %.2f s; all runs together %.1f s of %.1f s on 2 cores\n",
      Mean(cpus), Max(cpus), Mean(cpus) * cpus.size(), wall * 2);
  std::printf("sshd's session processes then: %zu, their PSS %.1f MB (%.2f MB per run)\n",
              sshd_then, sshd_pss_then_kb / 1024, sshd_pss_then_kb / 1024 / most_runs);
}

}  // namespace
}  // namespace omni

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  const omni::ServingBench bench;
  if (!bench.ready()) {
    std::fputs("sshd did not start (it needs root and openssh-server)\n", stderr);
    return 1;
  }
  const int intros = omni::IntrosInRealTime(bench);
  std::printf("Intros in real time at once: %d\n", intros);
  omni::WholeApplications(bench, 64);
  return 0;
}
