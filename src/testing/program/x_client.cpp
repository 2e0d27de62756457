/*
 * Wraps an Xlib connection that is held as a void pointer. It grabs a window's top-left 720x400
 * region pixel by pixel, reads the window's _NET_WM_NAME title, and sends it a WM_DELETE_WINDOW
 * client message. An error handler that ignores errors is installed when the client is made, so
 * requests on windows that have gone do not end the process.
 */
#include "testing/program/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace omni::testing {
namespace {

// Recovers the Xlib type from the opaque pointer that the header stores.
Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

// A request on a window that has gone (the program ended) is no reason to end the test: Xlib's
// own handler would exit the process. The reading then gives black.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // Xlib error handlers apply to the whole process, so this covers every connection, not just this
  // one.
  XSetErrorHandler(IgnoreError);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(AsDisplay(display_));
}

VgaPicture XClient::Read(unsigned long window) const {
  VgaPicture picture;
  // Gives null when the window can no longer be read, and the picture then stays as it was made.
  XImage* image = XGetImage(AsDisplay(display_), window, 0, 0, VgaPicture::kWidth,
                            VgaPicture::kHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  for (int y = 0; y < VgaPicture::kHeight; ++y) {
    for (int x = 0; x < VgaPicture::kWidth; ++x) {
      // Keeps the low 24 bits, so a pixel from a 24-bit visual comes out as 0xRRGGBB and any bits
      // above are dropped.
      picture.pixels[y * VgaPicture::kWidth + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return picture;
}

std::string XClient::Title(unsigned long window) const {
  Display* display = AsDisplay(display_);
  XTextProperty property{};
  std::string title;
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  // A zero return or a null value leaves the title empty. The property's bytes are copied as they
  // are, with nitems as their length.
  if (XGetTextProperty(display, window, &property, net_wm_name) && property.value != nullptr) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return title;
}

void XClient::AskToClose(unsigned long window) const {
  Display* display = AsDisplay(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // By convention the protocol atom goes in the first data word and a timestamp in the second.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace omni::testing
