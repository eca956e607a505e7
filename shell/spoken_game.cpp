#include "shell/spoken_game.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "engine/rules.h"
#include "resources/string_table.h"
#include "table/accessible_roles.h"
#include "table/playing_surface.h"
#include "table/screen_reader_presence.h"
#include "table/speech_voice.h"
#include "table/spoken_table.h"
#include "table/spoken_words.h"

namespace quonder {

namespace {

// After Load the keyboard comes back to the table once the window system
// has settled (see ReturnFocusToTable); the position is said after that.
constexpr int kPositionAfterLoadMs = 400;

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

std::function<std::unique_ptr<SpeechLine>()>& VoiceLineMaker() {
  static std::function<std::unique_ptr<SpeechLine>()> make = &SpeechServerLine;
  return make;
}

// Keys that only read (the table's rows, the focus elsewhere): the screen
// reader's own speech cuts the game's sentence, or not.
bool OnlyReads(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return true;
    default:
      return false;
  }
}

// A caption said without the punctuation a screen reader reads aloud at its
// default level: its closing colon, a slash between two words ("Language /
// Jezik:" is said "Language, Jezik"). The text shown stays as it is; a name
// someone else gave is kept.
void NameForSpeech(QWidget& widget, const QString& shown) {
  constexpr char kFrom[] = "quonderNamedFrom";
  const QVariant from = widget.property(kFrom);
  if (!from.isValid() && !widget.accessibleName().isEmpty()) return;
  if (from.isValid() && from.toString() == shown) return;
  QString said = shown.trimmed();
  said.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
  said.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  while (said.endsWith(QLatin1Char(':'))) said.chop(1);
  said.replace(QStringLiteral(" / "), QStringLiteral(", "));
  if (said == shown && !from.isValid()) return;
  widget.setProperty(kFrom, shown);
  widget.setAccessibleName(said == shown ? QString() : said);
}

void NameCaptionsForSpeech(QWidget& top) {
  for (QLabel* label : top.findChildren<QLabel*>()) {
    if (label->textFormat() != Qt::RichText) NameForSpeech(*label, label->text());
  }
  for (QGroupBox* box : top.findChildren<QGroupBox*>()) NameForSpeech(*box, box->title());
}

}  // namespace

void SpokenGame::SetVoiceLineMaker(std::function<std::unique_ptr<SpeechLine>()> make) {
  VoiceLineMaker() = std::move(make);
}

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
  // A key for a place of the hand that holds no card says so (asked
  // before the play, which empties the place).
  connect(table_, &SpokenTable::handChosen, this, [this](int n) {
    if (n >= 1 && n <= kHandSize && !IsCard(s_.playerHand[n - 1])) Say(TableRows(s_)[n - 1], Turn::Answer);
  });
  connect(table_, &SpokenTable::handChosen, surface_, &PlayingSurface::handChosen);
  connect(surface_, &PlayingSurface::described, this, &SpokenGame::Refresh);
  connect(surface_, &PlayingSurface::hintShown, this,
          [this](int i) { Say(HintSentence(s_, i), Turn::AnswerThenAgain); });
  connect(table_, &SpokenTable::repeatAsked, this, &SpokenGame::Repeat);
  connect(table_, &SpokenTable::backAsked, this, &SpokenGame::Back);
  if (auto* load = window.findChild<QAction*>(QStringLiteral("loadAction"))) {
    // Connected after the window's own command: this runs once Load is done.
    connect(load, &QAction::triggered, this, &SpokenGame::AfterLoad);
  }
  Refresh();
  connect(&ScreenReaderPresence::Instance(), &ScreenReaderPresence::changed, this,
          &SpokenGame::FollowPresence);
  QAccessible::installActivationObserver(this);
  accessibilityOn_ = QAccessible::isActive();
  FollowPresence();
}

SpokenGame::~SpokenGame() {
  QAccessible::removeActivationObserver(this);
  if (active_) SetPassedDuringWaits(nullptr);
  StopVoice();
}

void SpokenGame::accessibilityActiveChanged(bool active) {
  accessibilityOn_ = active;
  FollowPresence();
}

void SpokenGame::FollowPresence() {
  // Qt's accessibility alone is not a listener: the registry is asked only
  // once it is on, and the table comes with a screen reader.
  ScreenReaderPresence& presence = ScreenReaderPresence::Instance();
  if (accessibilityOn_) presence.Watch();
  SetActive(accessibilityOn_ && presence.running());
}

void SpokenGame::SetSpeechPace(std::chrono::milliseconds perCharacter) {
  paceChosen_ = true;
  if (table_) table_->SetPace(perCharacter);
}

void SpokenGame::SetActive(bool active) {
  if (!table_ || active == active_) return;
  active_ = active;
  // The window's focus widget, also while the window is not active yet.
  QWidget* focus = window_.focusWidget();
  const bool tableHadFocus = !focus || focus == surface_ || focus == table_;
  if (active) {
    if (!paceChosen_) {
      paceChosen_ = true;
      pace_ = LoadSpeechPace();
      table_->SetPace(PerCharacter(pace_));
    }
    if (!ownVoiceLoaded_) {
      ownVoiceLoaded_ = true;
      ownVoice_ = LoadOwnVoice();
    }
    ShowPaceMenu();
    if (ownVoice_) StartVoice();
    Refresh();
    // Entering the table reads a row: the first card of the hand.
    if (table_->currentRow() < 0) table_->setCurrentRow(0);
    table_->show();
    surface_->setFocusProxy(table_);
    qApp->installEventFilter(this);
    SetPassedDuringWaits([this](QObject* receiver, QEvent* event) { return IsReadingKey(receiver, event); });
  } else {
    SetPassedDuringWaits(nullptr);
    qApp->removeEventFilter(this);
    surface_->setFocusProxy(nullptr);
    table_->hide();
    StopVoice();
    if (paceMenu_) paceMenu_->menuAction()->setVisible(false);
    if (ownVoiceAction_) ownVoiceAction_->setVisible(false);
  }
  if (tableHadFocus) (active ? static_cast<QWidget*>(table_) : surface_)->setFocus();
}

void SpokenGame::Refresh() {
  // Each value is read with whose it is ("Computer's total, 74"); an
  // elided value whole, from its tooltip.
  for (const auto& [name, text] : kScoreLabels) {
    auto* label = window_.findChild<QLabel*>(QString::fromLatin1(name));
    if (!label) continue;
    const QString value = label->toolTip().isEmpty() ? label->text() : label->toolTip();
    const QString said = Spoken(s_, text) + QStringLiteral(", ") + value;
    if (label->accessibleName() != said) label->setAccessibleName(said);
  }
  if (!active_) return;
  NameCaptionsForSpeech(window_);
  table_->Refresh();
  if (paceMenu_) {
    paceMenu_->setTitle(Spoken(s_, SpokenText::SpeechPaceMenu));
    const SpokenText names[] = {SpokenText::SpeechPaceSlower, SpokenText::SpeechPaceUsual,
                                SpokenText::SpeechPaceFaster};
    for (int i = 0; i < 3; ++i) paceActions_[i]->setText(Spoken(s_, names[i]));
  }
  if (ownVoiceAction_) ownVoiceAction_->setText(Spoken(s_, SpokenText::OwnVoice));
}

void SpokenGame::ShowPaceMenu() {
  if (paceMenu_) {
    paceMenu_->menuAction()->setVisible(true);
    if (ownVoiceAction_) ownVoiceAction_->setVisible(true);
    return;
  }
  // After the settings menu's own items; made only once a screen reader
  // runs, so the menus are as they were without one.
  auto* settings = window_.findChild<QMenu*>(QStringLiteral("settingsMenu"));
  if (!settings) return;
  paceMenu_ = settings->addMenu(Spoken(s_, SpokenText::SpeechPaceMenu));
  paceMenu_->setObjectName(QStringLiteral("speechPaceMenu"));
  auto* group = new QActionGroup(paceMenu_);
  const SpeechPace paces[] = {SpeechPace::Slower, SpeechPace::Usual, SpeechPace::Faster};
  const char* names[] = {"slowerSpeechAction", "usualSpeechAction", "fasterSpeechAction"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = paceMenu_->addAction(QString());
    a->setObjectName(QString::fromLatin1(names[i]));
    a->setCheckable(true);
    a->setChecked(paces[i] == pace_);
    group->addAction(a);
    const SpeechPace pace = paces[i];
    connect(a, &QAction::triggered, this, [this, pace] { ChoosePace(pace); });
    paceActions_[i] = a;
  }
  // The game's own voice, after the pace.
  ownVoiceAction_ = settings->addAction(Spoken(s_, SpokenText::OwnVoice));
  ownVoiceAction_->setObjectName(QStringLiteral("ownVoiceAction"));
  ownVoiceAction_->setCheckable(true);
  ownVoiceAction_->setChecked(ownVoice_);
  connect(ownVoiceAction_, &QAction::triggered, this, &SpokenGame::ChooseOwnVoice);
}

void SpokenGame::ChooseOwnVoice(bool on) {
  ownVoice_ = on;
  SaveOwnVoice(on);
  if (on) {
    StartVoice();
  } else {
    StopVoice();
  }
}

void SpokenGame::StartVoice() {
  if (voice_ || !table_) return;
  voice_ = new SpeechVoice(VoiceLineMaker()(), this);
  voice_->setObjectName(QStringLiteral("gameVoice"));
  // A server that stops answering leaves what it had not said to the
  // screen reader.
  connect(voice_, &SpeechVoice::failed, this, [this](const QStringList& unsaid) {
    for (const QString& sentence : unsaid) table_->Say(sentence);
  });
}

void SpokenGame::StopVoice() {
  if (!voice_) return;
  voice_->Silence();
  delete voice_;
  voice_ = nullptr;
}

bool SpokenGame::Voiced() const { return voice_ && voice_->state() == SpeechVoice::State::Ready; }

QString SpokenGame::Language() const {
  return s_.stringBase == kSerbianBase ? QStringLiteral("sr") : QStringLiteral("en");
}

void SpokenGame::Repeat() {
  if (dealSentences_.isEmpty()) return;
  backAt_ = static_cast<int>(dealSentences_.size()) - 1;
  Say(dealSentences_[backAt_], Turn::Answer);
}

void SpokenGame::Back() {
  if (dealSentences_.isEmpty()) return;
  const int from = backAt_ < 0 ? static_cast<int>(dealSentences_.size()) - 1 : backAt_;
  backAt_ = std::max(0, from - 1);
  Say(dealSentences_[backAt_], Turn::Answer);
}

void SpokenGame::ChoosePace(SpeechPace pace) {
  pace_ = pace;
  table_->SetPace(PerCharacter(pace));
  SaveSpeechPace(pace);
}

void SpokenGame::Say(const QString& sentence, Turn turn) {
  if (!active_ || sentence.isEmpty()) return;
  table_->Refresh();
  if (turn == Turn::InTurn) {
    dealSentences_ << sentence;
    backAt_ = -1;
  }
  if (Voiced()) {
    if (turn == Turn::InTurn) {
      voice_->Say(sentence, Language());
    } else {
      voice_->SayFirst(sentence, Language(), turn == Turn::AnswerThenAgain);
    }
    return;
  }
  table_->Say(sentence);
}

void SpokenGame::WaitForSpeech(int leave) {
  // The game's own voice tells when it has said everything; a server that
  // neither ends nor cancels a sentence in its time is not waited for.
  while (active_ && voice_ && voice_->usable() && voice_->pending() > leave && !WaitsEnded()) {
    const Clock::time_point bound = voice_->givesUpAt();
    if (Clock::now() >= bound) break;
    WaitUntil(std::min(bound, Clock::now() + std::chrono::milliseconds(10)));
  }
  // The screen reader speaks the rows read meanwhile before any sentence
  // of the voice's: the server orders them.
  if (Voiced()) return;
  // A row the player reads meanwhile moves the end later: asked again
  // after each wait.
  while (active_ && !WaitsEnded()) {
    const Clock::time_point quiet = table_->quietAt();
    if (Clock::now() >= quiet) return;
    WaitUntil(quiet);
  }
}

void SpokenGame::NoteKeyPressed(QObject* receiver, QEvent* event) {
  // The key as it comes from the window system, on its way to the screen
  // reader (Qt's accessibility sends it there after this filter), which
  // interrupts its speech to echo it. A key a wait holds back never gets
  // here, and is never sent there: it cuts nothing.
  if (event->type() == QEvent::KeyPress && event->spontaneous() && receiver->isWindowType() &&
      static_cast<QWindow*>(receiver) == window_.windowHandle()) {
    table_->SpeechInterrupted();
    NoteKeyForVoice(event);
  }
}

void SpokenGame::NoteKeyForVoice(QEvent* event) {
  if (!voice_) return;
  voice_->KeyPressed(!OnlyReads(static_cast<QKeyEvent*>(event)->key()));
}

bool SpokenGame::IsReadingKey(QObject* receiver, QEvent* event) const {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
    return false;
  }
  // A key the wait holds back is the player's all the same: the voice's
  // sentence under way is cut for it, so the wait ends and the key is
  // answered.
  if (type == QEvent::KeyPress && event->spontaneous() && receiver->isWindowType() &&
      static_cast<QWindow*>(receiver) == window_.windowHandle()) {
    const_cast<SpokenGame*>(this)->NoteKeyForVoice(event);
  }
  if (receiver != table_ && receiver != window_.windowHandle()) return false;
  if (QApplication::focusWidget() != table_ || QApplication::activeModalWidget()) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    // The last sentences again: answered at once, while the game waits.
    case Qt::Key_R:
    case Qt::Key_B:
      return Voiced();
    default:
      return false;
  }
}

void SpokenGame::AfterLoad() {
  if (!active_ || !loadChosen_) return;
  loadChosen_ = false;
  QTimer::singleShot(kPositionAfterLoadMs, this, [this] {
    dealSentences_.clear();
    Say(PositionSentence(s_));
  });
}

void SpokenGame::BeforeFlight(int fromSlot, int toSlot) {
  if (!active_) return;
  // The player's own card goes at once: its sentence waits its turn after
  // whatever is still being said.
  if (InComputerHand(fromSlot) && toSlot == kTableSlot) {
    // With the game's own voice the computer's card may fly while the
    // sentence before it is said: its own sentence follows that one in the
    // voice's queue, with no pause of the game's between them.
    WaitForSpeech(Voiced() ? 1 : 0);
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
    dealSentences_.clear();
    Say(DealSentence(s_));
  }
}

void SpokenGame::RoundShown() {
  if (!active_) return;
  capturePending_ = false;
  dealSentences_.clear();
  Say(RoundStartSentence(s_));
}

void SpokenGame::BeforeNotice() { WaitForSpeech(); }

bool SpokenGame::eventFilter(QObject* watched, QEvent* event) {
  NoteKeyPressed(watched, event);
  // The language selector changes the game's language only on a key that
  // confirms: an arrow on it opens its list, where Return chooses.
  if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("languageSelector")) {
    auto* box = qobject_cast<QComboBox*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home ||
                       key->key() == Qt::Key_End || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    if (box && moves && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      box->showPopup();
      return true;
    }
  }
  if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) {
    NameCaptionsForSpeech(*static_cast<QWidget*>(watched));
  }
  // Load's file dialog accepted, and no box after it (an error, a cancel).
  if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) loadChosen_ = false;
  if (auto* files = qobject_cast<QFileDialog*>(watched)) {
    if (event->type() == QEvent::Show) loadChosen_ = false;
    if (event->type() == QEvent::Hide) {
      loadChosen_ = files->acceptMode() == QFileDialog::AcceptOpen && files->result() == QDialog::Accepted;
    }
  }
  // A window of ours that closes leaves the keyboard with the table, unless
  // another window of ours is in front.
  if (event->type() == QEvent::Hide && watched != &window_ && qobject_cast<QDialog*>(watched)) {
    // A file dialog accepted with Return can leave its name completer
    // open, holding the keyboard over the table.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    windowsAtClose_.clear();
    for (QWidget* top : OtherWindows()) windowsAtClose_ << top;
    // Once the window system has settled who is active, and once more a
    // moment later: closing the completer can take the activation away.
    QTimer::singleShot(0, this, &SpokenGame::ReturnFocusToTable);
    QTimer::singleShot(300, this, &SpokenGame::ReturnFocusToTable);
  }
  return false;
}

QList<QWidget*> SpokenGame::OtherWindows() const {
  QList<QWidget*> windows;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = top->windowType();
    if (top != &window_ && top->isVisible() && type != Qt::Popup && type != Qt::ToolTip) windows << top;
  }
  return windows;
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
  // A window of ours that a command opened as the dialog closed (the debug
  // console after its question) is in front, or about to be, even while
  // the window system has yet to make it active.
  for (QWidget* top : OtherWindows()) {
    if (!windowsAtClose_.contains(top)) return;
  }
  // The player is elsewhere in the window (the language selector).
  QWidget* focus = window_.focusWidget();
  if (focus && focus != table_ && focus != surface_) return;
  // Activation gives the table the focus, and the screen reader hears it.
  if (active != &window_) window_.activateWindow();
  table_->setFocus();
}

}  // namespace quonder
