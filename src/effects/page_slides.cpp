#include "effects/page_slides.h"

#include <algorithm>

#include "effects/slide_texts.h"
#include "effects/vga_registers.h"

namespace omni {
namespace {

constexpr int kPage1Offset = 4000;
// Scan lines: video page 1 lies 400 scan lines into memory; a split at 400 or more is below
// the picture.
constexpr uint16_t kPage1ScanLine = 400;
constexpr uint16_t kSplitBelowPicture = 400;
constexpr uint16_t kSplitOffScreen = 500;
// The split line moves 28 scan lines in the first step and one less in every step after, so the
// moving screen starts fast and slows down.
constexpr uint16_t kFirstStep = 28;
// Sliding out stops once the old screen's last 15 scan lines are all that is left of it.
constexpr uint16_t kSlideOutEnd = 385;
constexpr int kStepDelayMs = 10;

void CopyPage(Pc& pc, int from, int to) {
  CopyScreen(pc.VideoPage(from), pc.VideoPage(to));
}

// Video page 0 shown from its top, and no split.
void RestDisplay(Pc& pc) {
  SetVerticalScroll(pc, 0);
  SetLineCompare(pc, kSplitBelowPicture);
}

// One step of the animation: the split moves, then the frame is given a moment.
void MoveSplit(Pc& pc, uint16_t line) {
  SetLineCompare(pc, line);
  pc.Delay(kStepDelayMs);
}

}  // namespace

void SlidePageIn(TextScreen& screen, std::span<const uint8_t, kScreenBytes> image, bool show_status,
                 uint8_t page, uint8_t total, std::string_view completion_message) {
  Pc& pc = screen.pc();
  // The old screen goes to page 1 and is shown from there, while the new one is laid out in page
  // 0, which the split then brings up from the bottom edge.
  SetVerticalScroll(pc, 0);
  SetLineCompare(pc, 0);
  CopyPage(pc, 0, 1);
  SetVerticalScroll(pc, kPage1ScanLine);
  SetLineCompare(pc, kSplitOffScreen);
  CopyScreen(image, pc.VideoPage(0));
  DrawSlideTexts(screen, SlideDirection::kIn, 0, show_status, page, total, completion_message);
  SetLineCompare(pc, kSplitBelowPicture);
  uint16_t position = kSplitBelowPicture;
  uint16_t step = kFirstStep;
  do {
    position -= step--;
    MoveSplit(pc, position);
  } while (position != 0);
  RestDisplay(pc);
}

void SlidePageOut(TextScreen& screen, std::span<const uint8_t, kScreenBytes> image,
                  bool show_status, uint8_t page, uint8_t total) {
  Pc& pc = screen.pc();
  // The new screen is laid out in page 1 and shown above the split, which moves down and takes
  // the old screen, in page 0, with it.
  CopyScreen(image, pc.VideoPage(1));
  DrawSlideTexts(screen, SlideDirection::kOut, kPage1Offset, show_status, page, total, {});
  SetVerticalScroll(pc, kPage1ScanLine);
  SetLineCompare(pc, 0);
  uint16_t position = 0;
  uint16_t step = kFirstStep;
  do {
    position += step--;
    MoveSplit(pc, position);
  } while (position < kSlideOutEnd);
  CopyPage(pc, 1, 0);
  RestDisplay(pc);
}

}  // namespace omni
