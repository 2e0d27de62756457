#include "platform/dos_prompt.h"

#include <array>
#include <string_view>

#include "platform/pc.h"

namespace omni {
namespace {

// What the screen holds when omniapp starts, row by row from the top.
constexpr std::array<std::string_view, 5> kPromptLines = {
    "", "C:\\>cd \\OMNI", "", "C:\\OMNI>omniapp", "",
};

}  // namespace

void PowerOnToDosPrompt(Pc& pc) {
  pc.SetTextMode3();
  auto memory = pc.TextVideoMemory();
  for (std::size_t row = 0; row < kPromptLines.size(); ++row) {
    for (std::size_t column = 0; column < kPromptLines[row].size(); ++column) {
      memory[row * 160 + column * 2] = static_cast<uint8_t>(kPromptLines[row][column]);
    }
  }
  pc.MoveCursor(1, static_cast<int>(kPromptLines.size()));
}

}  // namespace omni
