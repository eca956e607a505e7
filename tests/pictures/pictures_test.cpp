#include "resources/pictures.h"
#include "tests/support/painting_warnings.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>

namespace quonder {
namespace {

struct PictureCase {
  const char* name;
  std::function<QImage(qreal)> draw;
  QSize logical;
};

const PictureCase kPictures[] = {
    {"TableBackground", TableBackground, {469, 481}},
    {"DecorativeStrip", DecorativeStrip, {381, 30}},
    {"MatchOverPicture", MatchOverPicture, {144, 97}},
    {"AboutPicture", AboutPicture, {46, 46}},
    {"RowThumbUp", [](qreal dpr) { return RowPicture(0, dpr); }, {32, 32}},
    {"RowThumbDown", [](qreal dpr) { return RowPicture(1, dpr); }, {32, 32}},
    {"RowSmile", [](qreal dpr) { return RowPicture(2, dpr); }, {32, 32}},
    {"RowFrown", [](qreal dpr) { return RowPicture(3, dpr); }, {32, 32}},
};

// Pixels whose alpha is at least `alpha`.
int PixelsAtLeast(const QImage& image, int alpha) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) >= alpha;
  }
  return count;
}
int OpaquePixels(const QImage& image) { return PixelsAtLeast(image, 255); }

// Drawn at twice the density, a picture keeps its logical size and has four
// times the pixels, and something is actually drawn at both.
TEST(PicturesTest, EveryPictureHasItsLogicalSizeAtEveryDensity) {
  for (const PictureCase& c : kPictures) {
    for (qreal dpr : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << dpr);
      const QImage image = c.draw(dpr);
      EXPECT_EQ(image.deviceIndependentSize(), QSizeF(c.logical));
      EXPECT_EQ(image.size(), c.logical * dpr);
      EXPECT_DOUBLE_EQ(image.devicePixelRatio(), dpr);
      EXPECT_GT(PixelsAtLeast(image, 1), image.width() * image.height() / 20);
    }
  }
}

// The surface is wiped by copying parts of the background back, so it must be
// fully opaque, the table's dark green, and the same at every drawing.
TEST(PicturesTest, TableBackgroundIsOpaqueGreenFeltAndRepeatable) {
  for (qreal dpr : {1.0, 2.0}) {
    const QImage image = TableBackground(dpr);
    EXPECT_EQ(OpaquePixels(image), image.width() * image.height());
    qint64 red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        red += qRed(c);
        green += qGreen(c);
        blue += qBlue(c);
      }
    }
    const qint64 n = qint64(image.width()) * image.height();
    EXPECT_NEAR(double(red) / n, 0.0, 6.0);
    EXPECT_NEAR(double(green) / n, 64.0, 8.0);
    EXPECT_NEAR(double(blue) / n, 0.0, 6.0);
    EXPECT_EQ(image, TableBackground(dpr));
  }
}

// Good rows green, bad rows red, in the viewer's order.
TEST(PicturesTest, RowPicturesAreGreenForGoodAndRedForBad) {
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const QImage image = RowPicture(row, 1.0);
    qint64 red = 0, green = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        red += qRed(c) * qAlpha(c);
        green += qGreen(c) * qAlpha(c);
      }
    }
    const bool good = row == 0 || row == 2;
    EXPECT_EQ(green > red, good);
  }
}

TEST(PicturesTest, IconsComeAtTheAskedSize) {
  for (int size : {16, 32, 48, 64, 256}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ProgramIconImage(size).size(), QSize(size, size));
    EXPECT_EQ(TrophyImage(size).size(), QSize(size, size));
    EXPECT_GT(OpaquePixels(TrophyImage(size)), size * size / 8);
  }
  const QIcon icon = ProgramIcon();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
}

// The statistics window loads the trophy straight from the file beside the
// program: a plain load must give the 32 x 32 picture.
TEST(PicturesTest, TrophyIconFileHoldsThe32And64PixelCups) {
  const QString path = QDir(QStringLiteral(QUONDER_PROGRAM_DIR)).filePath("Pehar32x32.ico");
  ASSERT_TRUE(QFile::exists(path));
  const QImage plain(path);
  EXPECT_EQ(plain.size(), QSize(32, 32));
  EXPECT_GT(OpaquePixels(plain), 32 * 32 / 8);

  QImageReader reader(path, "ico");
  EXPECT_EQ(reader.imageCount(), 2);
  QList<QSize> sizes;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    sizes.append(reader.read().size());
  }
  EXPECT_EQ(sizes, (QList<QSize>{{32, 32}, {64, 64}}));

  EXPECT_EQ(QImage(QDir(QStringLiteral(QUONDER_PROGRAM_DIR)).filePath("quonder.png")).size(),
            QSize(48, 48));
}

// Not a check: run with --gtest_also_run_disabled_tests to get every picture
// as a PNG in /tmp/quonder-pictures, to look at after a change.
TEST(PicturesTest, DISABLED_WritePreviews) {
  const QString dir = QStringLiteral("/tmp/quonder-pictures");
  QDir().mkpath(dir);
  for (const PictureCase& c : kPictures) {
    for (qreal dpr : {1.0, 2.0}) {
      c.draw(dpr).save(QStringLiteral("%1/%2@%3x.png").arg(dir, c.name).arg(dpr));
    }
  }
  for (int size : {16, 32, 48, 128}) {
    ProgramIconImage(size).save(QStringLiteral("%1/icon%2.png").arg(dir).arg(size));
    TrophyImage(size).save(QStringLiteral("%1/trophy%2.png").arg(dir).arg(size));
  }
}

}  // namespace
}  // namespace quonder

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  quonder::painting::FailOnPaintingWarnings();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
