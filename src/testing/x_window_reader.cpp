/*
 * Opens an Xlib connection when constructed and closes it when destroyed. Read copies the window's
 * top-left VGA-sized area, pixel by pixel, into a VgaPicture.
 */
#include "testing/x_window_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace omni::testing {

XWindowReader::XWindowReader(const std::string& display)
    : display_(XOpenDisplay(display.c_str())) {}

XWindowReader::~XWindowReader() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

VgaPicture XWindowReader::Read(unsigned long window) const {
  VgaPicture picture;
  XImage* image = XGetImage(static_cast<Display*>(display_), window, 0, 0, VgaPicture::kWidth,
                            VgaPicture::kHeight, AllPlanes, ZPixmap);
  // When the read fails, the picture comes back as default-constructed.
  if (image == nullptr) return picture;
  for (int y = 0; y < VgaPicture::kHeight; ++y) {
    for (int x = 0; x < VgaPicture::kWidth; ++x) {
      // The mask keeps only the low 24 bits of each pixel value, the 0xRRGGBB form the picture
      // holds.
      picture.pixels[y * VgaPicture::kWidth + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return picture;
}

}  // namespace omni::testing
