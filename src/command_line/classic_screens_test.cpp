// Every screen of a whole application (title, menu, check-list, the form's pages, essay, slides,
// thank-you, closing) drawn in the classic profile and judged by libvterm as an ANSI-BBS
// terminal, at 80x25 and 80x24: the terminal shows each frame, and is sent nothing an ANSI-BBS
// terminal lacks.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "form/artist_application_script.h"
#include "frontends/terminal/frame_renderer.h"
#include "platform/save_destination.h"
#include "shell/session.h"
#include "testing/pc/headless_front_end.h"
#include "testing/pc/key_notation.h"
#include "testing/pc/scratch_directory_fixture.h"
#include "testing/program/whole_program.h"
#include "testing/terminal/classic_bytes.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

// A renderer in the classic profile and the terminal it draws on.
struct ClassicTerminal {
  ClassicTerminal(TerminalSize size, bool ice_colours)
      : renderer(ColourDepth::k16, CursorControl::kDecscusr, size),
        terminal(size, ColourDepth::k16, CursorControl::kDecscusr, true) {
    renderer.UseClassicProfile(ice_colours);
  }
  FrameRenderer renderer;
  testing::VtermScreen terminal;
  std::string bytes;
  std::string first_difference;
};

// The scripted front-end of tests, drawing every frame on the terminals and comparing what they
// show with it at every wait for a key and every few frames between.
class JudgedFrontEnd : public HeadlessFrontEnd {
 public:
  static constexpr int kFramesBetweenComparisons = 7;

  bool WantsFrames() const override { return true; }
  void Present(const ComposedFrame& frame) override {
    HeadlessFrontEnd::Present(frame);
    for (ClassicTerminal& classic : terminals) {
      const std::string bytes = classic.renderer.Render(frame);
      classic.terminal.Feed(bytes);
      classic.bytes += bytes;
    }
    last_ = frame;
    if (++frames_ % kFramesBetweenComparisons == 0) Compare();
  }
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override {
    Compare();
    HeadlessFrontEnd::AwaitKeys(keyboard, clock);
  }
  int comparisons() const { return comparisons_; }

  std::array<ClassicTerminal, 3> terminals{ClassicTerminal({80, 25}, true),
                                           ClassicTerminal({80, 24}, true),
                                           ClassicTerminal({80, 24}, false)};

 private:
  void Compare() {
    ++comparisons_;
    for (ClassicTerminal& classic : terminals) {
      if (!classic.first_difference.empty()) continue;
      classic.first_difference = classic.terminal.Differences(last_, classic.renderer.HiddenRow());
      if (!classic.first_difference.empty()) {
        classic.first_difference =
            "frame " + std::to_string(frames_) + ":\n" + classic.first_difference;
      }
    }
  }

  ComposedFrame last_;
  int frames_ = 0;
  int comparisons_ = 0;
};

using ClassicScreens = testing::ScratchDirectoryTest;

TEST_F(ClassicScreens, EveryScreenOfAnApplicationShowsOnAnAnsiBbsTerminal) {
  JudgedFrontEnd front_end;
  CurrentDirectory destination;
  Session session{Clock::Mode::kVirtual, front_end, destination};
  constexpr int64_t kStepGapNs = 2'000'000'000;  // each slide ends before the next step
  for (const ScriptStep& step : kArtistApplication) {
    testing::TypeKeyNotation(front_end, step.keys, kStepGapNs);
  }
  EXPECT_EQ(testing::RunWholeProgram(session), 0);
  EXPECT_GT(front_end.comparisons(), 100);
  for (const ClassicTerminal& classic : front_end.terminals) {
    const std::string what = std::to_string(classic.terminal.size().rows) + " rows";
    EXPECT_EQ(classic.first_difference, "") << what;
    EXPECT_EQ(testing::ClassicByteProblems(classic.bytes), "") << what;
  }
}

}  // namespace
}  // namespace omni
