/*
 * Maps a letter of either case to the scan code of its Alt combination through a table in
 * alphabetical order; any other character gives 0.
 */
#include "platform/key_codes.h"

#include <array>

namespace omni {

uint8_t AltLetterScan(char letter) {
  // The scan codes of the letter keys, in alphabetical order.
  static constexpr std::array<uint8_t, 26> kLetterScans = {
      scan::kAltA, scan::kAltB, scan::kAltC, scan::kAltD, scan::kAltE, scan::kAltF, scan::kAltG,
      scan::kAltH, scan::kAltI, scan::kAltJ, scan::kAltK, scan::kAltL, scan::kAltM, scan::kAltN,
      scan::kAltO, scan::kAltP, scan::kAltQ, scan::kAltR, scan::kAltS, scan::kAltT, scan::kAltU,
      scan::kAltV, scan::kAltW, scan::kAltX, scan::kAltY, scan::kAltZ};
  // 'q' and 'Q' both index entry 16.
  if (letter >= 'a' && letter <= 'z') return kLetterScans[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScans[letter - 'A'];
  return 0;
}

}  // namespace omni
