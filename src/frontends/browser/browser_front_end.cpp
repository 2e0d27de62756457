#include "frontends/browser/browser_front_end.h"

#include <algorithm>
#include <climits>

#include "frontends/browser/page_bridge.h"
#include "frontends/keys/hid_keys.h"
#include "platform/vga_timing.h"

namespace omni {
namespace {

// However long nothing can change, a wait for keys wakes this often.
constexpr int kLongestWaitMs = 1000;

// The milliseconds from `now_ns` until `wake_ns`, rounded up so as not to wake early.
int MillisecondsUntil(int64_t wake_ns, int64_t now_ns) {
  if (wake_ns <= now_ns) return 0;
  const int64_t wait_ns = wake_ns - now_ns;
  if (wait_ns >= int64_t{kLongestWaitMs} * 1'000'000) return kLongestWaitMs;
  return static_cast<int>((wait_ns + 999'999) / 1'000'000);
}

// A dot of the picture as the canvas takes it: red, green, blue, opaque.
uint32_t CanvasDot(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

BrowserFrontEnd::BrowserFrontEnd(const VgaFont& font)
    : font_(font), rgba_(VgaPicture::kWidth * VgaPicture::kHeight * 4) {}

void BrowserFrontEnd::FrameStarted(const VgaTextDisplay& display) {
  display_ = &display;
  if (drawn_.Update(display, font_, picture_)) Draw(drawn_.frame());
}

void BrowserFrontEnd::Draw(int64_t frame) {
  // Only the rectangle that holds every changed dot goes to the canvas.
  int left = VgaPicture::kWidth, right = -1, top = VgaPicture::kHeight, bottom = -1;
  auto* canvas = reinterpret_cast<uint32_t*>(rgba_.data());
  for (int y = 0; y < VgaPicture::kHeight; ++y) {
    const uint32_t* line = picture_.line(y);
    uint32_t* canvas_line = canvas + y * VgaPicture::kWidth;
    for (int x = 0; x < VgaPicture::kWidth; ++x) {
      const uint32_t dot = CanvasDot(line[x]);
      if (canvas_line[x] == dot) continue;
      canvas_line[x] = dot;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return;
  page::Draw(rgba_.data(), left, top, right - left + 1, bottom - top + 1, frame);
}

void BrowserFrontEnd::DeliverKeys(Keyboard& keyboard, Clock& clock) {
  TakeInputs(keyboard, clock);
  while (!keys_waiting_.empty() && keyboard.Push(keys_waiting_.front())) keys_waiting_.pop_front();
}

void BrowserFrontEnd::TakeInputs(Keyboard& keyboard, Clock& clock) {
  for (page::Input input = page::TakeInput(); input.kind != page::Input::Kind::kNone;
       input = page::TakeInput()) {
    switch (input.kind) {
      case page::Input::Kind::kKey: {
        const HeldKeys held{{.shift = input.shift, .alt = input.alt, .ctrl = input.ctrl},
                            input.num_lock};
        const std::optional<InputEvent> event = HidKeyEvent(input.usage, input.letter, held);
        if (!event) break;
        if (event->kind == InputEvent::Kind::kBreak) {
          keyboard.PressBreak();
        } else if (event->kind == InputEvent::Kind::kKey &&
                   keys_waiting_.size() < kMostKeysWaiting) {
          keys_waiting_.push_back(event->key);
        }
        break;
      }
      case page::Input::Kind::kText:
        Type(input.text, clock);
        break;
      case page::Input::Kind::kPaste: {
        // Pasted text goes through the decoder as a terminal's bracketed paste: line breaks as
        // Enter, control characters dropped, every key marked as pasted. ESC is a control
        // character too, and could end the paste early.
        std::erase(input.text, '\x1b');
        Type("\x1b[200~" + input.text + "\x1b[201~", clock);
        break;
      }
      case page::Input::Kind::kNone:
        break;
    }
  }
}

void BrowserFrontEnd::Type(std::string_view text, Clock& clock) {
  std::vector<InputEvent> events;
  text_decoder_.Feed(text, clock.RealNow(), events);
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::kKey && keys_waiting_.size() < kMostKeysWaiting) {
      keys_waiting_.push_back(event.key);
    }
  }
}

bool BrowserFrontEnd::AtRest() const {
  // The beam has latched what the program last wrote, and the picture on show was drawn from it.
  return display_ != nullptr && drawn_.AtRest(*display_);
}

int64_t BrowserFrontEnd::NextChangeAt(const Clock& clock, bool at_rest) const {
  using namespace vga_timing;
  if (display_ == nullptr) return clock.NextEventAt();
  // Not at rest, the next frame may differ; at rest, only a blink can.
  const int64_t frame = drawn_.NextChangeFrame(*display_, at_rest);
  if (frame == INT64_MAX) return INT64_MAX;
  // A change already due (its frame was skipped in a burst) shows at the display's next event.
  return std::max(NsAtDot(frame * kDotsPerFrame), clock.NextEventAt());
}

void BrowserFrontEnd::AwaitKeys(Keyboard& keyboard, Clock& clock) {
  // The program waits for a key, so emulated time need not lag real time.
  clock.AdvanceTo(clock.RealNow());
  DeliverKeys(keyboard, clock);
  if (!keyboard.HasKey() && !keyboard.BreakPending()) {
    const bool at_rest = AtRest();
    page::SetAtRest(at_rest);
    page::WaitForInput(MillisecondsUntil(NextChangeAt(clock, at_rest), clock.RealNow()));
    page::SetAtRest(false);
  }
  clock.AdvanceTo(clock.RealNow());
  DeliverKeys(keyboard, clock);
}

void BrowserFrontEnd::SleepFor(std::chrono::nanoseconds duration) {
  page::Sleep(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(duration).count()));
}

}  // namespace omni
