#include "frontends/terminal/terminal_mode.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/composed_frame.h"

namespace omni::terminal_mode {
namespace {

// The alternate screen, bracketed paste, and Alt as an ESC prefix, xterm's setting of the last
// saved first (XTSAVE) to be given back (XTRESTORE). Terminals ignore the private modes they
// lack.
constexpr char kEnterModes[] = "\x1b[?1049h\x1b[?2004h\x1b[?1036s\x1b[?1036h";
constexpr char kReapplyModes[] = "\x1b[?1049h\x1b[?2004h\x1b[?1036h";
// CAN ends any sequence cut short by a signal; then the synchronized update is ended, colours,
// cursor shape (the user's default, told the way the terminal understands) and cursor visibility
// reset, and the modes above given back.
constexpr char kLeaveModes[] =
    "\x18\x1b[?2026l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?2004l\x1b[?1036r\x1b[?1049l";
constexpr char kLeaveModesLinuxConsole[] =
    "\x18\x1b[?2026l\x1b[0m\x1b[?0c\x1b[?25h\x1b[?2004l\x1b[?1036r\x1b[?1049l";
static_assert(sizeof kLeaveModes == sizeof kLeaveModesLinuxConsole);
// An ANSI-BBS terminal has none of the modes above, and a door leaves it to the BBS as it found
// it: colours reset, cursor shown, autowrap and plain blink back, the screen cleared.
constexpr char kLeaveModesClassic[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?33l\x1b[2J\x1b[H";
// What the modern modes need undoing on a terminal found to be an ANSI-BBS one: bracketed paste,
// which CTerm has (the others it ignores).
constexpr char kUndoModesForClassic[] = "\x1b[?2004l";

// Read by signal handlers: plain data, set before the handlers can see them.
volatile sig_atomic_t entered = 0;
int input = -1;
int output = -1;
const char* leave_modes = kLeaveModes;
size_t leave_modes_length = sizeof kLeaveModes - 1;
bool classic = false;
termios saved_settings;

void WriteAll(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(output, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

termios RawSettings(termios settings) {
  settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~(CSIZE | PARENB);
  settings.c_cflag |= CS8;
  // Reads return at once with what has arrived: the front-end waits with poll.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  return settings;
}

void UseClassic() {
  classic = true;
  leave_modes = kLeaveModesClassic;
  leave_modes_length = sizeof kLeaveModesClassic - 1;
}

}  // namespace

bool Enter(int input_fd, int output_fd, CursorControl cursor_control, OutputProfile profile) {
  if (entered) {
    const termios raw = RawSettings(saved_settings);
    tcsetattr(input, TCSANOW, &raw);
    if (!classic) WriteAll(kReapplyModes, sizeof kReapplyModes - 1);
    return true;
  }
  termios settings;
  if (tcgetattr(input_fd, &settings) != 0) return false;
  input = input_fd;
  output = output_fd;
  leave_modes =
      cursor_control == CursorControl::kLinuxConsole ? kLeaveModesLinuxConsole : kLeaveModes;
  saved_settings = settings;
  const termios raw = RawSettings(settings);
  if (tcsetattr(input, TCSAFLUSH, &raw) != 0) return false;
  entered = 1;
  if (profile == OutputProfile::kClassic) {
    UseClassic();
  } else {
    WriteAll(kEnterModes, sizeof kEnterModes - 1);
  }
  return true;
}

void SwitchToClassic() {
  if (classic) return;
  WriteAll(kUndoModesForClassic, sizeof kUndoModesForClassic - 1);
  UseClassic();
}

void Leave() {
  if (!entered) return;
  // A signal arriving meanwhile leaves again, in full: every step can be repeated.
  const int saved_errno = errno;
  WriteAll(leave_modes, leave_modes_length);
  tcsetattr(input, TCSANOW, &saved_settings);
  entered = 0;
  errno = saved_errno;
}

bool Entered() {
  return entered != 0;
}

std::optional<TerminalSize> ReportedSize() {
  winsize size{};
  if (output < 0 || ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

TerminalSize Size() {
  return ReportedSize().value_or(TerminalSize{kScreenColumns, kScreenRows});
}

}  // namespace omni::terminal_mode
