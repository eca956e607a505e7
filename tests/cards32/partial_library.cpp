// Stands in for a damaged cards32: it draws nothing and has no cdtTerm.
#include "table/cards32/cards32.h"

extern "C" {

int cdtInit(int* width, int* height) {
  *width = 71;
  *height = 96;
  return 1;
}

int cdtDraw(void*, int, int, int, int, unsigned int) { return 0; }

}  // extern "C"
