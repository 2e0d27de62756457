// Two runs of omniapp in one process, taking turns key by key: each keeps its own screen,
// record, menu and saved application.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos_prompt.h"
#include "platform/process_exit.h"
#include "shell/program_flow.h"
#include "shell/session.h"
#include "testing/pc/headless_front_end.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"

namespace omni {
namespace {

// Whose turn it is: a run goes on until it waits for a key, then lets the other take a turn.
class Turns {
 public:
  // Gives the turn to the other run (while it is still running) and waits for it to come back.
  void Pass(int me) {
    std::unique_lock lock(mutex_);
    log_.push_back(me);
    if (!finished_[1 - me]) turn_ = 1 - me;
    changed_.notify_all();
    changed_.wait(lock, [&] { return turn_ == me; });
  }
  void WaitForTurn(int me) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return turn_ == me; });
  }
  void Finish(int me) {
    std::lock_guard lock(mutex_);
    finished_[me] = true;
    turn_ = 1 - me;
    changed_.notify_all();
  }
  // Which run waited for a key, in order.
  const std::vector<int>& log() const { return log_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int turn_ = 0;
  bool finished_[2] = {false, false};
  std::vector<int> log_;
};

// A scripted keyboard that hands the turn over whenever its run waits for a key.
class TurnTakingFrontEnd : public HeadlessFrontEnd {
 public:
  TurnTakingFrontEnd(Turns& turns, int me) : turns_(turns), me_(me) {}
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override {
    if (!ScriptDone()) turns_.Pass(me_);
    HeadlessFrontEnd::AwaitKeys(keyboard, clock);
  }

 private:
  Turns& turns_;
  int me_;
};

// Keeps every application saved, by name, in memory, and says for whom.
class KeptApplications : public SaveDestination {
 public:
  explicit KeptApplications(std::string keeper) : keeper_(std::move(keeper)) {}
  std::optional<FileError> Save(std::string_view name, std::string_view bytes) override {
    files[std::string(name)] = bytes;
    return std::nullopt;
  }
  std::string SavedMessage(std::string_view shown_name) const override {
    return "Kept " + std::string(shown_name) + " for " + keeper_ + ".";
  }
  std::map<std::string, std::string> files;

 private:
  std::string keeper_;
};

// One run on its own thread: the DOS prompt, omniapp and the keys, until they are used up.
struct TurnRun {
  TurnRun(Turns& turns, int me, std::string keeper) : front_end(turns, me), kept(keeper) {}
  TurnTakingFrontEnd front_end;
  KeptApplications kept;
  Session session{Clock::Mode::kVirtual, front_end, kept};
};

void RunInTurn(Turns& turns, int me, TurnRun& run) {
  turns.WaitForTurn(me);
  try {
    PowerOnToDosPrompt(run.session.pc());
    RunOmniApp(run.session);
  } catch (const KeyScriptExhausted&) {
  } catch (const ProcessExit&) {
  }
  turns.Finish(me);
}

constexpr int64_t kSlideGapNs = 2'000'000'000;  // a key after a slide has ended

TEST(TwoSessions, TakeTurnsKeyByKeyAndShareNothing) {
  Turns turns;
  TurnRun musician(turns, 0, "the musicians"), programmer(turns, 1, "the coders");
  // The first run moves along the menu to Musician and applies as Alice; the second ticks
  // Loaders/Demos in the Programmer list and applies as Bob. Both save with no abbreviation,
  // so both files have the same name.
  testing::TypeKeyNotation(musician.front_end, "{Right}{Right}{Left}{Right}{Right}", 6'000'000'000);
  testing::TypeKeyNotation(musician.front_end, "{Enter}", kSlideGapNs);
  testing::TypeKeyNotation(musician.front_end, "Alice", kSlideGapNs);
  testing::TypeKeyNotation(musician.front_end, "{F10}", kSlideGapNs);
  programmer.front_end.Type(ExtendedKey(scan::kRight), 6'000'000'000);
  testing::TypeKeyNotation(programmer.front_end, "{Enter}{Space}{Enter}");
  testing::TypeKeyNotation(programmer.front_end, "Bob", kSlideGapNs);
  testing::TypeKeyNotation(programmer.front_end, "{F10}", kSlideGapNs);

  std::thread first(RunInTurn, std::ref(turns), 0, std::ref(musician));
  std::thread second(RunInTurn, std::ref(turns), 1, std::ref(programmer));
  first.join();
  second.join();

  // The runs alternated for as long as both had keys to wait for.
  const std::vector<int>& log = turns.log();
  ASSERT_GE(log.size(), 12u);
  for (std::size_t i = 1; i < 12; ++i) EXPECT_NE(log[i], log[i - 1]) << "wait " << i;

  EXPECT_EQ(musician.session.record().handle.view(), "Alice");
  EXPECT_EQ(programmer.session.record().handle.view(), "Bob");
  EXPECT_EQ(musician.session.menu().selected_category, category::kMusician);
  EXPECT_EQ(programmer.session.menu().selected_category, category::kProgrammer);

  ASSERT_EQ(musician.kept.files.size(), 1u);
  ASSERT_EQ(programmer.kept.files.size(), 1u);
  const std::string& alice = musician.kept.files.at("!!-OMNI.APP");
  const std::string& bob = programmer.kept.files.at("!!-OMNI.APP");
  EXPECT_NE(alice.find("Handle        : Alice"), std::string::npos);
  EXPECT_NE(alice.find("Musician Application"), std::string::npos);
  EXPECT_EQ(alice.find("Bob"), std::string::npos);
  EXPECT_NE(bob.find("Handle        : Bob"), std::string::npos);
  EXPECT_NE(bob.find("Coder Application"), std::string::npos);
  EXPECT_EQ(bob.find("Alice"), std::string::npos);

  // Each thank-you screen tells of its own run's save.
  EXPECT_NE(
      testing::ScreenRowText(musician.session.pc(), 16).find("Kept !!-OMNi.APP for the musicians."),
      std::string::npos);
  EXPECT_NE(
      testing::ScreenRowText(programmer.session.pc(), 16).find("Kept !!-OMNi.APP for the coders."),
      std::string::npos);
}

}  // namespace
}  // namespace omni
