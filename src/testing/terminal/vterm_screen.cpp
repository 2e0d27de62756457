/*
 * Wraps libvterm as a test screen: the bytes fed in are parsed by a VTerm whose callbacks count
 * damaged cells, follow cursor visibility, blink and shape, and collect the replies the emulator
 * would send. In classic mode the bytes are read as code page 437 outside escape sequences and
 * turned into UTF-8 first, bold shows bright, and colours are held at 16. Cell and Cursor read
 * back what is shown. Compare walks every terminal cell against the cell a composed frame wants
 * there, centred, and lists the first few differences as text.
 */
#include "testing/terminal/vterm_screen.h"

#include <vterm.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <utility>

#include "base/cp437.h"
#include "frontends/terminal/classic_colour.h"

namespace omni::testing {
namespace {

// Differences listed before the rest are only counted.
constexpr int kMostDifferencesListed = 6;

// Default colours give nullopt; an indexed colour counts as 16-colour only at depth k16 with an
// index under 16, so index 9 stays k16 9 while index 100 becomes k256 100; any other colour is
// packed as 0xRRGGBB.
std::optional<TerminalColour> ColourAtDepth(const VTermColor& colour, ColourDepth depth) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return {};
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const uint8_t index = colour.indexed.idx;
    return TerminalColour{
        depth == ColourDepth::k16 && index < 16 ? ColourDepth::k16 : ColourDepth::k256, index};
  }
  return TerminalColour{ColourDepth::kTrueColour, uint32_t{colour.rgb.red} << 16 |
                                                      uint32_t{colour.rgb.green} << 8 |
                                                      colour.rgb.blue};
}

std::string Describe(const std::optional<TerminalColour>& colour, bool background) {
  if (!colour) return "default";
  std::string sgr;
  AppendSgrColour(sgr, *colour, background);
  return sgr;
}

std::string Describe(const ShownCell& cell) {
  std::string glyph;
  AppendUtf8(glyph, cell.glyph);
  std::ostringstream text;
  // The code point is printed as at least four upper-case hex digits: 'A' gives 'A' U+0041.
  text << '\'' << glyph << "' U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
       << static_cast<uint32_t>(cell.glyph) << std::dec;
  if (cell.width != 1) text << " width " << cell.width;
  text << " fg " << Describe(cell.foreground, false) << " bg " << Describe(cell.background, true)
       << (cell.blink ? " blinking" : "");
  return text.str();
}

}  // namespace

struct VtermScreen::Callbacks {
  static int Damage(VTermRect rect, void* user) {
    auto& self = *static_cast<VtermScreen*>(user);
    // A damaged rectangle of 2 rows by 80 columns adds 160, and adds it to under_visible_cursor
    // too when the cursor is visible at that moment.
    const int cells = (rect.end_row - rect.start_row) * (rect.end_col - rect.start_col);
    self.cell_writes_.all += cells;
    if (self.cursor_visible_) self.cell_writes_.under_visible_cursor += cells;
    return 1;
  }

  static int TerminalProperty(VTermProp property, VTermValue* value, void* user) {
    auto& self = *static_cast<VtermScreen*>(user);
    switch (property) {
      case VTERM_PROP_CURSORVISIBLE:
        self.cursor_visible_ = value->boolean;
        break;
      case VTERM_PROP_CURSORBLINK:
        self.cursor_blink_ = value->boolean;
        break;
      case VTERM_PROP_CURSORSHAPE:
        self.cursor_shape_ = value->number;
        break;
      // Other properties are ignored but still reported as handled.
      default:
        break;
    }
    return 1;
  }

  static void Answer(const char* bytes, size_t length, void* user) {
    static_cast<VtermScreen*>(user)->answers_.append(bytes, length);
  }

  // Only damage and property changes are watched; the null entries leave the other events
  // unobserved.
  static constexpr VTermScreenCallbacks kScreen = {
      .damage = Damage,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = TerminalProperty,
      .bell = nullptr,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
};

VtermScreen::VtermScreen(TerminalSize size, ColourDepth depth, CursorControl cursor_control,
                         bool classic)
    : vterm_(vterm_new(size.rows, size.columns)),
      size_(size),
      depth_(classic ? ColourDepth::k16 : depth),
      cursor_control_(cursor_control),
      classic_(classic) {
  vterm_set_utf8(vterm_, 1);
  // In classic mode bold turns the eight normal colours bright, as an ANSI-BBS terminal shows
  // them.
  if (classic) vterm_state_set_bold_highbright(vterm_obtain_state(vterm_), 1);
  vterm_output_set_callback(vterm_, Callbacks::Answer, this);
  VTermScreen* screen = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen, &Callbacks::kScreen, this);
  vterm_screen_reset(screen, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vterm_);
}

void VtermScreen::Feed(std::string_view bytes) {
  if (!classic_) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    // Flushing damage at once makes Damage count this feed's cells before Feed returns.
    vterm_screen_flush_damage(vterm_obtain_screen(vterm_));
    return;
  }
  // Code page 437 outside escape sequences, as UTF-8 for the emulator.
  enum State { kText, kEscape, kControlSequence };
  std::string utf8;
  // escape_state_ lives across calls, so a sequence split between two reads is still followed;
  // bytes of 0x80 or more inside a sequence pass through unconverted.
  for (const char byte : bytes) {
    const auto b = static_cast<uint8_t>(byte);
    if (escape_state_ == kText && b >= 0x80) {
      AppendUtf8(utf8, Cp437ToUnicode(b));
      continue;
    }
    utf8 += byte;
    if (b == 0x1B) {
      escape_state_ = kEscape;
    } else if (escape_state_ == kEscape) {
      // ESC followed by anything other than [ is taken as a two-byte sequence, which ends there.
      escape_state_ = b == '[' ? kControlSequence : kText;
    } else if (escape_state_ == kControlSequence && b >= 0x40 && b <= 0x7E) {
      escape_state_ = kText;
    }
  }
  vterm_input_write(vterm_, utf8.data(), utf8.size());
  vterm_screen_flush_damage(vterm_obtain_screen(vterm_));
}

void VtermScreen::Resize(TerminalSize size) {
  size_ = size;
  // size_ is updated as well, because RowText and Compare take the size from it.
  vterm_set_size(vterm_, size.rows, size.columns);
}

ShownCell VtermScreen::Cell(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vterm_), VTermPos{row, column}, &cell);
  // A cell with no character reads as a space, so a cell never written and a written blank compare
  // the same.
  return {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]), cell.width,
          ColourAtDepth(cell.fg, depth_), ColourAtDepth(cell.bg, depth_), cell.attrs.blink != 0};
}

std::u32string VtermScreen::RowText(int row) const {
  std::u32string text;
  // Only the first code point of each cell is kept.
  for (int column = 0; column < size_.columns; ++column) text += Cell(column, row).glyph;
  return text;
}

ShownCursor VtermScreen::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {cursor_visible_, position.col, position.row, cursor_shape_, cursor_blink_};
}

VtermScreen::CellWrites VtermScreen::TakeCellWrites() {
  // Gives back the counts since the last call and sets them to zero.
  return std::exchange(cell_writes_, {});
}

// What a viewer sees of a cell: a blank shows its background alone, and so do a cell whose two
// colours are one and a full block that does not blink (its foreground): all are a blank on
// that colour.
ShownCell Appearance(ShownCell cell) {
  // A non-blinking full block becomes a blank on its foreground, so it equals a space on that
  // colour.
  if (cell.glyph == U'█' && !cell.blink) return {U' ', cell.width, std::nullopt, cell.foreground};
  if (cell.glyph == U' ' || cell.foreground == cell.background) {
    return {U' ', cell.width, std::nullopt, cell.background};
  }
  return cell;
}

// A cell as an ANSI-BBS terminal without iCE colours shows what a classic renderer sends for it:
// its glyph byte, 16 foregrounds, 8 backgrounds, and the blink bit of a bright background.
ShownCell VtermScreen::Wanted(const FrameCell& cell) const {
  // Colours are held at 16; the background shows only as its dark half (mod 8), so bright
  // background 12 shows as 4 and its brightness is carried as blink.
  const auto at_16 = [](Rgb colour) { return ToTerminalColour(colour, ColourDepth::k16).value; };
  const uint32_t foreground = at_16(cell.foreground), background = at_16(cell.background);
  const TerminalColour dark_background{ColourDepth::k16, background % 8};
  // These glyphs and any cell whose two colours meet at 16 all show as a blank on the dark
  // background.
  if (cell.glyph == 0 || cell.glyph == ' ' || cell.glyph == 0xFF || foreground == background) {
    return {U' ', 1, std::nullopt, dark_background, false};
  }
  if (cell.glyph == 0xDB && !cell.blink) {  // a full block shows its foreground alone
    return {U' ', 1, std::nullopt, TerminalColour{ColourDepth::k16, foreground}, false};
  }
  return {Cp437ToUnicode(static_cast<uint8_t>(ClassicGlyphByte(cell.glyph))), 1,
          TerminalColour{ColourDepth::k16, foreground}, dark_background,
          cell.blink || background >= 8};
}

std::string VtermScreen::Compare(const ComposedFrame& frame, bool with_cursor,
                                 int hidden_row) const {
  std::ostringstream listed;
  // A terminal one row short of kScreenRows is still compared; rows is then kScreenRows - 1, and
  // the row hidden_row names is left out.
  if (size_.columns < kScreenColumns || size_.rows < kScreenRows - 1) {
    listed << "the terminal, " << size_.columns << 'x' << size_.rows
           << ", cannot show the screen\n";
    return listed.str();
  }
  int count = 0;
  // Lists the first few differences and counts the rest.
  const auto differ = [&](const auto&... what) {
    // The fold streams every argument in turn, and count keeps rising past the limit so the total
    // can be reported at the end.
    if (count++ < kMostDifferencesListed) (listed << ... << what) << '\n';
  };
  // Neighbouring cells mostly share their colours: each side keeps its last conversion.
  struct LastColour {
    Rgb colour;
    std::optional<TerminalColour> shown;
  };
  const auto at_depth = [this](LastColour& last, Rgb colour) {
    // A colour is converted again only when it changes, so a run of cells on one background
    // converts once.
    if (!last.shown || last.colour != colour) last = {colour, ToTerminalColour(colour, depth_)};
    return last.shown;
  };
  LastColour foreground, background;
  const int rows = std::min(size_.rows, kScreenRows);
  // The frame is centred: a terminal 20 columns wider than kScreenColumns gives left 10, and an
  // odd surplus puts the extra column on the right.
  const int left = (size_.columns - kScreenColumns) / 2;
  const int top = (size_.rows - rows) / 2;
  // The screen row a terminal row shows, and back.
  const auto screen_row_of = [&](int row) {
    const int view_row = row - top;
    // With hidden_row 2 and top 0, terminal row 2 shows screen row 3; a negative hidden_row turns
    // the skip off.
    return hidden_row >= 0 && view_row >= hidden_row ? view_row + 1 : view_row;
  };
  const auto view_row_of = [&](int screen_row) {
    // The inverse of screen_row_of, used to place the wanted cursor.
    return top + (hidden_row >= 0 && screen_row > hidden_row ? screen_row - 1 : screen_row);
  };
  for (int row = 0; row < size_.rows; ++row) {
    for (int column = 0; column < size_.columns; ++column) {
      ShownCell wanted;  // a margin: blank, in the default colours
      const int screen_column = column - left, screen_row = screen_row_of(row);
      // Cells outside the centred frame stay as wanted's defaults, a blank margin in the default
      // colours.
      if (screen_column >= 0 && screen_column < kScreenColumns && row - top >= 0 &&
          row - top < rows) {
        const FrameCell& cell = frame.at(screen_column, screen_row);
        wanted = classic_ ? Wanted(cell)
                          : ShownCell{Cp437ToTerminalGlyph(cell.glyph), 1,
                                      at_depth(foreground, cell.foreground),
                                      at_depth(background, cell.background), cell.blink};
      }
      const ShownCell shown = Cell(column, row);
      // Both sides go through Appearance, so differences a viewer cannot see, such as a space's
      // foreground, are not counted.
      if (Appearance(shown) != Appearance(wanted)) {
        differ("terminal cell ", column, ',', row, " (screen ", screen_column, ',', screen_row,
               ") shows ", Describe(shown), ", wants ", Describe(wanted));
      }
    }
  }

  const ShownCursor cursor = Cursor();
  const bool cursor_shown = frame.cursor_shape != CursorShape::kHidden;
  if (with_cursor && cursor.visible != cursor_shown) {
    differ(cursor_shown ? "the cursor is hidden, wants it shown"
                        : "the cursor shows, wants it hidden");
  }
  if (with_cursor && cursor_shown) {
    // The wanted cursor goes through the same centring and row skipping as the cells.
    const int column = left + frame.cursor_column, row = view_row_of(frame.cursor_row);
    if (cursor.column != column || cursor.row != row) {
      differ("the cursor is at ", cursor.column, ',', cursor.row, ", wants ", column, ',', row);
    }
    // The Linux console's cursor shapes are its own: libvterm does not know them. A classic
    // terminal's cursor keeps its user's shape.
    if (cursor_control_ == CursorControl::kDecscusr && !classic_) {
      // Any shape other than underline expects a block, and either must blink.
      const int shape = frame.cursor_shape == CursorShape::kUnderline
                            ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                            : VTERM_PROP_CURSORSHAPE_BLOCK;
      if (cursor.shape != shape || !cursor.blink) {
        differ("the cursor has shape ", cursor.shape, cursor.blink ? " blinking" : "",
               ", wants blinking shape ", shape);
      }
    }
  }
  // Nine differences, for example, list six and then "and 3 more".
  if (count > kMostDifferencesListed) {
    listed << "and " << count - kMostDifferencesListed << " more\n";
  }
  return listed.str();
}

}  // namespace omni::testing
