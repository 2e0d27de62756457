#include "frontends/browser/page_bridge.h"

#include <emscripten.h>

#include <array>

namespace {

// The page object is Module.page, set by omniapp-page.js before the program is loaded.

// Fills fields with kind, usage, letter, modifier bits (1 Shift, 2 Alt, 4 Ctrl, 8 Num Lock) and
// the UTF-8 length of the text written to `text` (at most `room` bytes with its terminating 0).
EM_JS(void, omni_take_input, (int32_t * fields, char* text, int room), {
  const input = Module.page.takeInput();
  HEAP32.fill(0, fields >> 2, (fields >> 2) + 5);
  if (!input) return;
  HEAP32[fields >> 2] = input.kind;
  HEAP32[(fields >> 2) + 1] = input.usage || 0;
  HEAP32[(fields >> 2) + 2] = input.letter || 0;
  HEAP32[(fields >> 2) + 3] = input.modifiers || 0;
  if (input.text) HEAP32[(fields >> 2) + 4] = stringToUTF8(input.text, text, room);
});

EM_ASYNC_JS(void, omni_wait_for_input, (int milliseconds),
            { await Module.page.waitForInput(milliseconds); });

EM_ASYNC_JS(void, omni_sleep, (int milliseconds), { await Module.page.sleep(milliseconds); });

EM_JS(void, omni_draw, (const uint8_t* rgba, int x, int y, int width, int height, double frame),
      { Module.page.draw(HEAPU8, rgba, x, y, width, height, frame); });

EM_JS(void, omni_set_at_rest, (int at_rest), { Module.page.setAtRest(!!at_rest); });

EM_JS(void, omni_offer_download, (const char* name, int name_length, const char* bytes, int size), {
  Module.page.offerDownload(UTF8ToString(name, name_length), HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, omni_program_ended, (int code, const char* report, int length),
      { Module.page.programEnded(code, UTF8ToString(report, length)); });

}  // namespace

namespace omni::page {

// The page hands over text in pieces of at most this many characters (4 bytes each at most).
constexpr int kLongestTextPiece = 1024;

Input TakeInput() {
  std::array<int32_t, 5> fields{};
  std::array<char, kLongestTextPiece * 4 + 1> text{};
  omni_take_input(fields.data(), text.data(), static_cast<int>(text.size()));
  Input input;
  input.kind = static_cast<Input::Kind>(fields[0]);
  input.usage = static_cast<uint16_t>(fields[1]);
  input.letter = static_cast<char>(fields[2]);
  input.shift = fields[3] & 1;
  input.alt = fields[3] & 2;
  input.ctrl = fields[3] & 4;
  input.num_lock = fields[3] & 8;
  input.text.assign(text.data(), static_cast<size_t>(fields[4]));
  return input;
}

void WaitForInput(int milliseconds) {
  omni_wait_for_input(milliseconds);
}

void Sleep(int milliseconds) {
  omni_sleep(milliseconds);
}

void Draw(const uint8_t* rgba, int x, int y, int width, int height, int64_t frame) {
  omni_draw(rgba, x, y, width, height, static_cast<double>(frame));
}

void SetAtRest(bool at_rest) {
  omni_set_at_rest(at_rest);
}

void OfferDownload(std::string_view name, std::string_view bytes) {
  omni_offer_download(name.data(), static_cast<int>(name.size()), bytes.data(),
                      static_cast<int>(bytes.size()));
}

void ProgramEnded(int code, std::string_view report) {
  omni_program_ended(code, report.data(), static_cast<int>(report.size()));
}

}  // namespace omni::page
