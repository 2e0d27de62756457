#pragma once

#include "platform/pc.h"

namespace omni {

// Powers the emulated PC on into the screen the applicant starts omniapp from: 80x25 colour
// text with a DOS prompt, the command just typed, and the cursor on the line below it.
void PowerOnToDosPrompt(Pc& pc);

}  // namespace omni
