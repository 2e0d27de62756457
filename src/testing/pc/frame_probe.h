#pragma once

#include <functional>

#include "platform/pc.h"
#include "testing/pc/headless_front_end.h"

namespace omni::testing {

// A headless front-end that hands every frame the display shows to `on_frame`, called while the
// display still holds the registers, palette and memory that frame was made of: tests of the
// effects look at what each frame of an animation saw.
class FrameProbeFrontEnd : public HeadlessFrontEnd {
 public:
  std::function<void(const ComposedFrame&)> on_frame;

  bool WantsFrames() const override { return static_cast<bool>(on_frame); }
  void Present(const ComposedFrame& frame) override { on_frame(frame); }
};

// An emulated PC on a virtual clock, as HeadlessPc, whose frames can be probed.
struct ProbedPc {
  FrameProbeFrontEnd front_end;
  Pc pc{Clock::Mode::kVirtual, front_end};
};

}  // namespace omni::testing
