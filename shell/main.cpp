#include <QApplication>

#include "engine/game_state.h"
#include "shell/main_window.h"
#include "table/fonts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quonder"));
  quonder::RegisterTahoma();
  QApplication::setFont(quonder::TahomaFont(8.25));

  quonder::GameState state;
  quonder::MainWindow window(state, QCoreApplication::applicationDirPath());
  window.Start();
  window.show();
  return QApplication::exec();
}
