/* Waits for a window with exactly this title to be mapped and prints the
 * wall-clock millisecond of its map notice; exits 1 after the timeout.
 * It prints "watching" once it listens, so a key can be sent after that.
 * Watching the X server's own notices, not polling, costs the busy machine
 * nothing and times the map to the millisecond.
 *
 *   map_time TITLE TIMEOUT_MS */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>

static long long now_ms(void) {
  struct timeval tv;
  gettimeofday(&tv, NULL);
  return tv.tv_sec * 1000LL + tv.tv_usec / 1000;
}

static int titled(Display* display, Window window, const char* title) {
  char* name = NULL;
  int same = XFetchName(display, window, &name) && name && strcmp(name, title) == 0;
  if (name) XFree(name);
  return same;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: map_time TITLE TIMEOUT_MS\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  const long long until = now_ms() + atoll(argv[2]);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  printf("watching\n");
  fflush(stdout);
  while (now_ms() < until) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && titled(display, event.xmap.window, argv[1])) {
        printf("%lld\n", now_ms());
        return 0;
      }
    }
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 20);
  }
  return 1;
}
