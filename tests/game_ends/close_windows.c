/* Asks several X windows to close at once, the way a desktop's "close all"
 * or its logout does: a WM_DELETE_WINDOW message to each, all sent before
 * one XFlush, so that the copies of the game receive them in the same
 * moment. Usage: close_windows WINDOW-ID... (DISPLAY names the server). */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: close_windows WINDOW-ID...\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "close_windows: cannot open the display\n");
    return 1;
  }
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window)strtoul(argv[i], NULL, 0);
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, event.xclient.window, False, NoEventMask, &event)) ++failures;
  }
  /* XSendEvent only queues: the one flush hands every message over. */
  XFlush(display);
  XCloseDisplay(display);
  return failures == 0 ? 0 : 1;
}
