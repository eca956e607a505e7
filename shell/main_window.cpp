#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>

#include <cstdio>

#include "resources/opponent_texts.h"
#include "resources/pictures.h"
#include "resources/record_texts.h"
#include "resources/review_texts.h"
#include "shell/close_request.h"
#include "shell/debug_console.h"
#include "shell/game_file_dialog.h"
#include "shell/language.h"
#include "shell/match_boxes.h"
#include "shell/review_window.h"
#include "shell/spoken_game.h"
#include "shell/table_screen.h"
#include "shell/window_parts.h"
#include "table/fonts.h"
#include "table/frame_wait.h"
#include "table/modal_keeper.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/sound.h"
#include "table/target_dialog.h"

namespace quonder {

namespace {
constexpr char kCaption[] = "Quonder - Kvip for one, by the Quonder team";
}  // namespace

MainWindow::MainWindow(GameState& state, const QString& programDir, const QString& dataDir,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      s_(state),
      programDir_(programDir),
      dataDir_(dataDir),
      settings_(dataDir) {
  setWindowTitle(QString::fromLatin1(kCaption));
  ShortNameAfterDialogs(this, QStringLiteral("Quonder"));
  setFont(TahomaFont(8.25));
  new ModalKeeper(this);
  sound_ = new Sound(programDir, s_.soundOn, this);
  sound_->StartAfterFirstPaint(this);
  BuildControls();
  BuildMenus();
  const ScorePanel panel{computerRoundPoints, playerRoundPoints, computerKvips, playerKvips,
                         computerTotal,       playerTotal,       roundCaption};
  screen_ = std::make_unique<TableScreen>(s_, *this, *surface, *sound_, panel);
  boxes_ = std::make_unique<MatchBoxes>(s_, dataDir_, this);
  match_ = std::make_unique<Match>(s_, *screen_, dataDir_, *boxes_);
  fileDialog_ = std::make_unique<GameFileDialog>(this);
  screen_->SetSpokenGame(new SpokenGame(s_, *this));
  // The window manager's close while a question is open ends the game too.
  closeWatch_ = std::make_unique<BlockedCloseWatch>(
      this, [](QWidget* window) { static_cast<MainWindow*>(window)->EndAsClosed(); });
}

// A window that closed dropped the input held for it; the next one (a test's)
// starts afresh.
MainWindow::~MainWindow() { DropHeldInput(false); }

void MainWindow::BuildControls() {
  QWidget* client = MakeClientArea(this);
  client->setFixedSize(598, 530);
  setCentralWidget(client);

  surface = new PlayingSurface(s_, cards_, client);
  surface->setObjectName(QStringLiteral("surface"));
  surface->move(4, 4);
  connect(surface, &PlayingSurface::handChosen, this, &MainWindow::PlayHand);

  decorativeStrip = MakeDecorativeStrip(client);

  // Read aloud, the numbers are named by whose they are (shell/spoken_game.cpp).
  const QString zero = QStringLiteral("0");
  const QString noKvips = QStringLiteral("kvip x 0");
  const QString total = QStringLiteral("Total");
  const std::tuple<QLabel**, const char*, QRect, QString, double> labels[] = {
      {&computerCaption, "computerCaption", {484, 0, 109, 25}, "Computer", 14.25},
      {&computerRoundPoints, "computerRoundPoints", {484, 28, 109, 25}, zero, 14.25},
      {&computerKvips, "computerKvips", {484, 56, 109, 25}, noKvips, 11.25},
      {&computerTotalCaption, "computerTotalCaption", {484, 96, 109, 17}, total, 8.25},
      {&computerTotal, "computerTotal", {484, 112, 109, 25}, zero, 14.25},
      {&roundCaption, "roundCaption", {484, 240, 109, 21}, "Round", 11.25},
      {&playerName, "playerName", {484, 348, 109, 25}, "Human", 14.25},
      {&playerRoundPoints, "playerRoundPoints", {484, 376, 109, 25}, zero, 14.25},
      {&playerKvips, "playerKvips", {484, 404, 109, 25}, noKvips, 11.25},
      {&playerTotalCaption, "playerTotalCaption", {484, 444, 109, 17}, total, 8.25},
      {&playerTotal, "playerTotal", {484, 460, 109, 25}, zero, 14.25},
  };
  for (const auto& [member, name, geometry, text, points] : labels) {
    *member = MakeLabel(client, name, geometry, text, points);
  }
  // The values' spoken names follow the screen at once, also while a notice
  // holds the table still: the surface's description renames them.
  for (QLabel* value : {computerRoundPoints, playerRoundPoints, computerKvips, playerKvips,
                        computerTotal, playerTotal}) {
    WhenTextSet(value, [this] { surface->Describe(); });
  }
  languageCaption = MakeLabel(client, "languageCaption", {392, 508, 85, 13}, QString(), 8.25,
                              Qt::AlignLeft | Qt::AlignVCenter);
  SetFittedText(languageCaption, QStringLiteral("Language / Jezik:"));

  languageSelector = new QComboBox(client);
  languageSelector->setObjectName(QStringLiteral("languageSelector"));
  languageSelector->setGeometry(480, 504, 113, 21);
  languageSelector->setEditable(false);
  languageSelector->setFont(TahomaFont(8.25));
  // A screen reader reads the selector with its caption.
  languageCaption->setBuddy(languageSelector);
  connect(languageSelector, QOverload<int>::of(&QComboBox::activated), this,
          &MainWindow::LanguageChosen);
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [bar](const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  using W = MainWindow;
  using Command = void (W::*)();
  auto action = [this](QMenu* menu, const char* name, const char* caption, const char* shortcut,
                       Command command = nullptr) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    if (command) connect(a, &QAction::triggered, this, command);
    return a;
  };
  gameMenu = menu("gameMenu", QStringLiteral("&Game"));
  newGameAction = action(gameMenu, "newGameAction", "&New", "Ctrl+N", &W::NewGame);
  loadAction = action(gameMenu, "loadAction", "&Load", "Ctrl+L", &W::LoadGame);
  saveAction = action(gameMenu, "saveAction", "&Save", "Ctrl+S", &W::SaveGame);
  gameMenu->addSeparator();
  exitAction = action(gameMenu, "exitAction", "E&xit", "Ctrl+Q", &W::Exit);
  gameMenu->addSeparator();
  hintAction = action(gameMenu, "hintAction", "&Hint", "H", &W::ShowHint);
  reviewAction = action(gameMenu, "reviewAction", "Re&view", nullptr, &W::ShowReview);

  statsMenu = menu("statsMenu", QStringLiteral("&Stats"));
  statisticsAction = action(statsMenu, "statisticsAction", "&Game statistics",
                            "Ctrl+G", &W::ShowStatistics);
  highScoresAction = action(statsMenu, "highScoresAction", "&HighScores",
                            "Ctrl+H", &W::ShowHighScores);
  statsMenu->addSeparator();
  debugConsoleAction = action(statsMenu, "debugConsoleAction", "&Debug/Cheat",
                              "Ctrl+B", &W::OpenDebugConsole);
  statsMenu->addSeparator();
  recordAction = action(statsMenu, "recordAction", "&Record", nullptr, &W::ShowRecord);

  settingsMenu = menu("settingsMenu", QStringLiteral("Se&ttings"));
  playerNameAction = action(settingsMenu, "playerNameAction", "&Player name",
                            "Ctrl+P", &W::ChangePlayerName);
  soundAction = action(settingsMenu, "soundAction", "&Sound", "Ctrl+O", &W::ToggleSound);
  soundAction->setCheckable(true);
  soundAction->setChecked(true);
  languageAction = action(settingsMenu, "languageAction", "&Language",
                          "Ctrl+U", &W::ShowLanguageWindow);
  languageAction->setVisible(false);
  animationSpeedAction = action(settingsMenu, "animationSpeedAction", "&Animation speed",
                                "Ctrl+A", &W::ShowAnimationSpeed);
  cardBackAction = action(settingsMenu, "cardBackAction", "&Deck background",
                          "Ctrl+D", &W::ShowDeckBackground);
  opponentMenu = settingsMenu->addMenu(QStringLiteral("&Opponent"));
  opponentMenu->setObjectName(QStringLiteral("opponentMenu"));
  standardOpponentAction = action(opponentMenu, "standardOpponentAction", "&Standard", nullptr);
  strongOpponentAction = action(opponentMenu, "strongOpponentAction", "S&trong", nullptr);
  auto* opponents = new QActionGroup(this);
  for (QAction* a : {standardOpponentAction, strongOpponentAction}) {
    a->setCheckable(true);
    opponents->addAction(a);
  }
  standardOpponentAction->setChecked(true);
  connect(standardOpponentAction, &QAction::triggered, this,
          [this] { ChooseOpponent(Opponent::Standard); });
  connect(strongOpponentAction, &QAction::triggered, this,
          [this] { ChooseOpponent(Opponent::Strong); });

  helpMenu = menu("helpMenu", QStringLiteral("&Help"));
  helpContentsAction = action(helpMenu, "helpContentsAction", "&Help contents",
                              nullptr, &W::ShowHelp);
  aboutAction = action(helpMenu, "aboutAction", "&About", nullptr, &W::ShowAbout);

  // The Language item stays hidden, and a hidden item's shortcut is dead:
  // the window keeps Ctrl+U alive itself.
  languageShortcut_ = new QShortcut(languageAction->shortcut(), this);
  connect(languageShortcut_, &QShortcut::activated, this, &W::ShowLanguageWindow);
}

void MainWindow::Start() {
  InitGameState(s_);
  settings_.LoadSettings(s_);
  if (s_.animDelay == 0) s_.animDelay = 50000;
  if (s_.cardBack == 0) s_.cardBack = kFirstBackDesign;
  if (s_.playerName.empty()) s_.playerName = "Player";
  if (s_.languageName.empty()) s_.languageName = "Engleski";
  match_->ReadChosenOpponent();
  (match_->chosenOpponent() == Opponent::Strong ? strongOpponentAction : standardOpponentAction)
      ->setChecked(true);
  languageSelector->addItem(QStringLiteral("English"));
  languageSelector->addItem(QStringLiteral("Srpski"));
  ApplyLanguage();
  SetFittedText(roundCaption, LoadText(s_, 19) + QStringLiteral(" 1"));
  SetPlayerNameLabel();
  SetFittedText(computerRoundPoints, QStringLiteral("0"));
  SetFittedText(playerRoundPoints, QStringLiteral("0"));
  screen_->SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
  screen_->SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  SetFittedText(computerKvips, QStringLiteral("kvip x 0"));
  SetFittedText(playerKvips, QStringLiteral("kvip x 0"));

  if (cards_.Load(programDir_)) {
    cards_.Init(&s_.cardWidth, &s_.cardHeight);
    s_.cardsReady = true;
  } else {
    ShowBox(this, QMessageBox::NoIcon, QStringLiteral("Quonder"),
            QStringLiteral("Error Initialising Cards32.DLL"));
  }
  if (!s_.cardsReady) DisableAllControls();
  // A match kept when the window last closed comes back on the table.
  if (s_.cardsReady && match_->RestoreKept()) {
    screen_->ShowScores();
    // The leader in round points shows in red, as after every card.
    screen_->ShowRoundLeader();
    SetPlayerNameLabel();
    ShowOpponent();
    RepaintTable();
  }
  // What the last end, a signal's, had no window left to tell.
  boxes_->TellUnsaid();

  adjustSize();
  setFixedSize(size());
  surface->setFocus();
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // Runs once the whole window has been painted and shown.
  QTimer::singleShot(0, this, &MainWindow::AfterFirstPaint);
}

void MainWindow::AfterFirstPaint() {
  // Drawn at five sizes for the window system: a few milliseconds the
  // window can show sooner without.
  setWindowIcon(ProgramIcon());
  // A kept match that stopped in the middle of a move plays the rest of it
  // now, as a move does.
  if (match_->resumePending() && busy_ == 0) {
    RunMove([&] { match_->Resume(); });
    surface->Describe();
  }
}

void MainWindow::ApplyLanguage() {
  s_.stringBase = StringBaseFor(s_.languageName);
  const int index = LanguageIndexFor(s_.languageName);
  // Selecting the entry is itself a language choice: the name follows the
  // entry, so an unknown language ends up as English.
  {
    const QSignalBlocker block(languageSelector);
    languageSelector->setCurrentIndex(index);
    // Orca 43 reads a combo box with a caption by the caption alone and
    // finds no value in Qt's: the entry shown goes with it as its description.
    languageSelector->setAccessibleDescription(languageSelector->currentText());
  }
  s_.languageName = index == 1 ? "Srpski" : "Engleski";
  const std::pair<QMenu*, int> menus[] = {
      {gameMenu, 1}, {statsMenu, 6}, {settingsMenu, 10}, {helpMenu, 16}};
  for (const auto& [menu, n] : menus) menu->setTitle(LoadText(s_, n));
  const std::pair<QAction*, int> actions[] = {
      {newGameAction, 2},         {loadAction, 3},
      {saveAction, 4},            {exitAction, 5},
      {statisticsAction, 7},      {highScoresAction, 8},
      {debugConsoleAction, 9},    {playerNameAction, 11},
      {soundAction, 12},          {languageAction, 13},
      {animationSpeedAction, 14}, {cardBackAction, 15},
      {helpContentsAction, 17},   {aboutAction, 18}};
  for (const auto& [a, n] : actions) a->setText(LoadText(s_, n));
  recordAction->setText(QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::MenuCaption)));
  auto text = [this](OpponentText t) {
    return QString::fromLatin1(OpponentTextFor(s_.stringBase, t));
  };
  hintAction->setText(text(OpponentText::Hint));
  reviewAction->setText(QString::fromLatin1(ReviewTextFor(s_.stringBase, ReviewText::MenuCaption)));
  if (review_) review_->Retranslate();
  opponentMenu->setTitle(text(OpponentText::OpponentMenu));
  standardOpponentAction->setText(text(OpponentText::Standard));
  strongOpponentAction->setText(text(OpponentText::Strong));
  SetFittedText(roundCaption, LoadText(s_, 19) + QLatin1Char(' ') +
                                 QString::number(s_.roundNumber == 0 ? 1 : s_.roundNumber));
  ShowOpponent();
  // Read aloud, the table follows the language too.
  surface->Describe();
}

void MainWindow::LanguageChosen(int index) {
  s_.languageName = index == 1 ? "Srpski" : "Engleski";
  ApplyLanguage();
  surface->setFocus();
}

void MainWindow::SetPlayerNameLabel() {
  SetFittedText(playerName, QString::fromStdString(s_.playerName));
}

void MainWindow::RepaintTable() {
  surface->ResetSurface();
  surface->RedrawTable();
}

void MainWindow::DisableAllControls() {
  languageShortcut_->setEnabled(false);
  for (QWidget* w : centralWidget()->findChildren<QWidget*>()) w->setEnabled(false);
  for (QAction* top : menuBar()->actions()) {
    if (QMenu* menu = top->menu()) {
      for (QAction* a : menu->actions()) a->setEnabled(false);
    }
    top->setEnabled(false);
  }
}

template <typename F>
void MainWindow::RunMove(F&& step) {
  ++busy_;
  // The console keeps still while the move runs.
  const QPointer<DebugConsole> console = console_;
  if (console) console->HoldTicks();
  step();
  if (console) console->ReleaseTicks();
  --busy_;
  // What the player clicked and typed meanwhile is handled next, in order.
  if (busy_ == 0) ReleaseHeldInput();
  if (busy_ == 0 && closePending_) {
    closePending_ = false;
    SetWaitsEnded(false);
    close();
  }
}

void MainWindow::PlayHand(int n) {
  if (busy_ > 0) return;
  surface->ClearHint();
  RunMove([&] { match_->PlayCard(n); });
  surface->Describe();
}

void MainWindow::NewGame() {
  if (busy_ > 0) return;
  RunMove([&] {
    if (s_.gameInProgress && ShowBox(this, QMessageBox::Question, LoadText(s_, 41),
                                     LoadText(s_, 42), QMessageBox::Yes | QMessageBox::No) !=
                                 QMessageBox::Yes) {
      return;
    }
    if (match_->Leave()) CloseDebugConsole();
    int target = 0;
    {
      // The dialog is gone before the deal starts, as every notice is: a
      // hidden window of ours must not stay in the way of the focus.
      TargetDialog dialog(s_, this);
      dialog.exec();
      target = dialog.target();
    }
    // The table takes the keys 1 to 4 from here on, also on a desktop that
    // does not hand the focus back by itself.
    activateWindow();
    surface->setFocus();
    surface->ClearHint();
    match_->Begin(target);
    ShowOpponent();
  });
  surface->Describe();
}

void MainWindow::ChooseOpponent(Opponent opponent) {
  match_->ChooseOpponent(opponent);
  (opponent == Opponent::Strong ? strongOpponentAction : standardOpponentAction)->setChecked(true);
  if (s_.gameInProgress && opponent != match_->opponent()) {
    ShowBox(this, QMessageBox::Information, QStringLiteral("Quonder"),
            QString::fromLatin1(OpponentTextFor(s_.stringBase, OpponentText::NextMatch)));
  }
}

void MainWindow::ShowOpponent() {
  // Against the standard computer the caption stays as it always was.
  const bool strong = match_->opponent() == Opponent::Strong;
  if (!strong && computerCaption->text() == QLatin1String("Computer")) return;
  SetFittedText(computerCaption,
                strong ? QString::fromLatin1(OpponentTextFor(s_.stringBase, OpponentText::StrongCaption))
                       : QStringLiteral("Computer"));
}

void MainWindow::ShowHint() {
  if (busy_ > 0) return;
  const std::optional<int> slot = match_->Hint();
  if (!slot) return;
  surface->MarkHint(*slot);
  surface->setFocus();
}

void MainWindow::ToggleSound() {
  s_.soundOn = !s_.soundOn;
  soundAction->setChecked(s_.soundOn);
  ShowBox(this, QMessageBox::Information, LoadText(s_, 49), LoadText(s_, s_.soundOn ? 51 : 50));
}

void MainWindow::Exit() {
  // Nothing is kept: a match left this way is given up.
  match_->Exit();
  QApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Keys held back meanwhile (Ctrl+N pressed during the last move) would
  // open a question once the move is over: the window is going.
  DropHeldInput(true);
  if (busy_ > 0) {
    // A move is under way: it runs to its end at once, with no flight, wait,
    // cue, notice or box, and the window closes as soon as it is done.
    boxes_->Silence();
    closePending_ = true;
    screen_->Hurry();
    match_->Hurry();
    SetWaitsEnded(true);
    event->ignore();
    return;
  }
  match_->Keep();
  // The review's window goes with the game's; a review still running stops.
  if (review_) review_->close();
  if (s_.cardsReady) cards_.Term();
  // The settings are written on the match's writer, after the kept file: a
  // disk that does not answer holds the close for a moment only. The window
  // is gone: standard error is the one place left to say what failed.
  match_->WriteAtClose([store = settings_, state = s_] {
    if (const std::optional<QString> failure = store.SaveSettings(state)) {
      std::fprintf(stderr, "quonder: %s\n", failure->toLocal8Bit().constData());
      std::fflush(stderr);
      return false;
    }
    return true;
  }, 200);
  event->accept();
  // Whatever still holds the process (a disk that does not answer) holds
  // it no longer than a second from here.
  emit endBegun();
}

}  // namespace quonder
