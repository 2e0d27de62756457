#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "testing/pc/headless_front_end.h"

namespace omni::testing {

// An emulated PC on a virtual clock with a scripted keyboard.
struct HeadlessPc {
  HeadlessFrontEnd front_end;
  Pc pc{Clock::Mode::kVirtual, front_end};
};

// Row `row` (1-25) of a 4000-byte screen in video memory at `page_offset`, as its characters.
std::string ScreenRowText(Pc& pc, int row, int page_offset = 0);
// The attribute byte of a cell (1-based column and row).
uint8_t AttributeAt(Pc& pc, int column, int row, int page_offset = 0);

}  // namespace omni::testing
