// The game's dialogs and notices under a real X11 window manager: what each
// asks of it (no minimise or maximise box, a close box only where the
// dialog has one, a fixed size), and a minimised modal dialog coming back
// with the game. Run by window_manager_test.sh on a private Xvfb with
// openbox; anywhere else it is skipped.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// The Motif hints' bits, as window managers read them.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFuncAll = 1, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr std::uint32_t kDecorMinimize = 32, kDecorMaximize = 64;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(r);
  return atom;
}

std::vector<std::uint32_t> Property(xcb_window_t window, const char* name) {
  xcb_connection_t* c = Connection();
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  std::vector<std::uint32_t> values;
  if (r && r->format == 32) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    values.assign(data, data + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return values;
}

// 1 normal, 3 minimised, 0 unknown.
std::uint32_t WmState(const QWidget* w) {
  const auto state = Property(static_cast<xcb_window_t>(w->winId()), "WM_STATE");
  return state.empty() ? 0 : state[0];
}

// Asks the window manager to minimise a window, as a task bar does.
void MinimiseFromOutside(const QWidget* w) {
  xcb_connection_t* c = Connection();
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(w->winId());
  message.type = Atom("WM_CHANGE_STATE");
  message.data.data32[0] = 3;  // IconicState
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

struct Seen {
  QString name;
  std::vector<std::uint32_t> motif;    // flags, functions, decorations, ...
  std::vector<std::uint32_t> allowed;  // the window manager's allowed actions
  bool closeBox = false;
  bool framed = false;   // the window manager took it on
  bool minimised = true;  // by the window manager (modal windows only)
  bool cameBack = true;   // after that
  std::uint32_t ownerState = 0;
};

bool HasCloseBox(const QWidget* w) {
  const Qt::WindowFlags f = w->windowFlags();
  return !(f & Qt::FramelessWindowHint) &&
         (!(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint));
}

// Notes when a window has been minimised.
class MinimiseSeen : public QObject {
 public:
  explicit MinimiseSeen(QWidget* w) : w_(w) { w->installEventFilter(this); }
  ~MinimiseSeen() override { w_->removeEventFilter(this); }
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && w_->isMinimized()) seen = true;
    return false;
  }

 private:
  QWidget* w_;
};

// Looks at every window that shows besides the main one, minimises the
// modal ones from outside, then closes them.
class Inspector : public QObject {
 public:
  explicit Inspector(QWidget* main) : main_(main) {
    connect(&timer_, &QTimer::timeout, this, &Inspector::Poll);
    timer_.start(20);
  }
  std::vector<Seen> seen;

 private:
  void Poll() {
    if (busy_) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == main_ || !w->isVisible() || w->property(kSeen).toBool()) continue;
      w->setProperty(kSeen, true);
      busy_ = true;
      Inspect(w);
      Close(w);
      busy_ = false;
      return;
    }
  }
  void Inspect(QWidget* w) {
    Seen s;
    s.name = QString::fromLatin1(w->metaObject()->className());
    s.closeBox = HasCloseBox(w);
    const auto id = static_cast<xcb_window_t>(w->winId());
    s.framed =
        QTest::qWaitFor([&] { return !Property(id, "_NET_WM_ALLOWED_ACTIONS").empty(); }, 3000);
    QTest::qWait(100);  // openbox settles the actions once the size hints are in
    s.allowed = Property(id, "_NET_WM_ALLOWED_ACTIONS");
    s.motif = Property(id, "_MOTIF_WM_HINTS");
    if (w->isModal() && s.framed) {
      // The window manager minimises it (and the game with it); it comes
      // straight back.
      MinimiseSeen minimised(w);
      MinimiseFromOutside(w);
      s.minimised = QTest::qWaitFor([&] { return minimised.seen; }, 5000);
      s.cameBack = QTest::qWaitFor(
          [&] { return WmState(w) == 1 && WmState(main_) == 1 && !w->isMinimized(); }, 5000);
      s.ownerState = WmState(main_);
    }
    seen.push_back(s);
  }
  static void Close(QWidget* w) {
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
  static constexpr char kSeen[] = "seenByTheInspector";
  QWidget* main_;
  QTimer timer_;
  bool busy_ = false;
};

TEST(UnderAWindowManager, DialogsAskForNoMinimiseOrMaximiseAndComeBackWhenMinimised) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb") || !std::getenv("QUONDER_WM")) {
    GTEST_SKIP() << "needs an X server with a window manager";
  }
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& window = *w.window;
  w.state.animDelay = 0;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Inspector inspector(&window);

  const WindowControls c(window);
  for (QAction* a : {c.newGameAction, c.soundAction, c.aboutAction, c.animationSpeedAction,
                     c.cardBackAction, c.statisticsAction, c.highScoresAction, c.playerNameAction,
                     c.languageAction, c.debugConsoleAction}) {
    a->trigger();
  }
  QTest::qWait(300);
  // Play the round out: its end brings the round-end notice.
  for (int press = 0; press < 400 && w.state.roundNumber < 2; ++press) {
    int n = 1;
    while (n <= 4 && w.state.playerHand[n - 1] < 0) ++n;
    window.PlayHand(n <= 4 ? n : 1);
  }
  QTest::qWait(300);

  const std::uint32_t maximiseHorz = Atom("_NET_WM_ACTION_MAXIMIZE_HORZ");
  const std::uint32_t resize = Atom("_NET_WM_ACTION_RESIZE");
  QStringList names;
  for (const Seen& s : inspector.seen) {
    names << s.name;
    SCOPED_TRACE(s.name.toStdString());
    EXPECT_TRUE(s.framed);
    ASSERT_GE(s.motif.size(), 3u) << "no Motif hints";
    const std::uint32_t flags = s.motif[0], functions = s.motif[1], decorations = s.motif[2];
    if (s.name == QStringLiteral("quonder::ScoreNotice")) {
      // No frame at all.
      EXPECT_TRUE(flags & kHintDecorations);
      EXPECT_EQ(decorations, 0u);
    } else {
      // The functions are named one by one: no minimise, no maximise, and
      // close exactly where the window has a close box.
      EXPECT_TRUE(flags & kHintFunctions);
      EXPECT_FALSE(functions & (kFuncAll | kFuncMinimize | kFuncMaximize));
      EXPECT_EQ((functions & kFuncClose) != 0, s.closeBox);
    }
    if (flags & kHintDecorations) {
      EXPECT_FALSE(decorations & (kDecorMinimize | kDecorMaximize));
    }
    // Fixed size: the window manager offers neither resizing nor maximising.
    for (std::uint32_t action : s.allowed) {
      EXPECT_NE(action, maximiseHorz);
      EXPECT_NE(action, resize);
    }
    EXPECT_TRUE(s.minimised) << "the window manager did not minimise it";
    EXPECT_TRUE(s.cameBack);
    if (s.ownerState != 0) {
      EXPECT_EQ(s.ownerState, 1u) << "the game stays minimised";
    }
  }
  for (const char* expected :
       {"quonder::TargetDialog", "QMessageBox", "quonder::AboutBox", "quonder::AnimationSpeedDialog",
        "quonder::CardBackChooser", "quonder::StatisticsWindow", "quonder::HiscoresWindow",
        "QInputDialog", "quonder::LanguageWindow", "quonder::DebugConsole",
        "quonder::ScoreNotice"}) {
    EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
  }
}

// A key held while a move flies opens its dialog once the move is over; if
// the player minimised the game meanwhile, the dialog brings the game back
// with it instead of standing alone on the desktop.
TEST(UnderAWindowManager, ADialogOpeningWhileTheGameIsMinimisedBringsTheGameBack) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb") || !std::getenv("QUONDER_WM")) {
    GTEST_SKIP() << "needs an X server with a window manager";
  }
  // Nothing left open by an earlier test.
  for (QWidget* left : QApplication::topLevelWidgets()) left->hide();
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& window = *w.window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  MinimiseFromOutside(&window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return WmState(&window) == 3 && window.isMinimized(); }, 5000))
      << "openbox did not minimise it";

  QDialog dialog(&window);
  dialog.setWindowTitle(QStringLiteral("Quonder"));
  dialog.open();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return WmState(&window) == 1 && WmState(&dialog) == 1 && !window.isMinimized(); }, 5000))
      << "the game stayed minimised behind its dialog";
  dialog.done(QDialog::Rejected);
  QTest::qWait(100);
  EXPECT_EQ(WmState(&window), 1u) << "the game went down again with its dialog";
}

// A path typed into the open dialog and taken with Return: the dialog's
// completer popup is gone with it, nothing of the dialog stays over the
// table, and the table takes the keys again. Run with and without openbox.
TEST(GameFileDialogOnX, LoadLeavesNoPopupOverTheTableAndGivesTheTableTheKeys) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs an X server";
  }
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& window = *w.window;
  w.state.animDelay = 0;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Two saved games whose names share a start, so that the completer offers
  // both while the path is typed.
  ModalHand hand;
  hand.onDialog = [](QWidget* d) {
    auto* target = qobject_cast<TargetDialog*>(d);
    if (target) target->okButton->click();
    return target != nullptr;
  };
  Controls(window).newGameAction->trigger();  // a match to save
  const QString first = folder.file(QStringLiteral("match-one.qnd"));
  window.ChooseGameFile = [&](bool) { return std::optional<QString>(first); };
  Controls(window).saveAction->trigger();
  ASSERT_TRUE(QFile::copy(first, folder.file(QStringLiteral("match-two.qnd"))));
  window.ChooseGameFile = nullptr;

  bool typed = false;
  QTimer::singleShot(300, &window, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!line) return;
    line->setFocus();
    line->clear();
    QTest::keyClicks(line, folder.file(QStringLiteral("match-")));
    QTest::qWait(500);  // the folder is read in the background
    QTest::keyClicks(line, QStringLiteral("one.qnd"));
    QTest::qWait(300);
    typed = true;
    QTest::keyClick(line, Qt::Key_Return);
  });
  hand.texts.clear();
  hand.answers = {QMessageBox::Yes};  // to the question about the match in play
  Controls(window).loadAction->trigger();
  ASSERT_TRUE(typed) << "the open dialog did not come";
  QTest::qWait(300);
  EXPECT_EQ(hand.texts.size(), 1) << hand.texts.join(" | ").toStdString();
  QStringList left;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != &window && top->isVisible()) left << top->metaObject()->className();
  }
  EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
  EXPECT_EQ(QApplication::focusWidget(), Controls(window).surface);
  if (std::getenv("QUONDER_WM")) {
    EXPECT_EQ(QApplication::activeWindow(), &window);
  }
}

}  // namespace
}  // namespace quonder::testing
