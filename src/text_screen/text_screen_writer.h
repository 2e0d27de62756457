#pragma once

#include <cstdint>
#include <string_view>

namespace omni {

// The colour byte of every direct write: foreground bits 0-3, background 4-6, blink bit 7.
uint8_t& CurrentAttribute();

// Texts are code page 437 bytes; positions are 1-based columns 1-80 and rows 1-25. A text that
// reaches past column 80 is cut there; a start outside the screen writes nothing.
void WriteAt(int column, int row, std::string_view text);
// The same, with `page_offset` bytes added to every cell address (4000 for video page 1).
void WriteAtInPage(int column, int row, std::string_view text, int page_offset);
// Sets the attribute of `count` cells of page 0 from (column, row) on, row after row up to the
// screen's end, leaving the characters.
void SetCellAttributes(int column, int row, int count, uint8_t attribute);
// The text as a signed 16-bit decimal number; 0 when it is not one.
int16_t ParseNumber(std::string_view text);
// Writes text in which "|" and two digits set CurrentAttribute instead of being shown.
void WriteColourCoded(int column, int row, std::string_view text);
// A single-line frame in attribute 8 around inner_height rows and inner_width columns, its
// inside blanked; leaves the cursor at (1, 1) and CurrentAttribute as it was.
void DrawBox(int column, int row, int inner_height, int inner_width);

enum class MenuKey : uint8_t {
  kEscape = 0,
  kPrevious = 1,
  kNext = 2,
  kFirst = 3,
  kLast = 4,
  kChoose = 255
};
enum class ListKey : uint8_t {
  kEscape = 0,
  kUp = 1,
  kDown = 2,
  kHome = 3,
  kEnd = 4,
  kToggle = 253,
  kConfirm = 255
};

// Reads keys until one means something on the category menu (a row of choices).
MenuKey ReadMenuKey();
// Reads keys until one means something in a light-bar list (a column of choices).
ListKey ReadListKey();
// Waits for a key, then discards it and everything typed ahead with it.
void WaitForKey();
// The wait of the thank-you and closing screens: until Enter, Esc or Space. An extended key gives
// 0 and its scan code and both are tested, so one whose scan code is one of those (Alt+D: 32)
// ends the wait too.
void AwaitClosingKey();

}  // namespace omni
