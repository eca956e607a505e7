// Shared pieces of the widget tests: a program folder of their own, a main
// window started in it, and a hand that answers modal boxes.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "engine/game_state.h"
#include "shell/main_window.h"

namespace quonder::testing {

// A temporary program folder holding a copy of the built card library (or
// not) and, when asked, a settings file.
class ProgramFolder {
 public:
  explicit ProgramFolder(bool withCards = true, bool withCues = false);
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) const;
  QByteArray Read(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

// Watches for modal windows and deals with each as it opens: message boxes
// are recorded and answered with the next answer queued (default: the
// first button), other dialogs go to `onDialog`.
class ModalHand : public QObject {
 public:
  ModalHand();
  QStringList texts;   // message box texts, in order
  QStringList titles;  // their titles
  QList<QMessageBox::Icon> icons;
  QList<QMessageBox::StandardButton> answers;  // consumed in order
  std::function<bool(QWidget*)> onDialog;      // true when it dealt with it

 private:
  void Poll();
  QTimer timer_;
  QPointer<QWidget> last_;
};

// A main window over its own state, started in a program folder.
struct StartedWindow {
  explicit StartedWindow(const ProgramFolder& folder, bool start = true);
  GameState state;
  std::unique_ptr<MainWindow> window;
};

}  // namespace quonder::testing
