#include <QApplication>

#include "engine/game_state.h"
#include "shell/data_folder.h"
#include "shell/deferred_icon_style.h"
#include "shell/main_window.h"
#include "table/fonts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quonder"));
  QApplication::setStyle(new quonder::DeferredIconStyle);
  quonder::RegisterWineFonts();
  QApplication::setFont(quonder::TahomaFont(8.25));

  quonder::GameState state;
  const QString programDir = QCoreApplication::applicationDirPath();
  quonder::MainWindow window(state, programDir,
                             quonder::ChooseDataFolder(programDir, quonder::UserDataFolder()));
  window.Start();
  window.show();
  return QApplication::exec();
}
