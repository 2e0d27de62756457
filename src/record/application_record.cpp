/*
 * Resets a record to default-constructed values while carrying its division flags across
 * unchanged.
 */
#include "record/application_record.h"

namespace omni {

void ClearApplication(ApplicationRecord& record) {
  const auto divisions = record.division_selected;
  record = ApplicationRecord{};
  record.division_selected = divisions;
}

}  // namespace omni
