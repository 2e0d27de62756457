#pragma once

#include <string>

#include "platform/vga_picture.h"

namespace omni::testing {

// A connection to an X server that reads a window's picture back, as a screenshot does.
class XWindowReader {
 public:
  explicit XWindowReader(const std::string& display);
  ~XWindowReader();
  XWindowReader(const XWindowReader&) = delete;
  XWindowReader& operator=(const XWindowReader&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The top left 720x400 dots of the window, 0xRRGGBB; black where they cannot be read.
  VgaPicture Read(unsigned long window) const;

 private:
  void* display_;  // the Xlib Display, kept out of the header: Xlib's macros clash with others'
};

}  // namespace omni::testing
