// Random sequences of composed frames (glyphs, colours, blink, the cursor, blocks of rows moved
// up or down, a terminal resized or handed back after a suspend), drawn as the terminal front-end
// draws them at each colour depth and in the classic profile for an ANSI-BBS terminal: after
// every frame the terminal emulator must show that frame, cell by cell (at 24 rows, without the
// row the renderer hides), and the renderer must never make the terminal answer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontends/terminal/frame_renderer.h"
#include "testing/pc/pc_colours.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

// The fuzzer's bytes, read as choices; zeros once they run out.
class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return size_ == 0; }
  uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  int Below(int limit) { return Byte() % limit; }

 private:
  const uint8_t* data_;
  size_t size_;
};

// Mostly the PC's colours, else any: a fade's colours, which at fewer colours often look the
// same as the colour before.
Rgb ColourOf(Choices& choices) {
  const uint8_t pick = choices.Byte();
  if (pick < 192) return testing::kPcColours[pick % 16];
  return {choices.Byte(), choices.Byte(), choices.Byte()};
}

FrameCell CellOf(Choices& choices) {
  const uint8_t glyph = choices.Byte();
  const Rgb foreground = ColourOf(choices);
  const Rgb background = ColourOf(choices);
  return {glyph, foreground, background, choices.Below(4) == 0};
}

FrameCell& At(ComposedFrame& frame, int column, int row) {
  return frame.cells[row * kScreenColumns + column];
}

// Rows top..24 move up or down by `distance` as a block (a page slide); the rows that come in
// copy rows of the frame, so they may look like rows the terminal shows.
void MoveRows(ComposedFrame& frame, Choices& choices) {
  const int top = choices.Below(kScreenRows - 1);
  const int distance = 1 + choices.Below(kScreenRows - top - 1);
  const bool up = choices.Below(2) == 0;
  const ComposedFrame before = frame;
  for (int row = top; row < kScreenRows; ++row) {
    int source = up ? row + distance : row - distance;
    if (source < top || source >= kScreenRows) source = choices.Below(kScreenRows);
    for (int column = 0; column < kScreenColumns; ++column) {
      At(frame, column, row) = before.at(column, source);
    }
  }
}

// Sizes around 80x25 and larger, 80x24, and sometimes too small, down to a single cell.
TerminalSize SizeOf(Choices& choices) {
  if (choices.Below(8) == 0) return {1 + choices.Below(100), 1 + choices.Below(40)};
  if (choices.Below(4) == 0) return {kScreenColumns + choices.Below(10), kScreenRows - 1};
  return {kScreenColumns + choices.Below(60), kScreenRows + choices.Below(30)};
}

// What a shell and other programs may leave on the terminal while the process is stopped.
constexpr std::string_view kLeftBehind =
    "\x1b[r\x1b[0;31;44;5m\x1b[10;3Hthe shell's text\r\n$ \x1b[?25h\x1b[5 q\x1b[38;2;1;2;3m";

// One colour depth, or the classic profile: the renderer and the terminal it draws on.
struct Drawn {
  Drawn(ColourDepth depth, TerminalSize size, bool classic = false)
      : renderer(depth, CursorControl::kDecscusr, size),
        terminal(size, depth, CursorControl::kDecscusr, classic),
        depth(classic ? -1 : static_cast<int>(depth)) {
    if (classic) renderer.UseClassicProfile(true);
  }
  FrameRenderer renderer;
  testing::VtermScreen terminal;
  int depth;  // -1: the classic profile
};

[[noreturn]] void Fail(int depth, const std::string& what) {
  std::fprintf(stderr, "at depth %d: %s", depth, what.c_str());
  std::abort();
}

void Present(Drawn& drawn, const ComposedFrame& frame) {
  const int depth = drawn.depth;
  drawn.terminal.Feed(drawn.renderer.Render(frame));
  if (!drawn.terminal.answers().empty()) Fail(depth, "the terminal answered\n");
  if (drawn.renderer.TooSmall()) {
    // The message, starting with the program's name, cut to the terminal's width.
    const std::u32string name =
        std::u32string(U"omniapp").substr(0, static_cast<size_t>(drawn.terminal.size().columns));
    if (drawn.terminal.RowText(0).substr(0, name.size()) != name) {
      Fail(depth, "the terminal is too small and does not say so\n");
    }
    return;
  }
  if (const std::string differences = drawn.terminal.Differences(frame, drawn.renderer.HiddenRow());
      !differences.empty()) {
    Fail(depth, differences);
  }
}

}  // namespace
}  // namespace omni

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace omni;
  constexpr ColourDepth kDepths[] = {ColourDepth::kTrueColour, ColourDepth::k256, ColourDepth::k16};
  Choices choices(data, size);
  TerminalSize terminal_size = choices.Below(2) == 0 ? TerminalSize{80, 25} : SizeOf(choices);
  std::vector<std::unique_ptr<Drawn>> drawn;
  for (const ColourDepth depth : kDepths)
    drawn.push_back(std::make_unique<Drawn>(depth, terminal_size));
  drawn.push_back(std::make_unique<Drawn>(ColourDepth::k16, terminal_size, true));

  ComposedFrame frame;
  const FrameCell blank = CellOf(choices);
  frame.cells.fill(blank);
  const auto present = [&] {
    for (const auto& d : drawn) Present(*d, frame);
  };
  present();
  while (!choices.empty()) {
    switch (choices.Below(8)) {
      case 0:  // one cell
      case 1: {
        const int column = choices.Below(kScreenColumns), row = choices.Below(kScreenRows);
        At(frame, column, row) = CellOf(choices);
        break;
      }
      case 2: {  // a run of like cells, as text or a box's side is drawn
        const int start = choices.Below(kScreenColumns * kScreenRows);
        const int length = 1 + choices.Byte();
        const FrameCell cell = CellOf(choices);
        for (int i = start; i < start + length && i < kScreenColumns * kScreenRows; ++i) {
          frame.cells[i] = cell;
        }
        break;
      }
      case 3:
        MoveRows(frame, choices);
        break;
      case 4: {  // one colour changes wherever it shows (a palette or DAC change)
        const Rgb from =
            At(frame, choices.Below(kScreenColumns), choices.Below(kScreenRows)).background;
        const Rgb to = ColourOf(choices);
        for (FrameCell& cell : frame.cells) {
          if (cell.foreground == from) cell.foreground = to;
          if (cell.background == from) cell.background = to;
        }
        break;
      }
      case 5:
        frame.cursor_shape = static_cast<CursorShape>(choices.Below(4));
        frame.cursor_column = choices.Below(kScreenColumns);
        frame.cursor_row = choices.Below(kScreenRows);
        break;
      case 6: {
        // The window is resized, or the process stopped and continued. A frame may be drawn in
        // the old size before the front-end learns of the change; then it draws everything.
        const bool resized = choices.Below(2) == 0;
        if (resized) terminal_size = SizeOf(choices);
        const bool stale_frame = choices.Below(2) == 0;
        for (auto& d : drawn) {
          if (resized) d->terminal.Resize(terminal_size);
          if (!resized) d->terminal.Feed(kLeftBehind);
          if (stale_frame) d->terminal.Feed(d->renderer.Render(frame));
          d->renderer.Redraw(terminal_size);
        }
        break;
      }
      default:
        present();
        break;
    }
  }
  present();
  return 0;
}
