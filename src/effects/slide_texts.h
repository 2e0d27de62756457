#pragma once

#include <cstdint>

namespace omni {

enum class SlideDirection { kIn, kOut };

// Sliding in page 11 (of 12) with its status shows the completion message: the application has
// just been saved.
constexpr uint8_t kCompletionPage = 11;
constexpr uint8_t kCompletionTotal = 12;

// Draws the texts a slide brings with the new screen, into the video page at `page_offset`: the
// page counter (or, sliding in page 11, the completion message) when `show_status` is set, and
// the F10 hint on the last page. Leaves CurrentAttribute at the value it set last.
void DrawSlideTexts(SlideDirection direction, int page_offset, bool show_status, uint8_t page,
                    uint8_t total);

}  // namespace omni
