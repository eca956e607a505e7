// The window under light and dark colour schemes: the score panel's labels,
// the decorative strip, the viewer's coloured cells and the speed slider's
// ticks stay readable, a disabled window greys its labels alike but not its
// strip, and the strip and the language caption sit where the design puts
// them.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "records/windows/hiscores_window.h"
#include "table/animation_speed_dialog.h"
#include "table/fonts.h"
#include "table/playing_surface.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

double Luminance(QRgb rgb) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The "darker" scheme a dark desktop hands Qt programs (qt6ct), in the
// order of QPalette's colour roles.
QPalette DarkerPalette() {
  const char* const active[] = {
      "#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
      "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
      "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff"};
  QPalette palette;
  for (int role = 0; role < 21; ++role) {
    const QColor colour = QColor::fromString(QLatin1String(active[role]));
    const auto r = static_cast<QPalette::ColorRole>(role);
    palette.setColor(QPalette::Active, r, colour);
    palette.setColor(QPalette::Inactive, r, colour);
    palette.setColor(QPalette::Disabled, r, colour);
  }
  for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                QPalette::HighlightedText})
    palette.setColor(QPalette::Disabled, r, QColor(0x80, 0x80, 0x80));
  return palette;
}

struct Scheme {
  const char* name;
  bool dark;
};
void PrintTo(const Scheme& s, std::ostream* out) { *out << s.name; }

// Fusion with its own light palette, or with the dark one, for one test.
class ThemeTest : public ::testing::TestWithParam<Scheme> {
 protected:
  void SetUp() override {
    oldStyle_ = QApplication::style()->name();
    oldPalette_ = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(GetParam().dark ? DarkerPalette() : QApplication::style()->standardPalette());
  }
  void TearDown() override {
    QApplication::setStyle(QStyleFactory::create(oldStyle_));
    QApplication::setPalette(oldPalette_);
  }

  // The colour behind a label (its corner) and the colour of its text: the
  // pixel that stands out most from that.
  static std::pair<QRgb, QRgb> BackgroundAndText(QWidget* label) {
    const QImage image = label->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QRgb text = background;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (Contrast(image.pixel(x, y), background) > Contrast(text, background)) text = image.pixel(x, y);
      }
    }
    return {background, text};
  }

 private:
  QString oldStyle_;
  QPalette oldPalette_;
};

// A started window whose player has just captured the table's lone card:
// the player's round points are red, the computer's are not.
struct PlayerLeads {
  explicit PlayerLeads(const ProgramFolder& folder) : w(folder) {
    GameState& s = w.state;
    s.animDelay = 0;
    s.gameInProgress = true;
    s.roundNumber = 1;
    s.targetPoints = s.chosenTarget = 101;
    s.turn = kPlayer;
    s.playerHand = {5, 20, kNoCard, kNoCard};    // Two of diamonds, Six of clubs
    s.computerHand = {13, 30, kNoCard, kNoCard};  // Four of diamonds, Eight of hearts
    s.tableCards[0] = 6;                          // Two of hearts
    s.tableCount = 1;
    w.window->show();
    w.window->RepaintTable();
    w.window->PlayHand(1);
  }
  StartedWindow w;
};

TEST_P(ThemeTest, RoundPointsStandOutFromTheWindowInBlackAndInRed) {
  ProgramFolder folder;
  PlayerLeads game(folder);
  MainWindow& m = *game.w.window;
  ASSERT_GT(game.w.state.playerRoundPoints, game.w.state.computerRoundPoints);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));

  const auto [computerBack, computerText] = BackgroundAndText(Controls(m).computerRoundPoints);
  const auto [playerBack, playerText] = BackgroundAndText(Controls(m).playerRoundPoints);
  // Not red: the window's own text colour, which themes keep readable.
  EXPECT_EQ(Controls(m).computerRoundPoints->palette().color(QPalette::WindowText),
            m.palette().color(QPalette::WindowText));
  EXPECT_EQ(computerBack, m.palette().color(QPalette::Window).rgb());
  EXPECT_GE(Contrast(computerText, computerBack), 4.5);
  // Red stays red.
  EXPECT_EQ(Controls(m).playerRoundPoints->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_GT(qRed(playerText), 2 * qGreen(playerText));
  EXPECT_GE(Contrast(playerText, playerBack), 3.0);
}

TEST_P(ThemeTest, StripSuitsStandOutFromTheWindowAndTheStripStartsAtY494) {
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  EXPECT_EQ(Controls(m).decorativeStrip->geometry(), QRect(4, 494, 381, 33));
  const QImage strip = Controls(m).decorativeStrip->grab().toImage();
  const QRgb window = m.palette().color(QPalette::Window).rgb();
  // The picture's top: its gold rule is on its fifth row, the box's fifth.
  auto rowTouched = [&](int y) { return strip.pixel(190, y) != window; };
  EXPECT_FALSE(rowTouched(3));
  EXPECT_TRUE(rowTouched(4));
  // Thirteen suits 26 pixels apart, clubs, diamonds, hearts, spades and
  // again; those away from the faded ends are drawn at full strength.
  const QRgb behind = strip.pixel(190, 31);
  EXPECT_EQ(behind, window);
  for (int i = 3; i <= 9; ++i) {
    const int x = static_cast<int>(34.5 + 26 * i);
    SCOPED_TRACE(::testing::Message() << "suit " << i);
    EXPECT_GE(Contrast(strip.pixel(x, 15), behind), 3.0);
  }
}

// The viewer's coloured cells carry their own text colour, whatever the
// theme's text; the other cells keep the theme's.
TEST_P(ThemeTest, ViewerCellsAreReadableOnTheirColours) {
  ProgramFolder folder;
  folder.Write(QStringLiteral("HighScores.dat"), QByteArray());  // a short file reads as defaults
  StartedWindow w(folder);
  ModalHand hand;
  HiscoresWindow viewer(folder.file(QStringLiteral("HighScores.dat")), QString(), w.window.get());
  viewer.LoadTable();
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  const auto& best = viewer.recordValues[0];
  const std::pair<QLabel*, const char*> cells[] = {
      {best[0][2], "best difference (green)"},   {best[1][2], "worst difference (red)"},
      {best[2][3], "shortest rounds (green)"},    {best[3][3], "longest rounds (red)"},
      {best[0][0], "player's points (plain)"},    {viewer.holderNames[0][0], "holder (plain)"},
  };
  for (const auto& [label, what] : cells) {
    SCOPED_TRACE(what);
    const auto [back, text] = BackgroundAndText(label);
    EXPECT_NE(text, back) << "no text drawn";
    EXPECT_GE(Contrast(text, back), 4.5);
  }
}

// The speed slider's tick marks stand out from the window.
TEST_P(ThemeTest, SpeedSliderTicksShow) {
  ProgramFolder folder;
  StartedWindow w(folder);
  AnimationSpeedDialog dialog(w.state, w.window->cards(), w.window.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QImage slider = dialog.speedSlider->grab().toImage();
  const QRgb window = dialog.palette().color(QPalette::Window).rgb();
  ASSERT_EQ(slider.pixel(0, 0), window);
  // The ticks lie under the groove; the handle sits at the right end.
  double strongest = 1.0;
  int columns = 0;
  for (int x = 0; x < slider.width() * 4 / 5; ++x) {
    double column = 1.0;
    for (int y = slider.height() - 6; y < slider.height(); ++y) {
      column = std::max(column, Contrast(slider.pixel(x, y), window));
    }
    if (column > 1.5) ++columns;
    strongest = std::max(strongest, column);
  }
  EXPECT_GE(columns, 8) << "tick marks drawn";
  EXPECT_GE(strongest, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ThemeTest,
                         ::testing::Values(Scheme{"light", false}, Scheme{"darker", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the card library the window is disabled, and every label greys
// the same way, the round points included.
TEST(DisabledWindow, RoundPointsGreyLikeTheOtherLabels) {
  ProgramFolder folder(/*withCards=*/false);
  ModalHand hand;
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  ASSERT_FALSE(w.state.cardsReady);
  const QColor grey = Controls(m).computerKvips->palette().color(Controls(m).computerKvips->foregroundRole());
  EXPECT_NE(grey, Controls(m).computerKvips->palette().color(QPalette::Active, QPalette::WindowText));
  for (QLabel* label : {Controls(m).computerRoundPoints, Controls(m).playerRoundPoints}) {
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(label->palette().color(label->foregroundRole()), grey);
  }
}


// The strip is a picture, not a control: a disabled window shows it as an
// enabled one does.
TEST(DisabledWindow, StripKeepsItsPicture) {
  ProgramFolder withCards;
  ProgramFolder withoutCards(/*withCards=*/false);
  ModalHand hand;
  StartedWindow enabled(withCards);
  StartedWindow disabled(withoutCards);
  ASSERT_FALSE(disabled.state.cardsReady);
  ASSERT_FALSE(Controls(*disabled.window).languageSelector->isEnabled());
  EXPECT_EQ(Controls(*disabled.window).decorativeStrip->grab().toImage(),
            Controls(*enabled.window).decorativeStrip->grab().toImage());
}

// The language caption fits its box in Tahoma and in the face that stands
// in for it, as the other captions do.
TEST(LanguageCaption, FitsWithAndWithoutTahoma) {
  for (const bool wineFonts : {true, false}) {
    SCOPED_TRACE(wineFonts ? "Tahoma" : "fallback");
    IgnoreWineFonts(!wineFonts);
    ProgramFolder folder;
    StartedWindow w(folder);
    const QLabel* caption = Controls(*w.window).languageCaption;
    const QFontMetrics m(caption->font());
    EXPECT_EQ(caption->text(), QStringLiteral("Language / Jezik:"));
    EXPECT_LE(m.horizontalAdvance(caption->text()), caption->width());
    EXPECT_LE(m.height(), caption->height());
  }
  IgnoreWineFonts(false);
}

}  // namespace
}  // namespace quonder::testing
