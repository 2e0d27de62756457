#pragma once

#include <cstdint>

// Timing of the VGA's 400-line text mode (BIOS mode 3): a 28.322 MHz dot clock, 9-dot characters,
// 100 character clocks a line and 449 lines a frame, 70.087 frames a second. Every timed thing
// in the emulated PC takes its numbers from here.
namespace omni::vga_timing {

constexpr int64_t kDotClockHz = 28'322'000;
constexpr int64_t kDotsPerLine = 900;       // horizontal total: 100 characters of 9 dots
constexpr int64_t kDisplayedDots = 720;     // 80 characters displayed
constexpr int64_t kLinesPerFrame = 449;     // vertical total
constexpr int64_t kDisplayedLines = 400;    // scan lines 0-399 carry the picture
constexpr int64_t kRetraceStartLine = 412;  // vertical retrace: lines 412 and 413
constexpr int64_t kRetraceEndLine = 414;
constexpr int64_t kDotsPerFrame = kDotsPerLine * kLinesPerFrame;

// One byte read or written on the ISA bus to the VGA's ports takes about a microsecond.
constexpr int64_t kPortAccessNs = 1'000;

// Conversions between nanoseconds of emulated time and dot-clock ticks since power-on.
constexpr int64_t DotsAt(int64_t ns) {
  // Split to keep the product within 64 bits for runs of any length.
  return (ns / 1'000'000'000) * kDotClockHz + (ns % 1'000'000'000) * kDotClockHz / 1'000'000'000;
}
constexpr int64_t NsAtDot(int64_t dot) {  // the first nanosecond at which dot `dot` has begun
  const int64_t seconds = dot / kDotClockHz;
  const int64_t rest = dot % kDotClockHz;
  return seconds * 1'000'000'000 + (rest * 1'000'000'000 + kDotClockHz - 1) / kDotClockHz;
}

constexpr int64_t kFrameNs = kDotsPerFrame * 1'000'000'000 / kDotClockHz;  // 14,268 us

}  // namespace omni::vga_timing
