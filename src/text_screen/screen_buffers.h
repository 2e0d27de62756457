#pragma once

#include "platform/video_pages.h"

namespace omni {

// The applicant's screen as found at start, put back at exit.
ScreenBuffer& SavedUserScreen();
// Scratch copy of video page 0: carries page 0 over the title's second mode set and keeps the
// menu while a check-list is open.
ScreenBuffer& ScreenBackup();

}  // namespace omni
