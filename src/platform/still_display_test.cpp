/*
 * Checks when a key wait sees a still display: each case shows one frame, makes one change, types
 * a key and counts which kind of wait AwaitKeys saw. Writes that leave the screen as shown, or
 * that a later frame has already shown, count as still. A new cell, colour, start address or
 * cursor position does not. When the front end keeps no frames, the display is never still.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/pc.h"
#include "platform/vga_ports.h"
#include "testing/pc/headless_front_end.h"

namespace omni {
namespace {

// Notes, at each key wait, whether the display was still.
class WaitCountingFrontEnd : public HeadlessFrontEnd {
 public:
  // Counts the kind of wait before delegating, so the typed key is still delivered and ReadKeyCode
  // returns.
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override {
    ++(DisplayStill() ? still_waits : display_waits);
    HeadlessFrontEnd::AwaitKeys(keyboard, clock);
  }
  int display_waits = 0, still_waits = 0;
};

TEST(KeyWait, TheDisplayIsStillOnlyWhenNothingOnItCanChange) {
  struct Case {
    const char* what;
    std::function<void(Pc&)> change;  // after the last frame shown, before the key wait
    bool still;
  };
  const Case cases[] = {
      {"nothing written", [](Pc&) {}, true},
      {"a cell written with what it holds", [](Pc& pc) { pc.TextVideoMemory()[0] = ' '; }, true},
      {"a cell written", [](Pc& pc) { pc.TextVideoMemory()[0] = 'A'; }, false},
      {"a colour changed",
       [](Pc& pc) {
         pc.PortOut(vga::kDacWriteIndex, 7);
         for (int i = 0; i < 3; ++i) pc.PortOut(vga::kDacData, 10);
       },
       false},
      {"the start address, not yet latched",
       [](Pc& pc) {
         pc.PortOut(vga::kCrtcIndex, vga::kStartAddressLow);
         pc.PortOut(vga::kCrtcData, 80);
       },
       false},
      {"the cursor moved", [](Pc& pc) { pc.MoveCursor(10, 10); }, false},
      {"a cell written, then shown by a frame",
       [](Pc& pc) {
         pc.TextVideoMemory()[0] = 'A';
         // The delay lets a frame show the new cell before the wait, as the delay after
         // SetTextMode3 does.
         pc.Delay(20);
       },
       true},
  };
  // A fresh front end and PC per case keep counts and display state from leaking between cases.
  for (const Case& c : cases) {
    WaitCountingFrontEnd front_end;
    front_end.KeepAllFrames(true);
    Pc pc(Clock::Mode::kVirtual, front_end);
    pc.SetTextMode3();
    pc.Delay(20);  // a frame shows the screen
    c.change(pc);
    front_end.Type(CharacterKey('k'));
    EXPECT_EQ(pc.ReadKeyCode(), 'k');
    // Exactly one wait is expected per case, counted on one side or the other.
    EXPECT_EQ(front_end.still_waits, c.still ? 1 : 0) << c.what;
    EXPECT_EQ(front_end.display_waits, c.still ? 0 : 1) << c.what;
  }
}

TEST(KeyWait, NoFrameShownYetIsNoStillDisplay) {
  WaitCountingFrontEnd front_end;  // keeps no frames: none is composed for it
  Pc pc(Clock::Mode::kVirtual, front_end);
  pc.SetTextMode3();
  pc.Delay(20);
  front_end.Type(CharacterKey('k'));
  EXPECT_EQ(pc.ReadKeyCode(), 'k');
  EXPECT_EQ(front_end.still_waits, 0);
}

}  // namespace
}  // namespace omni
