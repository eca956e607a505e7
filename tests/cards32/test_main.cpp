#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/support/painting_warnings.h"

int main(int argc, char** argv) {
  // Painting needs an application object, not a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  quonder::painting::FailOnPaintingWarnings();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
