#include "record/application_record.h"

namespace omni {

ApplicationRecord& Application() {
  static ApplicationRecord record;
  return record;
}

void ClearApplication() {
  ApplicationRecord& record = Application();
  const auto divisions = record.division_selected;
  record = ApplicationRecord{};
  record.division_selected = divisions;
}

}  // namespace omni
