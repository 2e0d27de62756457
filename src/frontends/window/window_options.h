#pragma once

#include <string>

namespace omni {

// How `omniapp --window` shows the emulated VGA.
struct WindowOptions {
  int scale = 0;            // dots of the window for one of the VGA's; 0: the largest that fits
  bool aspect = false;      // stretched to 4:3, as a VGA monitor showed its 720x400 picture
  bool fullscreen = false;  // the whole screen (Alt+Enter switches)
  // Drawn by the graphics card and shown at the display's refresh, without tearing; otherwise
  // drawn in memory (a tenth of the memory, no tearing where a compositor shows the window).
  bool vsync = false;
  std::string font;  // the font file; empty: the system's VGA font
};

}  // namespace omni
