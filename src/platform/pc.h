#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/clock.h"
#include "platform/front_end.h"
#include "platform/keyboard.h"
#include "platform/vga_text_display.h"

namespace omni {

// The cursor, 1-based; positions outside 80x25 are ignored.
struct CursorPos {
  int column = 1, row = 1;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

// The emulated PC a program runs on: clock, VGA, keyboard and BIOS data area, shown and fed by a
// front-end, and the services a DOS program calls on them (ports, video memory, BIOS keyboard
// and cursor, delays). Program code is handed the PC it runs on.
class Pc {
 public:
  Pc(Clock::Mode clock_mode, FrontEnd& front_end);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Clock& clock() { return clock_; }
  VgaTextDisplay& display() { return display_; }
  Keyboard& keyboard() { return keyboard_; }
  BiosDataArea& bios() { return bios_; }
  FrontEnd& front_end() { return front_end_; }

  // Keeps the register record of every frame shown from now on (for tests of the effects).
  void RecordFrames(bool on) { record_frames_ = on; }
  const std::vector<FrameRecord>& frame_records() const { return frame_records_; }
  void ClearFrameRecords() { frame_records_.clear(); }

  // Ports and text video memory (segment B800, 32 KB).
  uint8_t PortIn(uint16_t port);
  void PortOut(uint16_t port, uint8_t value);
  std::span<uint8_t> TextVideoMemory();
  // Video page 0 (bytes 0-3999 of text video memory, the page on display) or page 1 (4000-7999).
  std::span<uint8_t, 4000> VideoPage(int page);

  // BIOS video mode 3: 80x25 colour text, registers and palette standard, memory blanked in
  // attribute 7, the cursor at the top left, shown as the underline.
  void SetTextMode3();

  // Waits for a key and gives it whole: its character (0 for an extended key), scan code and
  // whether it was pasted. After Ctrl-Break the next call empties the buffer, writes "^C" and a
  // line break at the cursor and ends the process with exit code 255.
  KeyStroke ReadKey();
  // The BIOS's own form: the character code; an extended key gives 0, and its scan code at the
  // next call.
  uint8_t ReadKeyCode();
  // Whether a code can be read without waiting.
  bool KeyWaiting();

  void MoveCursor(int column, int row);
  CursorPos CursorPosition();
  void ShowCursor();  // the normal underline cursor
  void HideCursor();
  void SetCursorShape(int start_line, int end_line);  // scan lines 0-15 of the cell

  // A busy-waiting millisecond delay.
  void Delay(int milliseconds);

 private:
  void OnFrame(const FrameRecord& record);
  void WriteCrtc(uint8_t index, uint8_t value);
  void TeletypeWrite(char c);

  Clock clock_;
  VgaTextDisplay display_;
  Keyboard keyboard_;
  BiosDataArea bios_;
  FrontEnd& front_end_;
  bool record_frames_ = false;
  std::vector<FrameRecord> frame_records_;
  int pending_scan_ = -1;            // the scan code ReadKeyCode owes after giving 0
  int64_t last_empty_poll_at_ = -1;  // when KeyWaiting last found nothing
};

// Ends the process with this exit code; `report` goes to standard error once the terminal is
// given back.
[[noreturn]] void ExitProcess(int code, std::string report = {});

}  // namespace omni
