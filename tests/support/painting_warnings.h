// Qt's painting warnings fail the test that caused them. A painter begun on
// a device another painter holds ("QPainter::begin: A paint device can only
// be painted by one painter at a time."), a recursive repaint and their kin
// come before worse: each Qt test program installs this in its main().
#pragma once

#include <QtGlobal>
#include <QString>

#include <gtest/gtest.h>

namespace quonder::painting {

inline bool IsPaintingWarning(const QString& message) {
  static const char* const kMarks[] = {"QPainter::", "QPaintDevice", "QPaintEngine", "QBackingStore",
                                       "QWidget::repaint", "QWidget::paintEngine", "QRasterPaintEngine"};
  for (const char* mark : kMarks) {
    if (message.contains(QLatin1String(mark))) return true;
  }
  return false;
}

inline QtMessageHandler& EarlierMessageHandler() {
  static QtMessageHandler earlier = nullptr;
  return earlier;
}

inline void FailOnPaintingWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg && IsPaintingWarning(message)) {
    ADD_FAILURE() << "Qt painting warning: " << message.toStdString();
  }
  if (QtMessageHandler earlier = EarlierMessageHandler()) earlier(type, context, message);
}

// Installs the check; the messages still reach the usual output.
inline void FailOnPaintingWarnings() {
  EarlierMessageHandler() = qInstallMessageHandler(FailOnPaintingWarning);
}

}  // namespace quonder::painting
