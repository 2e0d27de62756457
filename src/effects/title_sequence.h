#pragma once

namespace omni {

// The opening animation: on a 160-column virtual text screen the title tile swings to the left
// and back with a hardware scroll, the title logo follows it in, and the screen turns white.
// Leaves the standard 80x25 mode with the cursor hidden, every palette entry white, SavedPalette
// holding the standard palette for the fade, and video page 0 holding bytes carried over from
// the animation, invisible under the white.
void RunTitleSequence();

}  // namespace omni
