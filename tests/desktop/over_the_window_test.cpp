// Every dialog and notice opens over the main window as its transient
// child: on Wayland a client cannot place its windows, and this is how the
// compositor learns to put them over the game (and X11 window managers
// too).
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "table/notices.h"
#include "table/playing_surface.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Checks and closes every window that shows besides the main one.
class WindowWatch : public QObject {
 public:
  explicit WindowWatch(QWidget* main) : main_(main) {
    connect(&timer_, &QTimer::timeout, this, &WindowWatch::Poll);
    timer_.start(5);
  }
  QStringList seen;    // class names, in order
  QStringList astray;  // those not a transient child of the main window

 private:
  void Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Marked, not remembered by address: the next box may reuse one.
      if (w == main_ || !w->isVisible() || w->property(kSeen).toBool()) continue;
      w->setProperty(kSeen, true);
      const QString name = QString::fromLatin1(w->metaObject()->className());
      seen << name;
      const QWindow* handle = w->windowHandle();
      if (!handle || handle->transientParent() != main_->windowHandle()) astray << name;
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes ? yes : box->buttons().first())->click();
      } else if (auto* input = qobject_cast<QInputDialog*>(w)) {
        input->reject();
      } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->done(QDialog::Accepted);
      } else {
        w->close();
      }
    }
  }
  static constexpr char kSeen[] = "seenByTheWatch";
  QWidget* main_;
  QTimer timer_;
};

TEST(OverTheWindow, EveryDialogAndNoticeIsATransientChildOfTheMainWindow) {
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& window = *w.window;
  w.state.animDelay = 0;  // the quickest flights
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  WindowWatch watch(&window);

  const std::pair<QAction*, const char*> commands[] = {
      {Controls(window).newGameAction, "quonder::TargetDialog"},
      {Controls(window).soundAction, "QMessageBox"},
      {Controls(window).soundAction, "QMessageBox"},
      {Controls(window).aboutAction, "quonder::AboutBox"},
      {Controls(window).animationSpeedAction, "quonder::AnimationSpeedDialog"},
      {Controls(window).cardBackAction, "quonder::CardBackChooser"},
      {Controls(window).statisticsAction, "quonder::StatisticsWindow"},
      {Controls(window).highScoresAction, "quonder::HiscoresWindow"},
      {Controls(window).playerNameAction, "QInputDialog"},
      {Controls(window).languageAction, "quonder::LanguageWindow"},
  };
  QStringList expected;
  for (const auto& [action, name] : commands) {
    action->trigger();
    expected << QString::fromLatin1(name);
  }
  // The debug console asks first, then opens beside the table.
  Controls(window).debugConsoleAction->trigger();
  QTest::qWait(50);
  expected << QStringLiteral("QMessageBox") << QStringLiteral("quonder::DebugConsole");

  // Play the round out: its end brings the round-end notice.
  for (int press = 0; press < 400 && !watch.seen.contains(QStringLiteral("quonder::ScoreNotice")); ++press) {
    int n = 1;
    while (n <= 4 && w.state.playerHand[n - 1] < 0) ++n;
    QTest::keyClick(Controls(window).surface, static_cast<Qt::Key>(Qt::Key_1 + (n <= 4 ? n - 1 : 0)));
  }
  expected << QStringLiteral("quonder::ScoreNotice");
  QTest::qWait(50);

  for (const QString& name : expected) EXPECT_TRUE(watch.seen.contains(name)) << name.toStdString();
  EXPECT_TRUE(watch.astray.isEmpty()) << watch.astray.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace quonder::testing
