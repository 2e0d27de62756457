#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc.h"
#include "platform/save_destination.h"
#include "platform/vga_font.h"
#include "platform/vga_picture.h"
#include "shell/session.h"
#include "testing/pc/headless_front_end.h"

namespace omni::testing {

// A hash of a picture's dots, to tell many pictures apart without keeping them.
uint64_t PictureHash(const VgaPicture& picture);

// A run of omniapp on a virtual clock with a scripted keyboard, whose frames are drawn dot for
// dot as the window draws them: the pictures omniapp shows for a key script, without a window.
class PicturePc {
 public:
  explicit PicturePc(const VgaFont& font)
      : front_end_(font), session_(Clock::Mode::kVirtual, front_end_, destination_) {}

  HeadlessFrontEnd& script() { return front_end_.script; }
  // Runs omniapp from power-on until it waits for a key after the script, then lets the beam
  // latch what it wrote last.
  void Run();
  // The hashes of the pictures of every frame from the script's last key on, each drawn in
  // every phase of the blinking (a real display may show any of them).
  const std::vector<uint64_t>& frames_after_script() const { return front_end_.frames; }
  // When the script's last key arrived (emulated time).
  int64_t last_key_at() const { return front_end_.last_key_at; }
  // When the first frame after the last key, and the last frame, began whose picture differs
  // from the one before other than by blinking and the cursor; -1 when none did after the key.
  int64_t first_change_at() const { return front_end_.first_change_at; }
  int64_t last_change_at() const { return front_end_.last_change_at; }
  // The display as it is now, blinking as in frame `frame` (frame 0: the cursor and blinking
  // characters shown).
  VgaPicture AtRest(int64_t frame = 0);
  // Keeps the picture of frame `frame` (frames since power-on) when the beam draws it.
  void Capture(int64_t frame) { front_end_.capture_frame = frame; }
  const VgaPicture& captured() const { return front_end_.captured; }
  // Draws no frames during Run: only the picture at rest is wanted.
  void DrawNoFrames() { front_end_.drawing = false; }

 private:
  struct DrawingFrontEnd : FrontEnd {
    explicit DrawingFrontEnd(const VgaFont& font) : font(font) {}
    void FrameStarted(const VgaTextDisplay& display) override;
    void DeliverKeys(Keyboard& keyboard, Clock& clock) override {
      script.DeliverKeys(keyboard, clock);
      if (last_key_at < 0 && script.ScriptDone()) last_key_at = clock.Now();
    }
    void AwaitKeys(Keyboard& keyboard, Clock& clock) override { script.AwaitKeys(keyboard, clock); }

    const VgaFont& font;
    HeadlessFrontEnd script;
    std::vector<uint64_t> frames;
    bool drawing = true;
    int64_t capture_frame = -1;
    int64_t last_key_at = -1;
    int64_t first_change_at = -1;  // after the last key
    int64_t last_change_at = 0;
    uint64_t last_steady = 0;
    VgaPicture captured;
  };
  DrawingFrontEnd front_end_;
  CurrentDirectory destination_;
  Session session_;
};

}  // namespace omni::testing
