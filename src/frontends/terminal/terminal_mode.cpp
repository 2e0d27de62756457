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

// Read by signal handlers: plain data, set before the handlers can see them.
volatile sig_atomic_t entered = 0;
int input = -1;
int output = -1;
const char* leave_modes = kLeaveModes;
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

}  // namespace

bool Enter(int input_fd, int output_fd, CursorControl cursor_control) {
  if (entered) {
    const termios raw = RawSettings(saved_settings);
    tcsetattr(input, TCSANOW, &raw);
    WriteAll(kReapplyModes, sizeof kReapplyModes - 1);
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
  WriteAll(kEnterModes, sizeof kEnterModes - 1);
  return true;
}

void Leave() {
  if (!entered) return;
  // A signal arriving meanwhile leaves again, in full: every step can be repeated.
  const int saved_errno = errno;
  WriteAll(leave_modes, sizeof kLeaveModes - 1);
  tcsetattr(input, TCSANOW, &saved_settings);
  entered = 0;
  errno = saved_errno;
}

bool Entered() {
  return entered != 0;
}

TerminalSize Size() {
  winsize size{};
  if (output < 0 || ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return {kScreenColumns, kScreenRows};
  }
  return {size.ws_col, size.ws_row};
}

}  // namespace omni::terminal_mode
