// Prints the pointer the X display shows now, as its width, height and how many of its
// pixels are not transparent: the window test asks it whether the pointer is visible over the
// game. Uses the XFixes extension, which every X server the tests start has.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pointer_probe: no X display\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    std::fprintf(stderr, "pointer_probe: the display says nothing of its pointer\n");
    XCloseDisplay(display);
    return 1;
  }
  long seen = 0;
  for (long i = 0; i < static_cast<long>(image->width) * image->height; ++i) {
    if ((image->pixels[i] >> 24) & 0xff) ++seen;
  }
  // The shape itself, so two pointers can be told apart: a sum over the opaque pixels.
  unsigned long shape = 0;
  for (long i = 0; i < static_cast<long>(image->width) * image->height; ++i) {
    if ((image->pixels[i] >> 24) & 0xff) shape = shape * 31 + static_cast<unsigned long>(i);
  }
  std::printf("%d %d %ld %lu\n", image->width, image->height, seen, shape);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
