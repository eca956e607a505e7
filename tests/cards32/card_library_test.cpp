/*
 * Checks CardLibrary against a complete library, an empty folder and a partial library, by the
 * load result, the size reported and the pixels left on a transparent canvas.
 */
#include "table/card_library.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace quonder {
namespace {

QImage Transparent() {
  QImage image(100, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

TEST(CardLibraryTest, LoadsTheBuiltLibraryAndReportsTheCardSize) {
  CardLibrary cards;
  ASSERT_TRUE(cards.Load(QUONDER_PROGRAM_DIR));
  EXPECT_TRUE(cards.loaded());
  int width = 0, height = 0;
  cards.Init(&width, &height);
  EXPECT_EQ(width, 71);
  EXPECT_EQ(height, 96);

  QImage image = Transparent();
  {
    QPainter painter(&image);
    cards.Draw(painter, 3, 4, 0, 0);
  }
  // The card's left edge is at x = 3, so x = 2 in the same row must stay transparent.
  EXPECT_EQ(qAlpha(image.pixel(3, 4)), 255);
  EXPECT_EQ(qAlpha(image.pixel(2, 4)), 0);
  cards.Term();
}

// Start-up must be able to tell a missing or foreign library apart, and
// every call must then be harmless.
TEST(CardLibraryTest, NotLoadedWhenTheFileOrAnEntryPointIsMissing) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  for (const QString& folder : {empty.path(), QStringLiteral(CARDS32_PARTIAL_DIR)}) {
    SCOPED_TRACE(folder.toStdString());
    CardLibrary cards;
    EXPECT_FALSE(cards.Load(folder));
    EXPECT_FALSE(cards.loaded());

    // The partial library's cdtInit would write 71 and 96, so a surviving -7 shows that Init did
    // not reach it after the failed load.
    int width = -7, height = -7;
    cards.Init(&width, &height);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
    QImage image = Transparent();
    {
      QPainter painter(&image);
      cards.Draw(painter, 0, 0, 0, 0);
    }
    EXPECT_EQ(image, Transparent());
    cards.Term();
  }
}

TEST(CardLibraryTest, AFailedReloadForgetsTheEarlierLibrary) {
  CardLibrary cards;
  // Without this success first, loaded() being false at the end would not show that anything was
  // dropped.
  ASSERT_TRUE(cards.Load(QUONDER_PROGRAM_DIR));
  QTemporaryDir empty;
  EXPECT_FALSE(cards.Load(empty.path()));
  EXPECT_FALSE(cards.loaded());
}

}  // namespace
}  // namespace quonder
