#pragma once

#include <string>
#include <string_view>

namespace omni {

// The characters typed into a picture field, recovered from an answer: a saved application holds
// its phone answers formatted (the picture with the typed characters in place and blanks after
// them). An answer in that form gives back the characters in the picture's typing positions,
// without the trailing blanks; any other answer is already the typed characters.
std::string TypedCharacters(std::string_view answer, std::string_view picture);

}  // namespace omni
