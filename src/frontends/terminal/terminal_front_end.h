#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/keys/key_decoder.h"
#include "frontends/terminal/frame_renderer.h"
#include "frontends/terminal/output_window.h"
#include "frontends/terminal/terminal_options.h"
#include "platform/front_end.h"

namespace omni {

// The front-end of a real terminal: every frame the display shows is drawn on it (what changed,
// in one write), and the keys typed on it go into the PC's keyboard buffer. Keys beyond the
// buffer's room wait here, so a long paste is typed whole. Between frames it handles the
// terminal's signals: a resize redraws everything, Ctrl+Z (or SIGTSTP) gives the terminal back
// and stops the process, and on continuing it takes the terminal again and redraws. When the
// terminal hangs up, the process ends.
//
// A terminal drawn on in fewer colours is asked for its colour depth (kColourDepthQuery) and drawn
// on in 24-bit colour once it reports it has them.
//
// A terminal that answers queries is asked, after each frame written, for its device attributes:
// the answer says it has processed the frame. CTerm (SyncTERM) answers as itself: unless the
// modern profile was asked for, the terminal is drawn on in the classic profile from then on, with
// iCE colours, and its keys read as an ANSI-BBS terminal's.
//
// The session's limits (SessionLimits) are kept on the PC's clock: a warning shows on the
// screen's bottom row, and at the end the process ends as on a hang-up. While too much is
// unanswered (OutputWindow), frames are not composed; the next one drawn is the difference between
// what the terminal was last sent and the picture then, so a slow link shows the latest picture,
// not a backlog. A terminal that never answers gets every frame, as the display shows it.
class TerminalFrontEnd : public CellFrontEnd {
 public:
  // Asks a terminal not known to have 24-bit colour whether it has: a 24-bit foreground is set
  // and the terminal asked for its graphic rendition (DECRQSS), which it reports with the colour
  // where it keeps it. Over SSH, which does not pass COLORTERM on, only the terminal can tell.
  static constexpr std::string_view kColourDepthQuery = "\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";

  TerminalFrontEnd(int input_fd, int output_fd, ColourDepth depth, CursorControl cursor_control,
                   KeyDecoder::EscapeTab escape_tab, OutputProfile profile = OutputProfile::kModern,
                   const TerminalOptions& options = {});
  // Waits a little for the answers the terminal still owes, so they are not typed at the shell.
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Frames that come in a burst (the clock catching up after the process was held up or
  // stopped) are not worth drawing: only one every half frame period of real time is.
  bool WantsFrames() const override;
  void Present(const ComposedFrame& frame) override;
  void DeliverKeys(Keyboard& keyboard, Clock& clock) override;
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override;

 private:
  // Keys typed beyond this many waiting are dropped (a runaway paste).
  static constexpr size_t kMostKeysWaiting = 65'536;

  // Waits for a key, a signal, the end of the escape or paste wait, and, unless the display is
  // still, the display's next event; then delivers what has come.
  void Await(Keyboard& keyboard, Clock& clock, bool display_still);
  // Reads and decodes what the terminal has sent: keys, Ctrl-Break and Ctrl+Z wait here,
  // answers go to the window.
  void ReadInput();
  // Reads until the terminal has answered every query, for a second at most.
  void AwaitAnswers();
  void HandleSignals();
  void Suspend();
  // The terminal has answered as CTerm.
  void UseCtermProfile();
  // Ends the session when a limit says so; shows a limit's warning, or takes it away.
  void KeepLimits(Clock& clock);
  // Renders the frame, with the warning over its bottom row, and writes it.
  void Draw(const ComposedFrame& frame);
  // The terminal's size, or what it shows, is new: the next frame is drawn whole.
  void Redraw();
  void Write(std::string_view bytes);

  int input_fd_, output_fd_;
  CursorControl cursor_control_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  std::deque<KeyStroke> keys_waiting_;
  bool break_waiting_ = false;
  bool suspend_waiting_ = false;
  bool redraw_due_ = false;
  bool catching_up_ = false;
  OutputWindow window_;
  ProfileChoice profile_choice_;
  bool cterm_ = false;
  SessionLimits limits_;
  bool key_typed_ = false;  // since the limits were last kept
  std::optional<std::string> warning_;
  std::optional<ComposedFrame> last_frame_;
  // A terminal whose device does not tell its size is asked (the cursor moved to the far corner
  // and its position asked for); its answer is its size.
  bool asking_size_ = false;
  std::optional<TerminalSize> answered_size_;
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace omni
