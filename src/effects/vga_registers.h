#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace omni {

// Direct programming of the VGA in colour text mode: the retrace wait, the split screen, and
// hardware scrolling over a row width of our choosing.

// Returns while a vertical retrace is in progress; called during one, returns at once.
void WaitVerticalRetrace(Pc& pc);

// From the next frame on, video memory from cell 0 (video page 0) is shown from scan line `line`
// (0-1023) down; 400 or more puts the split below the picture. Returns during a vertical retrace.
void SetLineCompare(Pc& pc, uint16_t line);

// From the next frame on, the 80-column screen is shown from `scan_line` scan lines into video
// memory: 0 shows video page 0, 400 video page 1. Returns at the start of a vertical retrace.
void SetVerticalScroll(Pc& pc, uint16_t scan_line);

// From the next frame on, the window's top-left corner lies at pixel column `x`, scan line `y`
// of a 160-cell-wide screen (9 pixels a cell). Returns at the start of the next vertical retrace.
void SetHorizontalScroll(Pc& pc, int16_t x, uint16_t y);

// Makes rows of video memory `columns` cells long (even) and tells the BIOS data area so.
// Returns during a vertical retrace.
void SetVirtualWidth(Pc& pc, uint16_t columns, uint16_t rows);

}  // namespace omni
