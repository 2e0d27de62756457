#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc.h"
#include "platform/video_pages.h"

namespace omni {

// The direct text-screen writer of a run: writes into the PC's video memory in its current
// attribute, and keeps the run's two screen buffers.
//
// Texts are code page 437 bytes; positions are 1-based columns 1-80 and rows 1-25. A text that
// reaches past column 80 is cut there; a start outside the screen writes nothing.
class TextScreen {
 public:
  explicit TextScreen(Pc& pc) : pc_(pc) {}
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  Pc& pc() { return pc_; }

  // The colour byte of every direct write: foreground bits 0-3, background 4-6, blink bit 7.
  uint8_t& CurrentAttribute() { return attribute_; }
  // The applicant's screen as found at start, put back at exit.
  ScreenBuffer& SavedUserScreen() { return saved_user_screen_; }
  // Scratch copy of video page 0: carries page 0 over the title's second mode set and keeps the
  // menu while a check-list is open.
  ScreenBuffer& ScreenBackup() { return screen_backup_; }

  void WriteAt(int column, int row, std::string_view text);
  // The same, with `page_offset` bytes added to every cell address (4000 for video page 1).
  void WriteAtInPage(int column, int row, std::string_view text, int page_offset);
  // Sets the attribute of `count` cells of page 0 from (column, row) on, row after row up to the
  // screen's end, leaving the characters.
  void SetCellAttributes(int column, int row, int count, uint8_t attribute);
  // Writes text in which "|" and two digits set CurrentAttribute instead of being shown.
  void WriteColourCoded(int column, int row, std::string_view text);
  // A single-line frame in attribute 8 around inner_height rows and inner_width columns, its
  // inside blanked; leaves the cursor at (1, 1) and CurrentAttribute as it was.
  void DrawBox(int column, int row, int inner_height, int inner_width);

  // Waits for a key, then discards it and everything typed ahead with it.
  void WaitForKey();
  // The wait of the thank-you and closing screens: until Enter, Esc or Space. An extended key
  // gives 0 and its scan code and both are tested, so one whose scan code is one of those
  // (Alt+D: 32) ends the wait too.
  void AwaitClosingKey();

 private:
  void PutAtCursor(char c);
  void PutRun(char first, char middle, int count, char last);

  Pc& pc_;
  uint8_t attribute_ = 0x07;
  ScreenBuffer saved_user_screen_{};
  ScreenBuffer screen_backup_{};
};

// The text as a signed 16-bit decimal number; 0 when it is not one.
int16_t ParseNumber(std::string_view text);

}  // namespace omni
