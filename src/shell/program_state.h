#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace omni {

// One 80x25 screen of cells: character then attribute, row after row.
using ScreenBuffer = std::array<uint8_t, 4000>;

// The applicant's screen as found at start, put back at exit.
ScreenBuffer& SavedUserScreen();
// Scratch copy of video page 0: carries page 0 over the title's second mode set and keeps the
// menu while a check-list is open.
ScreenBuffer& ScreenBackup();

// Video page 0 (bytes 0-3999 of text video memory, the page on display) or page 1 (4000-7999).
std::span<uint8_t, 4000> VideoPage(int page);

}  // namespace omni
