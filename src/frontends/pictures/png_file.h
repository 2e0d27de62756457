#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga_picture.h"

namespace omni {

// The picture as an 8-bit RGB PNG file's bytes.
std::vector<uint8_t> EncodePng(const VgaPicture& picture);

// Writes the picture as a PNG file; with `keep_existing`, a file of that name already there is
// an error and is left alone. Gives what went wrong, or an empty string.
std::string SavePng(const std::string& path, const VgaPicture& picture, bool keep_existing);

}  // namespace omni
