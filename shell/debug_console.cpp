#include "shell/debug_console.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "resources/pictures.h"
#include "table/card_library.h"
#include "table/fonts.h"
#include "table/input.h"

namespace quonder {

namespace {

constexpr char kCaption[] = "Debug Console (cheat, too :) )";
constexpr int kTickMs = 500;
constexpr int kCardsPerRow = 26;
constexpr int kComputerTakenY = 260;
constexpr int kPlayerTakenY = 420;
// Where the console's client area lies against the main window's client
// area (the surface and score panel, under the menu bar).
constexpr QPoint kBesideOwner(667 - 28, 45 - 64);
constexpr int kKeptEchoes = 12;

// The console's list of sentences: the digits and Escape are the
// console's, and letters never jump between rows.
class SpokenEcho : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (HandPositionForKey(*event) > 0 || event->key() == Qt::Key_Escape) {
      event->ignore();
      return;
    }
    QListWidget::keyPressEvent(event);
  }
  void keyboardSearch(const QString&) override {}
};

void AddPile(std::vector<ConsoleCard>& out, const Pile& pile, int count, int firstRowY,
             int cardBack) {
  count = std::clamp(count, 0, kDeckSize);
  for (int i = 0; i < count; ++i) {
    const QPoint at = CapturedCardPosition(i, firstRowY);
    if (pile[i] < 0) {
      out.push_back({at.x(), at.y(), cardBack, 1});
    } else {
      out.push_back({at.x(), at.y(), pile[i], 0});
    }
  }
}

}  // namespace

QPoint CapturedCardPosition(int i, int firstRowY) {
  const int column = i % kCardsPerRow;
  const int row = i / kCardsPerRow;
  // A real division rounded to the nearest pixel, halves to the even one.
  const double x = 10.0 + 71.0 * column / 6.0;
  return QPoint(static_cast<int>(std::nearbyint(x)), firstRowY + 30 * row);
}

std::vector<ConsoleCard> ConsoleCards(const GameState& s) {
  std::vector<ConsoleCard> out;
  for (int i = 0; i < kHandSize; ++i) {
    const int card = s.computerHand[i];
    if (card < 0) {
      out.push_back({10 + 71 * i, 41, s.cardBack, 1});
    } else {
      out.push_back({10 + 71 * i, 41, card, 0});
    }
  }
  AddPile(out, s.computerTaken, s.computerTakenCount, kComputerTakenY, s.cardBack);
  AddPile(out, s.playerTaken, s.playerTakenCount, kPlayerTakenY, s.cardBack);
  return out;
}

DebugConsole::DebugConsole(const GameState& state, CardLibrary& cards, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      s_(state),
      cards_(cards),
      owner_(owner) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setWindowIcon(ProgramIcon());
  setFixedSize(327, 608);
  setFont(TahomaFont(8.25));
  // A console left open never keeps the program running on its own.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto label = [this](const char* name, int x, int y, int width, bool centred) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, width, 13);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // Opaque, so a counter stays readable where the second row of the
    // player's cards reaches under it.
    l->setAutoFillBackground(true);
    return l;
  };
  computerCardsCaption = label("computerCardsCaption", 8, 8, 81, false);
  discardScores[0] = label("discardScore0", 52, 24, 21, true);
  discardScores[1] = label("discardScore1", 112, 24, 21, true);
  discardScores[2] = label("discardScore2", 172, 24, 21, true);
  discardScores[3] = label("discardScore3", 232, 24, 21, true);
  tableCount = label("tableCount", 8, 140, 153, false);
  stockCount = label("stockCount", 8, 160, 153, false);
  turn = label("turn", 8, 180, 153, false);
  computerCapturedCount = label("computerCapturedCount", 8, 200, 153, false);
  playerCapturedCount = label("playerCapturedCount", 8, 220, 153, false);
  computerCapturedCaption = label("computerCapturedCaption", 8, 240, 153, false);
  playerCapturedCaption = label("playerCapturedCaption", 8, 400, 153, false);
  computerKvips = label("computerKvips", 8, 540, 153, false);
  playerKvips = label("playerKvips", 8, 560, 153, false);
  ShowDesignTexts();

  tickTimer = new QTimer(this);
  tickTimer->setObjectName(QStringLiteral("tickTimer"));
  tickTimer->setInterval(kTickMs);
  connect(tickTimer, &QTimer::timeout, this, &DebugConsole::TimerDue);

  // The console goes when its owner goes.
  if (owner_) owner_->installEventFilter(this);
}

void DebugConsole::ShowDesignTexts() {
  const std::pair<QLabel*, const char*> texts[] = {
      {computerCardsCaption, "Computer cards:"},
      {discardScores[0], "P0"},
      {discardScores[1], "P1"},
      {discardScores[2], "P2"},
      {discardScores[3], "P3"},
      {tableCount, "KarataNaStolu:"},
      {stockCount, "KarataUDecku:"},
      {turn, "KoIgra:"},
      {computerCapturedCount, "ComputerTakenSum:"},
      {playerCapturedCount, "PlayerTakenSum:"},
      {computerCapturedCaption, "ComputerTaken(n):"},
      {playerCapturedCaption, "PlayerTaken(n):"},
      {computerKvips, "ComputerKvipova:"},
      {playerKvips, "PlayerKvipova:"},
  };
  for (const auto& [l, text] : texts) SetFittedText(l, QString::fromLatin1(text));
}

void DebugConsole::Open() {
  if (!isVisible()) {
    // Every opening starts from the design: no cards until the first tick.
    shown_.clear();
    tickDue_ = false;
    ShowDesignTexts();
    PlaceBesideOwner();
    show();
    tickTimer->start();
  }
  raise();
  activateWindow();
}

void DebugConsole::Echo(const QString& sentence) {
  if (!isVisible() || sentence.isEmpty()) return;
  if (!spokenEcho) {
    // Below the counters, where no card is drawn.
    spokenEcho = new SpokenEcho(this);
    spokenEcho->setObjectName(QStringLiteral("spokenEcho"));
    spokenEcho->setGeometry(8, 578, 311, 26);
    spokenEcho->setSelectionMode(QAbstractItemView::NoSelection);
    spokenEcho->show();
    spokenEcho->setFocus();
  }
  spokenEcho->addItem(sentence);
  spokenEcho->setCurrentRow(spokenEcho->count() - 1);
  while (spokenEcho->count() > kKeptEchoes) delete spokenEcho->takeItem(0);
}

void DebugConsole::PlaceBesideOwner() {
  if (!owner_) return;
  QWidget* client = owner_;
  if (auto* main = qobject_cast<QMainWindow*>(owner_); main && main->centralWidget()) {
    client = main->centralWidget();
  }
  QRect area(client->mapToGlobal(QPoint(0, 0)) + kBesideOwner, size());
  // Keep the whole window, frame included, on the owner's screen. Until the
  // console has been shown its frame is unknown: the owner's is a fair guess.
  const QWidget* framed = isVisible() || testAttribute(Qt::WA_WState_Created) ? this : owner_;
  const QMargins frame(framed->geometry().left() - framed->frameGeometry().left(),
                       framed->geometry().top() - framed->frameGeometry().top(),
                       framed->frameGeometry().right() - framed->geometry().right(),
                       framed->frameGeometry().bottom() - framed->geometry().bottom());
  if (const QScreen* screen = owner_->screen()) {
    const QRect avail = screen->availableGeometry().marginsRemoved(frame);
    area.moveLeft(std::max(avail.left(), std::min(area.left(), avail.right() - area.width() + 1)));
    area.moveTop(std::max(avail.top(), std::min(area.top(), avail.bottom() - area.height() + 1)));
  }
  setGeometry(area);
}

void DebugConsole::Tick() {
  const std::pair<QLabel*, std::pair<const char*, int>> counters[] = {
      {tableCount, {"KarataNaStolu: ", s_.tableCount}},
      {stockCount, {"KarataUDecku: ", s_.stockCount}},
      {turn, {"KoIgra: ", s_.turn}},
      {computerCapturedCount, {"ComputerTakenSum: ", s_.computerTakenCount}},
      {playerCapturedCount, {"PlayerTakenSum: ", s_.playerTakenCount}},
      {computerKvips, {"ComputerKvipova: ", s_.computerKvips}},
      {playerKvips, {"PlayerKvipova: ", s_.playerKvips}},
  };
  for (const auto& [l, text] : counters) {
    SetFittedText(l, QString::fromLatin1(text.first) + QString::number(text.second));
  }
  const bool zeroForEmpty = zeroForEmpty_ && zeroForEmpty_();
  for (int i = 0; i < kHandSize; ++i) {
    const bool empty = !IsCard(s_.computerHand[static_cast<std::size_t>(i)]);
    const std::int32_t score = zeroForEmpty && empty ? 0 : s_.discardScores[i];
    SetFittedText(discardScores[static_cast<std::size_t>(i)], QString::number(score));
  }

  shown_ = ConsoleCards(s_);
  update();
  emit refreshed();
}

void DebugConsole::TimerDue() {
  if (held_ > 0 && QApplication::activeModalWidget() == holdingModal_) {
    tickDue_ = true;
    return;
  }
  tickDue_ = false;
  Tick();
}

void DebugConsole::HoldTicks() {
  // What was in front when the hold began; a window that opens over it
  // later is a wait for the player.
  if (held_++ == 0) holdingModal_ = QApplication::activeModalWidget();
}

void DebugConsole::ReleaseTicks() {
  if (held_ > 0) --held_;
  if (held_ > 0 || !tickDue_) return;
  tickDue_ = false;
  if (!isVisible()) return;
  Tick();
  // The next tick comes a whole interval after this one.
  tickTimer->start();
}

void DebugConsole::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const ConsoleCard& c : shown_) cards_.Draw(p, c.x, c.y, c.card, c.mode);
}

void DebugConsole::closeEvent(QCloseEvent* event) {
  tickTimer->stop();
  event->accept();
}

bool DebugConsole::event(QEvent* event) {
  // A notice opened by the move blocks us: a tick held back so far is drawn
  // now, with the state the notice shows, not at the next half second.
  if (event->type() == QEvent::WindowBlocked && held_ > 0 && tickDue_ && isVisible() &&
      QApplication::activeModalWidget() != holdingModal_) {
    tickDue_ = false;
    Tick();
    tickTimer->start();
  }
  return QWidget::event(event);
}

void DebugConsole::keyPressEvent(QKeyEvent* event) {
  // The console never keeps the table's keys from it: a digit plays on
  // the table as it would there, and Escape hands the keyboard back.
  if (owner_ && HandPositionForKey(*event) > 0) {
    if (QWidget* table = owner_->findChild<QWidget*>(QStringLiteral("surface"))) {
      QCoreApplication::sendEvent(table, event);
      return;
    }
  }
  if (owner_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    owner_->raise();
    owner_->activateWindow();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool DebugConsole::eventFilter(QObject* watched, QEvent* event) {
  // Minimising the owner is not leaving it; only a real hide closes us.
  if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous() && isVisible()) {
    close();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quonder
