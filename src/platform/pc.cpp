#include "platform/pc.h"

#include <algorithm>

#include "platform/process_exit.h"
#include "platform/vga_ports.h"

namespace omni {
namespace {

// A BIOS keyboard call takes a few microseconds of the PC's time.
constexpr int64_t kBiosKeyboardCallNs = 5'000;

// The normal underline cursor: the two scan lines just above the bottom of the cell.
constexpr int kUnderlineStart = 13;
constexpr int kUnderlineEnd = 14;

}  // namespace

Pc::Pc(Clock::Mode clock_mode, FrontEnd& front_end)
    : clock_(clock_mode, &front_end), display_(clock_), front_end_(front_end) {
  clock_.Drive(&display_);
  display_.OnFrame([this](const FrameRecord& record) { OnFrame(record); });
}

void Pc::OnFrame(const FrameRecord& record) {
  if (record_frames_) frame_records_.push_back(record);
  // What has come from the terminal first: it may tell whether it wants the frame.
  front_end_.DeliverKeys(keyboard_, clock_);
  front_end_.FrameStarted(display_);
}

void Pc::WriteCrtc(uint8_t index, uint8_t value) {
  PortOut(vga::kCrtcIndex, index);
  PortOut(vga::kCrtcData, value);
}

// The BIOS teletype output: the character at the cursor (keeping the cell's colour), carriage
// return and line feed, scrolling the screen up a row at the bottom.
void Pc::TeletypeWrite(char c) {
  auto memory = TextVideoMemory();
  CursorPos at = CursorPosition();
  if (c == '\r') {
    at.column = 1;
  } else if (c == '\n') {
    if (at.row == 25) {
      std::copy(memory.begin() + 160, memory.begin() + 4000, memory.begin());
      for (int i = 3840; i < 4000; i += 2) {
        memory[i] = ' ';
        memory[i + 1] = 0x07;
      }
    } else {
      ++at.row;
    }
  } else {
    memory[(at.row - 1) * 160 + (at.column - 1) * 2] = static_cast<uint8_t>(c);
    if (++at.column > 80) {
      at.column = 1;
      TeletypeWrite('\n');
      at.row = CursorPosition().row;
    }
  }
  MoveCursor(at.column, at.row);
}

uint8_t Pc::PortIn(uint16_t port) {
  return display_.ReadPort(port);
}
void Pc::PortOut(uint16_t port, uint8_t value) {
  display_.WritePort(port, value);
}
std::span<uint8_t> Pc::TextVideoMemory() {
  return display_.memory();
}
std::span<uint8_t, 4000> Pc::VideoPage(int page) {
  return TextVideoMemory().subspan(static_cast<std::size_t>(page) * 4000).first<4000>();
}

void Pc::SetTextMode3() {
  display_.ResetToMode3();
  bios_.WriteByte(BiosDataArea::kVideoMode, 3);
  bios_.WriteWord(BiosDataArea::kColumns, 80);
  bios_.WriteWord(BiosDataArea::kPageSize, 4096);
  bios_.WriteWord(BiosDataArea::kPageStart, 0);
  for (int page = 0; page < 8; ++page) bios_.WriteWord(BiosDataArea::kCursorPosition + 2 * page, 0);
  bios_.WriteByte(BiosDataArea::kCursorEndLine, kUnderlineEnd);
  bios_.WriteByte(BiosDataArea::kCursorStartLine, kUnderlineStart);
  bios_.WriteByte(BiosDataArea::kActivePage, 0);
  bios_.WriteWord(BiosDataArea::kCrtcPort, vga::kCrtcIndex);
  bios_.WriteByte(BiosDataArea::kRowsMinusOne, 24);
  bios_.WriteWord(BiosDataArea::kCharacterHeight, 16);
}

KeyStroke Pc::ReadKey() {
  while (true) {
    front_end_.DeliverKeys(keyboard_, clock_);
    if (keyboard_.TakeBreak()) {
      keyboard_.Clear();
      for (char c : {'^', 'C', '\r', '\n'}) TeletypeWrite(c);
      ExitProcess(255);
    }
    if (auto key = keyboard_.Pop()) return *key;
    front_end_.AwaitKeys(keyboard_, clock_);
  }
}

uint8_t Pc::ReadKeyCode() {
  if (pending_scan_ >= 0) {
    const int scan_code = pending_scan_;
    pending_scan_ = -1;
    return static_cast<uint8_t>(scan_code);
  }
  const KeyStroke key = ReadKey();
  if (key.character != 0) return key.character;
  pending_scan_ = key.scan;
  return 0;
}

bool Pc::KeyWaiting() {
  // Polling again with nothing else done in between: nothing can change before a key arrives,
  // so wait for one here instead of spinning.
  if (clock_.Now() == last_empty_poll_at_) front_end_.AwaitKeys(keyboard_, clock_);
  clock_.Advance(kBiosKeyboardCallNs);
  front_end_.DeliverKeys(keyboard_, clock_);
  // Ctrl-Break leaves a key of its own in the buffer, so a poll sees it too.
  const bool waiting = pending_scan_ >= 0 || keyboard_.HasKey() || keyboard_.BreakPending();
  last_empty_poll_at_ = waiting ? -1 : clock_.Now();
  return waiting;
}

void Pc::MoveCursor(int column, int row) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  bios_.WriteByte(BiosDataArea::kCursorPosition, static_cast<uint8_t>(column - 1));
  bios_.WriteByte(BiosDataArea::kCursorPosition + 1, static_cast<uint8_t>(row - 1));
  const int address = (row - 1) * bios_.ReadWord(BiosDataArea::kColumns) + (column - 1);
  WriteCrtc(vga::kCursorLocationHigh, static_cast<uint8_t>(address >> 8));
  WriteCrtc(vga::kCursorLocationLow, static_cast<uint8_t>(address & 0xFF));
}

CursorPos Pc::CursorPosition() {
  return {bios_.ReadByte(BiosDataArea::kCursorPosition) + 1,
          bios_.ReadByte(BiosDataArea::kCursorPosition + 1) + 1};
}

void Pc::SetCursorShape(int start_line, int end_line) {
  bios_.WriteByte(BiosDataArea::kCursorStartLine, static_cast<uint8_t>(start_line));
  bios_.WriteByte(BiosDataArea::kCursorEndLine, static_cast<uint8_t>(end_line));
  WriteCrtc(vga::kCursorStart, static_cast<uint8_t>(start_line));
  WriteCrtc(vga::kCursorEnd, static_cast<uint8_t>(end_line));
}

void Pc::ShowCursor() {
  SetCursorShape(kUnderlineStart, kUnderlineEnd);
}

void Pc::HideCursor() {
  SetCursorShape(0x20, 0x00);
}

void Pc::Delay(int milliseconds) {
  clock_.Advance(int64_t{milliseconds} * 1'000'000);
}

void ExitProcess(int code, std::string report) {
  throw ProcessExit{code, std::move(report)};
}

}  // namespace omni
