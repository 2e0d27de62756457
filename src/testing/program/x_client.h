#pragma once

#include <string>

#include "platform/vga_picture.h"

namespace omni::testing {

// A client of an X server that reads windows back, as a screenshot does, and asks them to close,
// as a window manager does when the close button is pressed. Requests on windows that have gone
// fail quietly.
class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The top left 720x400 dots of the window, 0xRRGGBB; black where they cannot be read.
  VgaPicture Read(unsigned long window) const;
  // The window's title.
  std::string Title(unsigned long window) const;
  // Sends the window the window manager's request to close (WM_DELETE_WINDOW).
  void AskToClose(unsigned long window) const;

 private:
  void* display_;  // the Xlib Display, kept out of the header: Xlib's macros clash with others'
};

}  // namespace omni::testing
