#pragma once

#include <cstdint>
#include <string_view>

#include "text_screen/text_screen_writer.h"

namespace omni {

enum class SlideDirection { kIn, kOut };

// Sliding in page 11 (of 12) with its status shows the completion message: the application has
// just been saved.
constexpr uint8_t kCompletionPage = 11;
constexpr uint8_t kCompletionTotal = 12;

// Draws the texts a slide brings with the new screen, into the video page at `page_offset`: the
// page counter (or, sliding in page 11, `completion_message`) when `show_status` is set, and the
// F10 hint on the last page. Leaves CurrentAttribute at the value it set last.
void DrawSlideTexts(TextScreen& screen, SlideDirection direction, int page_offset, bool show_status,
                    uint8_t page, uint8_t total, std::string_view completion_message);

}  // namespace omni
