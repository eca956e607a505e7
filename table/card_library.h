// The card-drawing library, loaded at run time from the program folder.
#pragma once

#include <QLibrary>
#include <QString>

class QPainter;

namespace quonder {

class CardLibrary {
 public:
  // Resolves cdtInit, cdtDraw and cdtTerm from "cards32" in the folder.
  // False when the file or one of the entry points is missing.
  bool Load(const QString& folder);
  bool loaded() const { return init_ && draw_ && term_; }

  // Each call does nothing when the library is not loaded.
  void Init(int* width, int* height);
  // Mode 0 a face (card 0..51), mode 1 a back design (54..65); colour 0xFFFFFF.
  void Draw(QPainter& painter, int x, int y, int card, int mode);
  void Term();

 private:
  using InitFn = int (*)(int*, int*);
  using DrawFn = int (*)(void*, int, int, int, int, unsigned int);
  using TermFn = int (*)();
  QLibrary library_;
  InitFn init_ = nullptr;
  DrawFn draw_ = nullptr;
  TermFn term_ = nullptr;
};

}  // namespace quonder
