/* Starts a program and waits for its first top-level window whose title
 * begins with a given text to be mapped. Prints two figures: milliseconds
 * from the start to the map, and the processor time the program had used by
 * then (all its threads), in milliseconds. Then ends the program.
 *
 *   map_watch TITLE PROGRAM [ARGUMENTS...]
 *
 * Watching the X server's own map notices, instead of polling for the
 * window, costs the machine nothing while the program starts. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Processor time of every thread of a process, from the scheduler's own
 * nanosecond count. */
static double cpu_ms(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* dir = opendir(path);
  if (!dir) return -1;
  double total = 0;
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    char stat[128];
    snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
    FILE* f = fopen(stat, "r");
    if (!f) continue;
    unsigned long long ns = 0;
    if (fscanf(f, "%llu", &ns) == 1) total += ns / 1e6;
    fclose(f);
  }
  closedir(dir);
  return total;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s TITLE PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int found = 0;
  while (!found) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify) continue;
    char* name = NULL;
    if (XFetchName(display, event.xmap.window, &name) && name) {
      found = strncmp(name, title, strlen(title)) == 0;
      XFree(name);
    }
  }
  const double mapped = now_ms();
  const double cpu = cpu_ms(pid);
  printf("%.1f %.1f\n", mapped - start, cpu);
  fflush(stdout);
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  XCloseDisplay(display);
  return 0;
}
