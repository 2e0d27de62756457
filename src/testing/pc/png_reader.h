#pragma once

#include <optional>
#include <string_view>

#include "platform/vga_picture.h"

namespace omni::testing {

// The picture of a 720x400 PNG file's bytes, read with libpng; nothing when they are not one.
std::optional<VgaPicture> DecodePng(std::string_view png);

}  // namespace omni::testing
