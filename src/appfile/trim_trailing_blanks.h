#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/fixed_text.h"

namespace omni {

// Removes the blanks (code 32 only) from the end of `text`, in place; leading blanks stay.
template <std::size_t Capacity>
void TrimTrailingBlanks(FixedText<Capacity>& text) {
  std::string_view kept = text.view();
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  text = std::string(kept);  // a copy: the view points into the text being assigned
}

}  // namespace omni
