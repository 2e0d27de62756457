/*
 * Gives the 4000-byte slice of text video memory holding screen page `page`.
 */
#include "platform/video_pages.h"

#include "platform/pc.h"

namespace omni {

std::span<uint8_t, 4000> VideoPage(int page) {
  return TextVideoMemory().subspan(static_cast<std::size_t>(page) * 4000).first<4000>();
}

}  // namespace omni
