#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include "resources/pictures.h"
#include "shell/debug_console.h"
#include "shell/language.h"
#include "table/fonts.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/sound.h"
#include "table/target_dialog.h"

namespace quonder {

namespace {

constexpr char kCaption[] = "Quonder - Kvip for one, by the Quonder team";

// The central area also draws the four lines that frame the totals.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (int y : {92, 140, 440, 488}) p.drawLine(480, y, 596, y);
  }
};

// The strip follows the window's colour and the screen's density, so its
// suits stay visible under any theme.
class DecorativeStripLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::Polish:
      case QEvent::Show:
      case QEvent::PaletteChange:
      case QEvent::ScreenChangeInternal:
        Refresh();
        break;
      default:
        break;
    }
    return QLabel::event(event);
  }

 private:
  void Refresh() {
    const qreal dpr = devicePixelRatioF();
    const QColor window = palette().color(QPalette::Active, QPalette::Window);
    if (dpr == dpr_ && window == window_) return;
    dpr_ = dpr;
    window_ = window;
    setPixmap(QPixmap::fromImage(DecorativeStripOn(window, dpr)));
  }
  qreal dpr_ = 0;
  QColor window_;
};

QLabel* MakeLabel(QWidget* parent, QRect geometry, const QString& text, double points,
                  Qt::Alignment align = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(TahomaFont(points));
  label->setAlignment(align);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

MainWindow::MainWindow(GameState& state, const QString& programDir, const QString& dataDir,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      s_(state),
      programDir_(programDir),
      dataDir_(dataDir),
      settings_(dataDir),
      game_(state, *this, random_) {
  setWindowTitle(QString::fromLatin1(kCaption));
  setFont(TahomaFont(8.25));
  sound_ = new Sound(programDir, s_.soundOn, this);
  sound_->StartAfterFirstPaint(this);
  BuildControls();
  BuildMenus();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  auto* client = new ClientArea(this);
  client->setFixedSize(598, 530);
  setCentralWidget(client);

  Picture1 = new PlayingSurface(s_, cards_, client);
  Picture1->move(4, 4);
  connect(Picture1, &PlayingSurface::handChosen, this, &MainWindow::PlayHand);

  // The 30-pixel picture lies at the top of its 33-pixel box.
  Picture3 = new DecorativeStripLabel(client);
  Picture3->setGeometry(4, 494, 381, 33);
  Picture3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Label1 = MakeLabel(client, {484, 0, 109, 25}, QStringLiteral("Computer"), 14.25);
  Label3 = MakeLabel(client, {484, 28, 109, 25}, QStringLiteral("0"), 14.25);
  Label5 = MakeLabel(client, {484, 56, 109, 25}, QStringLiteral("kvip x 0"), 11.25);
  Label9 = MakeLabel(client, {484, 96, 109, 17}, QStringLiteral("Total"), 8.25);
  Label7 = MakeLabel(client, {484, 112, 109, 25}, QStringLiteral("0"), 14.25);
  Label11 = MakeLabel(client, {484, 240, 109, 21}, QStringLiteral("Round"), 11.25);
  Label2 = MakeLabel(client, {484, 348, 109, 25}, QStringLiteral("Human"), 14.25);
  Label4 = MakeLabel(client, {484, 376, 109, 25}, QStringLiteral("0"), 14.25);
  Label6 = MakeLabel(client, {484, 404, 109, 25}, QStringLiteral("kvip x 0"), 11.25);
  Label10 = MakeLabel(client, {484, 444, 109, 17}, QStringLiteral("Total"), 8.25);
  Label8 = MakeLabel(client, {484, 460, 109, 25}, QStringLiteral("0"), 14.25);
  Label13 = MakeLabel(client, {392, 508, 85, 13}, QStringLiteral("Language / Jezik:"), 8.25,
                      Qt::AlignLeft | Qt::AlignVCenter);

  Combo1 = new QComboBox(client);
  Combo1->setGeometry(480, 504, 113, 21);
  Combo1->setEditable(false);
  Combo1->setFont(TahomaFont(8.25));
  connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::LanguageChosen);
}

void MainWindow::BuildMenus() {
  auto action = [](QMenu* menu, const char* caption, const char* shortcut) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    if (shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return a;
  };
  QMenuBar* bar = menuBar();
  mnuGame = bar->addMenu(QStringLiteral("&Game"));
  mnuNew = action(mnuGame, "&New", "Ctrl+N");
  mnuLoad = action(mnuGame, "&Load", "Ctrl+L");
  mnuSave = action(mnuGame, "&Save", "Ctrl+S");
  mnuGame->addSeparator();
  mnuExit = action(mnuGame, "E&xit", "Ctrl+Q");

  mnuStats = bar->addMenu(QStringLiteral("&Stats"));
  mnuGeneralStatistics = action(mnuStats, "&Game statistics", "Ctrl+G");
  mnuHighScores = action(mnuStats, "&HighScores", "Ctrl+H");
  mnuStats->addSeparator();
  mnuDebug = action(mnuStats, "&Debug/Cheat", "Ctrl+B");

  mnuSettings = bar->addMenu(QStringLiteral("Se&ttings"));
  mnuPlayerName = action(mnuSettings, "&Player name", "Ctrl+P");
  mnuSound = action(mnuSettings, "&Sound", "Ctrl+O");
  mnuSound->setCheckable(true);
  mnuSound->setChecked(true);
  mnuLanguage = action(mnuSettings, "&Language", "Ctrl+U");
  mnuLanguage->setVisible(false);
  mnuAnimationSpeed = action(mnuSettings, "&Animation speed", "Ctrl+A");
  mnuDeckBackground = action(mnuSettings, "&Deck background", "Ctrl+D");

  mnuHelp = bar->addMenu(QStringLiteral("&Help"));
  mnuRules = action(mnuHelp, "&Help contents", nullptr);
  mnuAbout = action(mnuHelp, "&About", nullptr);

  const std::pair<QAction*, void (MainWindow::*)()> commands[] = {
      {mnuNew, &MainWindow::NewGame},
      {mnuLoad, &MainWindow::LoadGame},
      {mnuSave, &MainWindow::SaveGame},
      {mnuExit, &MainWindow::Exit},
      {mnuGeneralStatistics, &MainWindow::ShowStatistics},
      {mnuHighScores, &MainWindow::ShowHighScores},
      {mnuDebug, &MainWindow::OpenDebugConsole},
      {mnuPlayerName, &MainWindow::ChangePlayerName},
      {mnuSound, &MainWindow::ToggleSound},
      {mnuLanguage, &MainWindow::ShowLanguageWindow},
      {mnuAnimationSpeed, &MainWindow::ShowAnimationSpeed},
      {mnuDeckBackground, &MainWindow::ShowDeckBackground},
      {mnuRules, &MainWindow::ShowHelp},
      {mnuAbout, &MainWindow::ShowAbout},
  };
  for (const auto& [a, slot] : commands) connect(a, &QAction::triggered, this, slot);
  // The Language item stays hidden, and a hidden item's shortcut is dead:
  // the window keeps Ctrl+U alive itself.
  languageShortcut_ = new QShortcut(mnuLanguage->shortcut(), this);
  connect(languageShortcut_, &QShortcut::activated, this, &MainWindow::ShowLanguageWindow);
}

void MainWindow::Start() {
  InitGameState(s_);
  settings_.LoadSettings(s_);
  if (s_.animDelay == 0) s_.animDelay = 50000;
  if (s_.cardBack == 0) s_.cardBack = kFirstBackDesign;
  if (s_.playerName.empty()) s_.playerName = "Player";
  if (s_.languageName.empty()) s_.languageName = "Engleski";
  Combo1->addItem(QStringLiteral("English"));
  Combo1->addItem(QStringLiteral("Srpski"));
  ApplyLanguage();
  Label11->setText(LoadText(s_, 19) + QStringLiteral(" 1"));
  SetPlayerNameLabel();
  Label3->setText(QStringLiteral("0"));
  Label4->setText(QStringLiteral("0"));
  SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
  SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  Label5->setText(QStringLiteral("kvip x 0"));
  Label6->setText(QStringLiteral("kvip x 0"));

  if (cards_.Load(programDir_)) {
    cards_.Init(&s_.cardWidth, &s_.cardHeight);
    s_.cardsReady = true;
  } else {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quonder"),
                    QStringLiteral("Error Initialising Cards32.DLL"), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
  if (!s_.cardsReady) DisableAllControls();

  adjustSize();
  setFixedSize(size());
  Picture1->setFocus();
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
}

void MainWindow::ApplyLanguage() {
  s_.stringBase = StringBaseFor(s_.languageName);
  const int index = LanguageIndexFor(s_.languageName);
  // Selecting the entry is itself a language choice: the name follows the
  // entry, so an unknown language ends up as English.
  {
    const QSignalBlocker block(Combo1);
    Combo1->setCurrentIndex(index);
  }
  s_.languageName = index == 1 ? "Srpski" : "Engleski";
  const std::pair<QMenu*, int> menus[] = {
      {mnuGame, 1}, {mnuStats, 6}, {mnuSettings, 10}, {mnuHelp, 16}};
  for (const auto& [menu, n] : menus) menu->setTitle(LoadText(s_, n));
  const std::pair<QAction*, int> actions[] = {
      {mnuNew, 2},           {mnuLoad, 3},           {mnuSave, 4},           {mnuExit, 5},
      {mnuGeneralStatistics, 7}, {mnuHighScores, 8}, {mnuDebug, 9},          {mnuPlayerName, 11},
      {mnuSound, 12},        {mnuLanguage, 13},      {mnuAnimationSpeed, 14}, {mnuDeckBackground, 15},
      {mnuRules, 17},        {mnuAbout, 18}};
  for (const auto& [a, n] : actions) a->setText(LoadText(s_, n));
  Label11->setText(LoadText(s_, 19) + QLatin1Char(' ') +
                   QString::number(s_.roundNumber == 0 ? 1 : s_.roundNumber));
}

void MainWindow::LanguageChosen(int index) {
  s_.languageName = index == 1 ? "Srpski" : "Engleski";
  ApplyLanguage();
  Picture1->setFocus();
}

void MainWindow::SetPlayerNameLabel() { SetFittedText(Label2, QString::fromStdString(s_.playerName)); }

void MainWindow::RepaintTable() {
  Picture1->ResetSurface();
  Picture1->RedrawTable();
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
  if (busy_ == 0 && closePending_) {
    closePending_ = false;
    close();
  }
}

void MainWindow::PlayHand(int n) {
  if (busy_ > 0) return;
  RunMove([&] { game_.PlayCard(n); });
  Picture1->Describe();
}

void MainWindow::NewGame() {
  if (busy_ > 0) return;
  RunMove([&] {
    if (s_.gameInProgress) {
      QMessageBox box(QMessageBox::Question, LoadText(s_, 41), LoadText(s_, 42),
                      QMessageBox::Yes | QMessageBox::No, this);
      box.setTextFormat(Qt::PlainText);
      if (box.exec() != QMessageBox::Yes) return;
      s_.gameInProgress = false;
    }
    const bool cheater = s_.cheaterMode;
    game_.ResetMatch();  // clears cheater mode too
    if (cheater) CloseDebugConsole();
    TargetDialog dialog(s_, this);
    dialog.exec();
    // The table takes the keys 1 to 4 from here on, also on a desktop that
    // does not hand the focus back by itself.
    activateWindow();
    Picture1->setFocus();
    game_.SetTarget(dialog.target());
    game_.StartRound();
  });
  Picture1->Describe();
}

void MainWindow::ToggleSound() {
  s_.soundOn = !s_.soundOn;
  mnuSound->setChecked(s_.soundOn);
  QMessageBox box(QMessageBox::Information, LoadText(s_, 49), LoadText(s_, s_.soundOn ? 51 : 50),
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void MainWindow::Exit() { QApplication::exit(0); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (busy_ > 0) {
    // A move is under way: the window closes as soon as it is done.
    closePending_ = true;
    event->ignore();
    return;
  }
  if (s_.cardsReady) cards_.Term();
  settings_.SaveSettings(s_);
  event->accept();
}

}  // namespace quonder
