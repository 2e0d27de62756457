#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screens/screen_images.h"
#include "text_screen/text_screen_writer.h"

namespace omni {

// Full-screen changes animated with the split screen. Both draw the status texts onto the new
// screen first: with `show_status` the page counter "page `page` of `total`" (or, sliding in
// page 11, `completion_message`, which says where the application was saved), and whenever
// `page` = `total` the F10 hint. Both start and end with the display at rest: video page 0 shown
// from its top, no split.

// The new screen rises from the bottom edge over the old one.
void SlidePageIn(TextScreen& screen, std::span<const uint8_t, kScreenBytes> image, bool show_status,
                 uint8_t page, uint8_t total, std::string_view completion_message = {});
// The old screen sinks out through the bottom edge and uncovers the new one.
void SlidePageOut(TextScreen& screen, std::span<const uint8_t, kScreenBytes> image,
                  bool show_status, uint8_t page, uint8_t total);

}  // namespace omni
