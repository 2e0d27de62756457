#pragma once

#include <string>
#include <string_view>

namespace omni {

// The picture with its format characters ("#" and "!") replaced, left to right, by the
// characters of `text`, a blank for each one after `text` is used up; every other picture
// character stays. The result has the picture's length, as a picture field shows its value.
std::string FormatPhone(std::string_view text, std::string_view picture);

}  // namespace omni
