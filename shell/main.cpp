#include <QApplication>
#include <QSessionManager>

#include <cstdio>

#include <unistd.h>

#include "engine/game_state.h"
#include "shell/data_folder.h"
#include "shell/deferred_icon_style.h"
#include "shell/main_window.h"
#include "shell/process_ends.h"
#include "table/fonts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quonder"));
  QApplication::setStyle(new quonder::DeferredIconStyle);
  quonder::RegisterWineFonts();
  QApplication::setFont(quonder::TahomaFont(8.25));
  // From here on SIGTERM, SIGHUP and SIGINT no longer end the program at
  // once: they wait until the window is up, then close it as its close box
  // would, so the match is kept and the settings written.
  quonder::ProcessEnds ends;

  quonder::GameState state;
  const QString programDir = QCoreApplication::applicationDirPath();
  quonder::MainWindow window(state, programDir,
                             quonder::ChooseDataFolder(programDir, quonder::UserDataFolder()));
  QObject::connect(&ends, &quonder::ProcessEnds::endAsked, &window, &quonder::MainWindow::EndAsClosed);
  // An end from outside is over within a second, whatever holds it.
  QObject::connect(&window, &quonder::MainWindow::endBegun, &window,
                   [] { quonder::EndProcessWithin(900); });
#ifndef QT_NO_SESSIONMANAGER
  // The desktop's session is ending or being saved: the match is kept, and
  // the session goes its way, neither cancelled nor asked about.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager&) { window.KeepForSession(); });
#endif
  window.Start();
  window.show();
  // Only now: a message box of the start-up, over no window yet, is not
  // what a close would close.
  ends.Listen();
  const int status = QApplication::exec();
  // A write still under way at the exit is held by a disk that does not
  // answer: closing the game's files there would hold the exit with it, so
  // the process ends as it stands (what it writes is whole or not at all).
  if (!window.match().WaitForKeptFile(0)) {
    std::fflush(nullptr);
    ::_exit(status);
  }
  return status;
}
