#pragma once

#include <string>
#include <string_view>

namespace omni::testing {

// What an ANSI-BBS terminal may be sent: SGR 0, 1, 5, 7, 30-37 and 40-47 only, of the private modes
// only those CTerm has (7 autowrap, 25 cursor, 33 iCE colours), no cursor shapes; empty when the
// bytes keep to that, otherwise what they break it with.
std::string ClassicByteProblems(std::string_view bytes);

}  // namespace omni::testing
