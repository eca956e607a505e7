/* The card-drawing library: 52 faces and 12 back designs, 71 x 96 logical
   pixels, drawn as vectors for the target's device pixel ratio. */
#pragma once

#if defined(_WIN32)
#define CARDS32_API __declspec(dllexport)
#else
#define CARDS32_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reports the card size (71 x 96). Returns nonzero. */
CARDS32_API int cdtInit(int* width, int* height);
/* Draws on dc, which is a QPainter*, with the card's top-left corner at
   (x, y) in the painter's logical coordinates. Mode 0 draws face `card`
   (0..51, rank * 4 + suit), mode 1 the back design `card` (54..65). The
   image is opaque and covers exactly 71 x 96. colour is ignored. Returns
   nonzero when something was drawn. */
CARDS32_API int cdtDraw(void* dc, int x, int y, int card, int mode, unsigned int colour);
/* Drops every cached image. */
CARDS32_API int cdtTerm(void);

#ifdef __cplusplus
}
#endif
