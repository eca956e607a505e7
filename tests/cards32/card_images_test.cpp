// What the table relies on from every card image: exact 71 x 96 coverage,
// opacity, a distinct picture per card and per back, and real detail on
// dense screens.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "table/card_library.h"

namespace quonder {
namespace {

constexpr int kWidth = 71;
constexpr int kHeight = 96;
constexpr int kOffset = 5;  // logical pixels of margin around each card

struct Drawn {
  int card;
  int mode;
};

std::vector<Drawn> AllImages() {
  std::vector<Drawn> all;
  for (int card = 0; card < 52; ++card) all.push_back({card, 0});
  for (int back = 54; back <= 65; ++back) all.push_back({back, 1});
  return all;
}

class CardImagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cards_ = new CardLibrary;
    ASSERT_TRUE(cards_->Load(QUONDER_PROGRAM_DIR));
  }
  static void TearDownTestSuite() {
    cards_->Term();
    delete cards_;
    cards_ = nullptr;
  }

  // A transparent canvas with room around the card; the card lands at
  // (kOffset, kOffset) in logical pixels.
  static QImage Draw(int card, int mode, qreal ratio) {
    const int w = qRound((kWidth + 2 * kOffset) * ratio);
    const int h = qRound((kHeight + 2 * kOffset) * ratio);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cards_->Draw(painter, kOffset, kOffset, card, mode);
    return image;
  }

  static QImage Card(const QImage& canvas) {
    const qreal r = canvas.devicePixelRatio();
    return canvas.copy(qRound(kOffset * r), qRound(kOffset * r), qRound(kWidth * r),
                       qRound(kHeight * r));
  }

  static CardLibrary* cards_;
};

CardLibrary* CardImagesTest::cards_ = nullptr;

TEST_F(CardImagesTest, EveryImageIsOpaqueAndCoversExactlyItsRectangle) {
  for (qreal ratio : {1.0, 2.0}) {
    for (const Drawn& d : AllImages()) {
      SCOPED_TRACE(testing::Message()
                   << "card " << d.card << " mode " << d.mode << " ratio " << ratio);
      const QImage image = Draw(d.card, d.mode, ratio);
      const QRect inside(qRound(kOffset * ratio), qRound(kOffset * ratio), qRound(kWidth * ratio),
                         qRound(kHeight * ratio));
      int holes = 0, spills = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const int alpha = qAlpha(image.pixel(x, y));
          if (inside.contains(x, y))
            holes += alpha != 255;
          else
            spills += alpha != 0;
        }
      EXPECT_EQ(holes, 0);
      EXPECT_EQ(spills, 0);
    }
  }
}

TEST_F(CardImagesTest, EveryFaceAndEveryBackIsItsOwnPicture) {
  const std::vector<Drawn> all = AllImages();
  std::vector<QImage> images;
  for (const Drawn& d : all) images.push_back(Card(Draw(d.card, d.mode, 1)));
  for (size_t a = 0; a < all.size(); ++a)
    for (size_t b = a + 1; b < all.size(); ++b)
      EXPECT_NE(images[a], images[b]) << all[a].card << " looks like " << all[b].card;
}

// The suit order within a rank is clubs, diamonds, hearts, spades; only the
// middle two may carry red ink.
TEST_F(CardImagesTest, DiamondsAndHeartsAreRedClubsAndSpadesAreNot) {
  for (int card = 0; card < 40; ++card) {
    const QImage image = Card(Draw(card, 0, 1));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
      }
    const int suit = card % 4;
    if (suit == 1 || suit == 2)
      EXPECT_GT(red, 40) << "card " << card;
    else
      EXPECT_EQ(red, 0) << "card " << card;
  }
}

// At ratio 2 the card is painted for 142 x 192 device pixels, not blown up
// from the 71 x 96 picture. Drawing at ratio 1 first also shows that the
// cache keeps the two apart.
TEST_F(CardImagesTest, DenseScreensGetFullResolutionPictures) {
  for (const Drawn& d : AllImages()) {
    SCOPED_TRACE(testing::Message() << "card " << d.card << " mode " << d.mode);
    const QImage small = Card(Draw(d.card, d.mode, 1));
    const QImage large = Card(Draw(d.card, d.mode, 2));
    ASSERT_EQ(large.size(), QSize(2 * kWidth, 2 * kHeight));

    // A blown-up picture has uniform 2 x 2 blocks; a sharp one does not.
    const QImage blown = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differing = 0;
    for (int y = 0; y < large.height(); ++y)
      for (int x = 0; x < large.width(); ++x) differing += large.pixel(x, y) != blown.pixel(x, y);
    EXPECT_GT(differing, large.width() * large.height() / 50);

    // Still the same picture: shrunk back it stays close to the small one.
    const QImage shrunk =
        large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double error = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x) {
        const QColor a = small.pixelColor(x, y), b = shrunk.pixelColor(x, y);
        error += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                 std::abs(a.blue() - b.blue());
      }
    EXPECT_LT(error / (3.0 * small.width() * small.height()), 24.0);
  }
}

TEST_F(CardImagesTest, CardsOutsideTheDeckOrModesOtherThanFaceAndBackDrawNothing) {
  const Drawn invalid[] = {{-1, 0}, {52, 0}, {54, 0}, {53, 1}, {66, 1},
                           {0, 1},  {54, 2}, {5, 2},  {5, -1}};
  QImage blank(qRound((kWidth + 2 * kOffset) * 2.0), qRound((kHeight + 2 * kOffset) * 2.0),
               QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  for (const Drawn& d : invalid) {
    QImage image = Draw(d.card, d.mode, 2);
    image.setDevicePixelRatio(1);
    EXPECT_EQ(image, blank) << "card " << d.card << " mode " << d.mode;
  }
}

// The bare entry points, as another program would call them.
TEST(Cards32EntryPointsTest, ReportAndDrawAsDocumented) {
  QLibrary library(QStringLiteral(QUONDER_PROGRAM_DIR "/cards32"));
  ASSERT_TRUE(library.load()) << library.errorString().toStdString();
  auto init = reinterpret_cast<int (*)(int*, int*)>(library.resolve("cdtInit"));
  auto draw =
      reinterpret_cast<int (*)(void*, int, int, int, int, unsigned)>(library.resolve("cdtDraw"));
  auto term = reinterpret_cast<int (*)()>(library.resolve("cdtTerm"));
  ASSERT_TRUE(init && draw && term);

  int width = 0, height = 0;
  EXPECT_NE(init(&width, &height), 0);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);

  QImage first(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  first.fill(Qt::transparent);
  QImage again = first;
  {
    QPainter painter(&first);
    EXPECT_NE(draw(&painter, 0, 0, 37, 0, 0xFFFFFF), 0);
    EXPECT_NE(draw(&painter, 0, 0, 65, 1, 0xFFFFFF), 0);
    EXPECT_EQ(draw(&painter, 0, 0, 52, 0, 0xFFFFFF), 0);
    EXPECT_EQ(draw(&painter, 0, 0, 37, 3, 0xFFFFFF), 0);
  }
  EXPECT_EQ(draw(nullptr, 0, 0, 37, 0, 0xFFFFFF), 0);

  // After the cache is dropped the same pictures come back.
  EXPECT_NE(term(), 0);
  {
    QPainter painter(&again);
    draw(&painter, 0, 0, 37, 0, 0xFFFFFF);
    draw(&painter, 0, 0, 65, 1, 0xFFFFFF);
  }
  EXPECT_EQ(first, again);
}

}  // namespace
}  // namespace quonder
