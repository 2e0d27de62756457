#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/clock.h"
#include "platform/front_end.h"
#include "platform/keyboard.h"
#include "platform/save_destination.h"
#include "platform/vga_text_display.h"

namespace omni {

// The emulated PC the program runs on: clock, VGA, keyboard and BIOS data area, shown and fed
// by a front-end. One is installed at a time (by main, or by a test); program code reaches it
// only through the free functions below.
class Pc {
 public:
  // The program's saves go to `save_destination`, or to the current directory.
  Pc(Clock::Mode clock_mode, FrontEnd& front_end);
  Pc(Clock::Mode clock_mode, FrontEnd& front_end, SaveDestination& save_destination);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Clock& clock() { return clock_; }
  VgaTextDisplay& display() { return display_; }
  Keyboard& keyboard() { return keyboard_; }
  BiosDataArea& bios() { return bios_; }
  FrontEnd& front_end() { return front_end_; }
  SaveDestination& save_destination() { return *save_destination_; }

  // Keeps the register record of every frame shown from now on (for tests of the effects).
  void RecordFrames(bool on) { record_frames_ = on; }
  const std::vector<FrameRecord>& frame_records() const { return frame_records_; }
  void ClearFrameRecords() { frame_records_.clear(); }

 private:
  friend uint8_t ReadKeyCode();
  friend bool KeyWaiting();
  friend bool LastKeyPasted();

  void Install();
  void OnFrame(const FrameRecord& record);

  Clock clock_;
  VgaTextDisplay display_;
  Keyboard keyboard_;
  BiosDataArea bios_;
  FrontEnd& front_end_;
  std::unique_ptr<SaveDestination> current_directory_;  // when no other destination is chosen
  SaveDestination* save_destination_;
  bool record_frames_ = false;
  std::vector<FrameRecord> frame_records_;
  int pending_scan_ = -1;            // the scan code ReadKeyCode owes after giving 0
  bool last_key_pasted_ = false;     // whether the key ReadKeyCode last took came from a paste
  int64_t last_empty_poll_at_ = -1;  // when KeyWaiting last found nothing
};

// The installed PC. A Pc installs itself when constructed and uninstalls when destroyed.
Pc& ThePc();

// --- What program code uses ---

// Ports and text video memory (segment B800, 32 KB).
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
std::span<uint8_t> TextVideoMemory();

// BIOS video mode 3: 80x25 colour text, registers and palette standard, memory blanked in
// attribute 7, the cursor at the top left, shown as the underline.
void SetTextMode3();

// Waits for a key and gives its character code; an extended key gives 0, and its scan code at
// the next call. After Ctrl-Break the next call empties the buffer, writes "^C" and a line break
// at the cursor and ends the process with exit code 255.
uint8_t ReadKeyCode();
// Whether a code can be read without waiting.
bool KeyWaiting();
// Whether the key whose code(s) ReadKeyCode last gave was part of pasted text.
bool LastKeyPasted();

// The cursor, 1-based; positions outside 80x25 are ignored.
struct CursorPos {
  int column = 1, row = 1;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};
void MoveCursor(int column, int row);
CursorPos CursorPosition();
void ShowCursor();  // the normal underline cursor
void HideCursor();
void SetCursorShape(int start_line, int end_line);  // scan lines 0-15 of the cell

// A busy-waiting millisecond delay.
void Delay(int milliseconds);

// Ends the process with this exit code; `report` goes to standard error once the terminal is
// given back.
[[noreturn]] void ExitProcess(int code, std::string report = {});

}  // namespace omni
