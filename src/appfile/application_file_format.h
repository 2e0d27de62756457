#pragma once

#include <string>

#include "record/application_record.h"

namespace omni {

// The whole application file for `record`, as code page 437 bytes: the banner, the General
// Information section, the section of every selected division (in division order), the essay and
// the closing box, every line ending in CR LF. Answers are copied as the record holds them.
std::string ApplicationFileText(const ApplicationRecord& record);

}  // namespace omni
