/*
 * Runs the widget tests against real main windows, by default without a display. A test fills a
 * temporary program folder, opens a window over its own state there and reaches the controls by
 * object name. When a modal box blocks the test, a timer that keeps firing in the box's own event
 * loop answers it on the same thread. The platform, settings folders and fonts are shared by the
 * whole process, so main sets them before the first test runs.
 */
#include "widget_test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include "table/cue_table.h"
#include "table/fonts.h"
#include "tests/support/painting_warnings.h"

namespace quonder::testing {

ProgramFolder::ProgramFolder(bool withCards, bool withCues) {
  const QDir built(QStringLiteral(QUONDER_PROGRAM_DIR));
  QStringList wanted;
  if (withCards) wanted << QStringLiteral("libcards32.so") << QStringLiteral("cards32.dll");
  if (withCues) {
    for (const CueRow& row : kCueTable) wanted << QString::fromLatin1(row.file);
  }
  for (const QString& name : wanted) {
    // Names the build did not produce are passed over, so listing both library names works
    // whichever one exists. QFile::copy does not overwrite, so a cue file named in two rows is
    // copied once.
    if (built.exists(name)) QFile::copy(built.filePath(name), dir_.filePath(name));
  }
}

void ProgramFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile f(dir_.filePath(name));
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray ProgramFolder::Read(const QString& name) const {
  QFile f(dir_.filePath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ModalHand::ModalHand() {
  connect(&timer_, &QTimer::timeout, this, &ModalHand::Poll);
  timer_.start(5);
}

void ModalHand::Poll() {
  QWidget* w = QApplication::activeModalWidget();
  // A handled box can stay active for several ticks and must not be answered twice. last_ is a
  // QPointer and turns null when the box is destroyed, so a later box at the same address still
  // counts as new.
  if (!w || w == last_) return;
  if (auto* box = qobject_cast<QMessageBox*>(w)) {
    // Set before the click, because the click may run an event loop in which Poll is called again.
    last_ = w;
    texts << box->text();
    titles << box->windowTitle();
    icons << box->icon();
    QAbstractButton* button = nullptr;
    // The queued answer is used up even when the box has no such button; the first button is then
    // clicked instead.
    if (!answers.isEmpty()) button = box->button(answers.takeFirst());
    if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
    if (button) button->click();
    return;
  }
  // A false result leaves last_ alone, so the same dialog is offered again at the next tick.
  if (onDialog && onDialog(w)) last_ = w;
}

namespace {

template <typename T>
T* Find(const QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  // The failure is not fatal: the search goes on, one run names all the missing controls, and the
  // caller gets null. A control of another type under this name counts as missing.
  if (!found) ADD_FAILURE() << "no control named " << name;
  return found;
}

}  // namespace

// The pointers are those of this moment; a file dialog made later shows up only in a new lookup.
WindowControls::WindowControls(const QWidget& window)
    : surface(Find<PlayingSurface>(window, "surface")),
      decorativeStrip(Find<QLabel>(window, "decorativeStrip")),
      computerCaption(Find<QLabel>(window, "computerCaption")),
      playerName(Find<QLabel>(window, "playerName")),
      computerRoundPoints(Find<QLabel>(window, "computerRoundPoints")),
      playerRoundPoints(Find<QLabel>(window, "playerRoundPoints")),
      computerKvips(Find<QLabel>(window, "computerKvips")),
      playerKvips(Find<QLabel>(window, "playerKvips")),
      computerTotalCaption(Find<QLabel>(window, "computerTotalCaption")),
      computerTotal(Find<QLabel>(window, "computerTotal")),
      playerTotalCaption(Find<QLabel>(window, "playerTotalCaption")),
      playerTotal(Find<QLabel>(window, "playerTotal")),
      roundCaption(Find<QLabel>(window, "roundCaption")),
      languageCaption(Find<QLabel>(window, "languageCaption")),
      languageSelector(Find<QComboBox>(window, "languageSelector")),
      gameMenu(Find<QMenu>(window, "gameMenu")),
      statsMenu(Find<QMenu>(window, "statsMenu")),
      settingsMenu(Find<QMenu>(window, "settingsMenu")),
      opponentMenu(Find<QMenu>(window, "opponentMenu")),
      helpMenu(Find<QMenu>(window, "helpMenu")),
      newGameAction(Find<QAction>(window, "newGameAction")),
      loadAction(Find<QAction>(window, "loadAction")),
      saveAction(Find<QAction>(window, "saveAction")),
      exitAction(Find<QAction>(window, "exitAction")),
      hintAction(Find<QAction>(window, "hintAction")),
      statisticsAction(Find<QAction>(window, "statisticsAction")),
      highScoresAction(Find<QAction>(window, "highScoresAction")),
      debugConsoleAction(Find<QAction>(window, "debugConsoleAction")),
      recordAction(Find<QAction>(window, "recordAction")),
      playerNameAction(Find<QAction>(window, "playerNameAction")),
      soundAction(Find<QAction>(window, "soundAction")),
      languageAction(Find<QAction>(window, "languageAction")),
      animationSpeedAction(Find<QAction>(window, "animationSpeedAction")),
      cardBackAction(Find<QAction>(window, "cardBackAction")),
      standardOpponentAction(Find<QAction>(window, "standardOpponentAction")),
      strongOpponentAction(Find<QAction>(window, "strongOpponentAction")),
      helpContentsAction(Find<QAction>(window, "helpContentsAction")),
      aboutAction(Find<QAction>(window, "aboutAction")),
      gameFileDialog(window.findChild<QFileDialog*>(QStringLiteral("gameFileDialog"))) {}

StartedWindow::StartedWindow(const ProgramFolder& folder, bool start)
    : window(std::make_unique<MainWindow>(state, folder.path())) {
  // Start runs inside the constructor, so a test that expects a box at the start needs its
  // ModalHand first. Passing false lets it change the state beforehand.
  if (start) window->Start();
}

}  // namespace quonder::testing

int main(int argc, char** argv) {
  // QApplication picks its platform when constructed, so this must come first; a value already set
  // wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quonder::painting::FailOnPaintingWarnings();
  // The platform's settings of these windows stay in a folder of their own,
  // empty at the start: the player's own choices neither leak in nor change.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  // Registered before TahomaFont is asked for, and both before any window is built.
  quonder::RegisterWineFonts();
  QApplication::setFont(quonder::TahomaFont(8.25));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
