#include "table/input.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace quonder {

int HandPositionForKey(const QKeyEvent& event) {
  if (event.modifiers() & Qt::KeypadModifier) return 0;
  switch (event.key()) {
    case Qt::Key_1: return 1;
    case Qt::Key_2: return 2;
    case Qt::Key_3: return 3;
    case Qt::Key_4: return 4;
    default: break;
  }
  // With Shift held most layouts report the shifted symbol ("!", "@", ...)
  // rather than the digit; the key itself is still one of the four digit
  // keys, which the platform's scan code tells.
  if (!(event.modifiers() & Qt::ShiftModifier)) return 0;
  const quint32 scan = event.nativeScanCode();
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
    if (scan >= 10 && scan <= 13) return static_cast<int>(scan) - 9;  // evdev 2..5 + 8
  } else if (platform == QLatin1String("windows")) {
    if (scan >= 2 && scan <= 5) return static_cast<int>(scan) - 1;
  }
  return 0;
}

}  // namespace quonder
