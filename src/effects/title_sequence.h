#pragma once

#include "effects/palette.h"
#include "text_screen/text_screen_writer.h"

namespace omni {

// The opening animation: on a 160-column virtual text screen the title tile swings to the left
// and back with a hardware scroll, the title logo follows it in, and the screen turns white.
// Leaves the standard 80x25 mode with the cursor hidden, every palette entry white, the saved
// palette holding the standard palette for the fade, and video page 0 holding bytes carried over
// from the animation, invisible under the white.
void RunTitleSequence(TextScreen& screen, Palettes& palettes);

}  // namespace omni
