#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's side of the web page (page/omniapp-page.js): the only place that calls into
// JavaScript. The page never calls into the program: it queues what the user does, and the
// program takes it from the queue whenever it looks for keys.
namespace omni::page {

// One thing the user did, as the page queued it.
struct Input {
  enum class Kind { kNone, kKey, kText, kPaste };
  Kind kind = Kind::kNone;
  // kKey: the key's HID usage (from KeyboardEvent.code), the letter its layout gives it ('a' to
  // 'z', or 0) and the keys held.
  uint16_t usage = 0;
  char letter = 0;
  bool shift = false, alt = false, ctrl = false, num_lock = false;
  // kText, kPaste: the characters, UTF-8.
  std::string text;
};
Input TakeInput();

// Waits until the user does something or `milliseconds` have passed, letting the browser run.
void WaitForInput(int milliseconds);
// Lets the browser run for `milliseconds` (a timer of the page's, without the lengthening the
// browser gives timers nested in timers).
void Sleep(int milliseconds);

// Puts the rectangle of the 720x400 picture `rgba` (4 bytes a dot) on the canvas: the picture
// of display frame `frame` (frames since power-on).
void Draw(const uint8_t* rgba, int x, int y, int width, int height, int64_t frame);

// Tells the page whether the program waits for a key with the picture at rest (nothing but a
// blink can change it until a key comes).
void SetAtRest(bool at_rest);

// Offers `bytes` to the user as a download named `name`.
void OfferDownload(std::string_view name, std::string_view bytes);

// The program has ended with this exit code and report.
void ProgramEnded(int code, std::string_view report);

}  // namespace omni::page
