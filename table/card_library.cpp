#include "table/card_library.h"

#include <QDir>
#include <QPainter>

namespace quonder {

bool CardLibrary::Load(const QString& folder) {
  init_ = nullptr;
  draw_ = nullptr;
  term_ = nullptr;
  if (library_.isLoaded()) library_.unload();
  // No prefix or suffix here: QLibrary tries libcards32.so, cards32.dll and
  // the rest of the platform's spellings itself.
  library_.setFileName(QDir(folder).filePath(QStringLiteral("cards32")));
  if (!library_.load()) return false;
  auto init = reinterpret_cast<InitFn>(library_.resolve("cdtInit"));
  auto draw = reinterpret_cast<DrawFn>(library_.resolve("cdtDraw"));
  auto term = reinterpret_cast<TermFn>(library_.resolve("cdtTerm"));
  if (!init || !draw || !term) {
    // A stray file of that name is not our library: all three or nothing.
    library_.unload();
    return false;
  }
  init_ = init;
  draw_ = draw;
  term_ = term;
  return true;
}

void CardLibrary::Init(int* width, int* height) {
  if (loaded()) init_(width, height);
}

void CardLibrary::Draw(QPainter& painter, int x, int y, int card, int mode) {
  if (loaded()) draw_(&painter, x, y, card, mode, 0xFFFFFFu);
}

void CardLibrary::Term() {
  if (loaded()) term_();
}

}  // namespace quonder
