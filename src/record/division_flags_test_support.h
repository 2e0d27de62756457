#pragma once

#include <string>

#include "record/application_record.h"

namespace omni::testing {

// The record's division flags 1-9 as a string of '1' and '0', to compare with a table of cases.
inline std::string DivisionFlags(const ApplicationRecord& record) {
  std::string flags;
  for (int k = 1; k <= kDivisionCount; ++k) flags += record.division_selected[k] ? '1' : '0';
  return flags;
}

}  // namespace omni::testing
