#include "shell/spoken_game.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "engine/rules.h"
#include "table/accessible_roles.h"
#include "table/playing_surface.h"
#include "table/spoken_table.h"
#include "table/spoken_words.h"

namespace quonder {

namespace {

// The longest the game waits for one sentence.
constexpr std::chrono::milliseconds kLongestSentence{8000};

bool InComputerHand(int slot) { return slot >= 0 && slot < kHandSize; }
bool InPlayerHand(int slot) { return slot >= kFirstPlayerSlot && slot < kFirstPlayerSlot + kHandSize; }
bool IsTakenPile(int slot) { return slot == kComputerTakenSlot || slot == kPlayerTakenSlot; }

// The score labels and the names they are read under.
constexpr std::pair<const char*, SpokenText> kScoreLabels[] = {
    {"computerRoundPoints", SpokenText::ComputerRoundPointsName},
    {"playerRoundPoints", SpokenText::PlayerRoundPointsName},
    {"computerKvips", SpokenText::ComputerKvipsName},
    {"playerKvips", SpokenText::PlayerKvipsName},
    {"computerTotal", SpokenText::ComputerTotalName},
    {"playerTotal", SpokenText::PlayerTotalName},
};

}  // namespace

SpokenGame::SpokenGame(const GameState& state, QWidget& window)
    : QObject(&window), s_(state), window_(window) {
  setObjectName(QStringLiteral("spokenGame"));
  InstallAccessibleRoles();
  surface_ = window.findChild<PlayingSurface*>(QStringLiteral("surface"));
  if (!surface_) return;
  table_ = new SpokenTable(state, surface_->parentWidget());
  table_->setGeometry(surface_->geometry());
  // Under the surface, which covers it whole: the screen shows nothing of it.
  table_->stackUnder(surface_);
  table_->hide();
  connect(table_, &SpokenTable::handChosen, surface_, &PlayingSurface::handChosen);
  connect(surface_, &PlayingSurface::described, this, &SpokenGame::Refresh);
  connect(surface_, &PlayingSurface::hintShown, this,
          [this](int i) { Say(HintSentence(s_, i)); });
  Refresh();
  QAccessible::installActivationObserver(this);
  SetActive(QAccessible::isActive());
}

SpokenGame::~SpokenGame() { QAccessible::removeActivationObserver(this); }

void SpokenGame::accessibilityActiveChanged(bool active) { SetActive(active); }

void SpokenGame::SetActive(bool active) {
  if (!table_ || active == active_) return;
  active_ = active;
  // The window's focus widget, also while the window is not active yet.
  QWidget* focus = window_.focusWidget();
  const bool tableHadFocus = !focus || focus == surface_ || focus == table_;
  if (active) {
    Refresh();
    table_->show();
    surface_->setFocusProxy(table_);
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
    surface_->setFocusProxy(nullptr);
    table_->hide();
  }
  if (tableHadFocus) (active ? static_cast<QWidget*>(table_) : surface_)->setFocus();
}

void SpokenGame::Refresh() {
  // Each value is read with whose it is ("Computer's total: 74"); an
  // elided value whole, from its tooltip.
  for (const auto& [name, text] : kScoreLabels) {
    auto* label = window_.findChild<QLabel*>(QString::fromLatin1(name));
    if (!label) continue;
    const QString value = label->toolTip().isEmpty() ? label->text() : label->toolTip();
    const QString said = Spoken(s_, text) + QStringLiteral(": ") + value;
    if (label->accessibleName() != said) label->setAccessibleName(said);
  }
  if (active_) table_->Refresh();
}

void SpokenGame::Say(const QString& sentence) {
  if (!active_ || sentence.isEmpty()) return;
  table_->Refresh();
  table_->Say(sentence);
  const std::chrono::milliseconds length =
      std::min<std::chrono::milliseconds>(pace_ * sentence.size(), kLongestSentence);
  speechEnds_ = Clock::now() + length;
}

void SpokenGame::WaitForSpeech() {
  if (active_) WaitUntil(speechEnds_);
}

void SpokenGame::BeforeFlight(int fromSlot, int toSlot) {
  if (!active_) return;
  if (InPlayerHand(fromSlot) && toSlot == kTableSlot) {
    // The player's own key has cut the speech short already.
    speechEnds_ = Clock::now();
  } else if (InComputerHand(fromSlot) && toSlot == kTableSlot) {
    WaitForSpeech();
  } else if (fromSlot == kStockSlot && toSlot == 0) {
    // A deal begins.
    WaitForSpeech();
  } else if (fromSlot == kTableSlot && IsTakenPile(toSlot) && !capturePending_) {
    // The round's last cards go to whoever captured last.
    WaitForSpeech();
  }
}

void SpokenGame::AfterFlight(int fromSlot, int toSlot, int card) {
  if (!active_) return;
  if (toSlot == kTableSlot && (InComputerHand(fromSlot) || InPlayerHand(fromSlot))) {
    capturePending_ = IsCapture(ClassifyTable(s_.tableCards, s_.tableCount));
    Say(PlaySentence(s_, InComputerHand(fromSlot) ? kComputer : kPlayer, card));
  } else if (fromSlot == kTableSlot && IsTakenPile(toSlot)) {
    if (capturePending_) {
      capturePending_ = false;
    } else {
      Say(RestSentence(s_, toSlot == kComputerTakenSlot ? kComputer : kPlayer,
                       PileCount(s_.tableCount)));
    }
  } else if (fromSlot == kStockSlot && toSlot == kFirstPlayerSlot + kHandSize - 1 &&
             s_.gameInProgress) {
    // The last card of a later deal; a round's first deal is said with
    // the round.
    Say(DealSentence(s_));
  }
}

void SpokenGame::RoundShown() {
  if (!active_) return;
  capturePending_ = false;
  Say(RoundStartSentence(s_));
}

void SpokenGame::BeforeNotice() { WaitForSpeech(); }

bool SpokenGame::eventFilter(QObject* watched, QEvent* event) {
  // A window of ours that closes leaves the keyboard with the table, unless
  // another window of ours is in front.
  if (event->type() == QEvent::Hide && watched != &window_ && qobject_cast<QDialog*>(watched)) {
    // A file dialog accepted with Return can leave its name completer
    // open, holding the keyboard over the table.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Once the window system has settled who is active, and once more a
    // moment later: closing the completer can take the activation away.
    QTimer::singleShot(0, this, &SpokenGame::ReturnFocusToTable);
    QTimer::singleShot(300, this, &SpokenGame::ReturnFocusToTable);
  }
  return false;
}

void SpokenGame::ReturnFocusToTable() {
  if (!active_ || !window_.isVisible() || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget()) {
    return;
  }
  // Another window of ours in front keeps the keyboard; the one that has
  // just closed may still count as active for a moment.
  QWidget* active = QApplication::activeWindow();
  if (active && active != &window_ && active->isVisible()) return;
  // The player is elsewhere in the window (the language selector).
  QWidget* focus = window_.focusWidget();
  if (focus && focus != table_ && focus != surface_) return;
  // Activation gives the table the focus, and the screen reader hears it.
  if (active != &window_) window_.activateWindow();
  table_->setFocus();
}

}  // namespace quonder
