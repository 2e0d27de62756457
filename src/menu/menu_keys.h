#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace omni {

enum class MenuKey : uint8_t {
  kEscape = 0,
  kPrevious = 1,
  kNext = 2,
  kFirst = 3,
  kLast = 4,
  kChoose = 255
};
enum class ListKey : uint8_t {
  kEscape = 0,
  kUp = 1,
  kDown = 2,
  kHome = 3,
  kEnd = 4,
  kToggle = 253,
  kConfirm = 255
};

// Reads keys until one means something on the category menu (a row of choices).
MenuKey ReadMenuKey(Pc& pc);
// Reads keys until one means something in a light-bar list (a column of choices).
ListKey ReadListKey(Pc& pc);

}  // namespace omni
