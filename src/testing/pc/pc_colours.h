#pragma once

#include <array>

#include "platform/composed_frame.h"

namespace omni::testing {

// The PC's 16 text colours as the standard VGA palette shows them, in the PC's order (blue
// before red; 6 is brown).
constexpr std::array<Rgb, 16> kPcColours = {{{0, 0, 0},
                                             {0, 0, 170},
                                             {0, 170, 0},
                                             {0, 170, 170},
                                             {170, 0, 0},
                                             {170, 0, 170},
                                             {170, 85, 0},
                                             {170, 170, 170},
                                             {85, 85, 85},
                                             {85, 85, 255},
                                             {85, 255, 85},
                                             {85, 255, 255},
                                             {255, 85, 85},
                                             {255, 85, 255},
                                             {255, 255, 85},
                                             {255, 255, 255}}};

}  // namespace omni::testing
