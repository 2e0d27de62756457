/*
 * Recovers the typed characters from a picture-formatted answer; other answers pass through
 * unchanged.
 */
#include "form/picture_answer.h"

#include "toolkit/picture_field.h"

namespace omni {

std::string TypedCharacters(std::string_view answer, std::string_view picture) {
  // A length or fixed-character mismatch marks an unformatted answer, which is returned whole.
  if (answer.size() != picture.size()) return std::string(answer);
  std::string typed;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (IsPicturePosition(picture[i])) {
      typed += answer[i];
    } else if (answer[i] != picture[i]) {
      return std::string(answer);
    }
  }
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  return typed;
}

}  // namespace omni
