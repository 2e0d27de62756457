#include "platform/pc.h"

#include <algorithm>
#include <cassert>

#include "platform/process_exit.h"
#include "platform/vga_ports.h"

namespace omni {
namespace {

Pc* installed_pc = nullptr;

// A BIOS keyboard call takes a few microseconds of the PC's time.
constexpr int64_t kBiosKeyboardCallNs = 5'000;

// The normal underline cursor: the two scan lines just above the bottom of the cell.
constexpr int kUnderlineStart = 13;
constexpr int kUnderlineEnd = 14;

void WriteCrtc(uint8_t index, uint8_t value) {
  PortOut(vga::kCrtcIndex, index);
  PortOut(vga::kCrtcData, value);
}

// The BIOS teletype output: the character at the cursor (keeping the cell's colour), carriage
// return and line feed, scrolling the screen up a row at the bottom.
void TeletypeWrite(char c) {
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

}  // namespace

Pc::Pc(Clock::Mode clock_mode, FrontEnd& front_end)
    : clock_(clock_mode, &front_end), display_(clock_), front_end_(front_end) {
  assert(installed_pc == nullptr);
  installed_pc = this;
  clock_.Drive(&display_);
  display_.OnFrame([this](const FrameRecord& record) { OnFrame(record); });
}

Pc::~Pc() {
  installed_pc = nullptr;
}

void Pc::OnFrame(const FrameRecord& record) {
  if (record_frames_) frame_records_.push_back(record);
  // What has come from the terminal first: it may tell whether it wants the frame.
  front_end_.DeliverKeys(keyboard_, clock_);
  front_end_.FrameStarted(display_);
}

Pc& ThePc() {
  assert(installed_pc != nullptr);
  return *installed_pc;
}

uint8_t PortIn(uint16_t port) {
  return ThePc().display().ReadPort(port);
}
void PortOut(uint16_t port, uint8_t value) {
  ThePc().display().WritePort(port, value);
}
std::span<uint8_t> TextVideoMemory() {
  return ThePc().display().memory();
}

void SetTextMode3() {
  Pc& pc = ThePc();
  pc.display().ResetToMode3();
  BiosDataArea& bios = pc.bios();
  bios.WriteByte(BiosDataArea::kVideoMode, 3);
  bios.WriteWord(BiosDataArea::kColumns, 80);
  bios.WriteWord(BiosDataArea::kPageSize, 4096);
  bios.WriteWord(BiosDataArea::kPageStart, 0);
  for (int page = 0; page < 8; ++page) bios.WriteWord(BiosDataArea::kCursorPosition + 2 * page, 0);
  bios.WriteByte(BiosDataArea::kCursorEndLine, kUnderlineEnd);
  bios.WriteByte(BiosDataArea::kCursorStartLine, kUnderlineStart);
  bios.WriteByte(BiosDataArea::kActivePage, 0);
  bios.WriteWord(BiosDataArea::kCrtcPort, vga::kCrtcIndex);
  bios.WriteByte(BiosDataArea::kRowsMinusOne, 24);
  bios.WriteWord(BiosDataArea::kCharacterHeight, 16);
}

uint8_t ReadKeyCode() {
  Pc& pc = ThePc();
  if (pc.pending_scan_ >= 0) {
    const int scan_code = pc.pending_scan_;
    pc.pending_scan_ = -1;
    return static_cast<uint8_t>(scan_code);
  }
  while (true) {
    pc.front_end().DeliverKeys(pc.keyboard(), pc.clock());
    if (pc.keyboard().TakeBreak()) {
      pc.keyboard().Clear();
      for (char c : {'^', 'C', '\r', '\n'}) TeletypeWrite(c);
      ExitProcess(255);
    }
    if (auto key = pc.keyboard().Pop()) {
      pc.last_key_pasted_ = key->pasted;
      if (key->character != 0) return key->character;
      pc.pending_scan_ = key->scan;
      return 0;
    }
    pc.front_end().AwaitKeys(pc.keyboard(), pc.clock());
  }
}

bool KeyWaiting() {
  Pc& pc = ThePc();
  // Polling again with nothing else done in between: nothing can change before a key arrives,
  // so wait for one here instead of spinning.
  if (pc.clock().Now() == pc.last_empty_poll_at_) {
    pc.front_end().AwaitKeys(pc.keyboard(), pc.clock());
  }
  pc.clock().Advance(kBiosKeyboardCallNs);
  pc.front_end().DeliverKeys(pc.keyboard(), pc.clock());
  // Ctrl-Break leaves a key of its own in the buffer, so a poll sees it too.
  const Keyboard& keyboard = pc.keyboard();
  const bool waiting = pc.pending_scan_ >= 0 || keyboard.HasKey() || keyboard.BreakPending();
  pc.last_empty_poll_at_ = waiting ? -1 : pc.clock().Now();
  return waiting;
}

bool LastKeyPasted() {
  return ThePc().last_key_pasted_;
}

void MoveCursor(int column, int row) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  BiosDataArea& bios = ThePc().bios();
  bios.WriteByte(BiosDataArea::kCursorPosition, static_cast<uint8_t>(column - 1));
  bios.WriteByte(BiosDataArea::kCursorPosition + 1, static_cast<uint8_t>(row - 1));
  const int address = (row - 1) * bios.ReadWord(BiosDataArea::kColumns) + (column - 1);
  WriteCrtc(vga::kCursorLocationHigh, static_cast<uint8_t>(address >> 8));
  WriteCrtc(vga::kCursorLocationLow, static_cast<uint8_t>(address & 0xFF));
}

CursorPos CursorPosition() {
  const BiosDataArea& bios = ThePc().bios();
  return {bios.ReadByte(BiosDataArea::kCursorPosition) + 1,
          bios.ReadByte(BiosDataArea::kCursorPosition + 1) + 1};
}

void SetCursorShape(int start_line, int end_line) {
  BiosDataArea& bios = ThePc().bios();
  bios.WriteByte(BiosDataArea::kCursorStartLine, static_cast<uint8_t>(start_line));
  bios.WriteByte(BiosDataArea::kCursorEndLine, static_cast<uint8_t>(end_line));
  WriteCrtc(vga::kCursorStart, static_cast<uint8_t>(start_line));
  WriteCrtc(vga::kCursorEnd, static_cast<uint8_t>(end_line));
}

void ShowCursor() {
  SetCursorShape(kUnderlineStart, kUnderlineEnd);
}

void HideCursor() {
  SetCursorShape(0x20, 0x00);
}

void Delay(int milliseconds) {
  ThePc().clock().Advance(int64_t{milliseconds} * 1'000'000);
}

void ExitProcess(int code, std::string report) {
  throw ProcessExit{code, std::move(report)};
}

}  // namespace omni
