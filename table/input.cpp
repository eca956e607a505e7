#include "table/input.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace quonder {

namespace {

// The hand position of the top-row key with this platform scan code, 0 for
// any other key; -1 when the platform's scan codes are not known here.
int HandPositionForScanCode(quint32 scan) {
  const QString platform = QGuiApplication::platformName();
  // X11 and Wayland give the xkb keycode: the evdev code plus 8. The keys
  // 1 to 4 are evdev 2 to 5 on every layout; the keypad's are elsewhere.
  if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
    return scan >= 10 && scan <= 13 ? static_cast<int>(scan) - 9 : 0;
  }
  if (platform == QLatin1String("windows")) return scan >= 2 && scan <= 5 ? static_cast<int>(scan) - 1 : 0;
  return -1;
}

}  // namespace

int HandPositionForKey(const QKeyEvent& event) {
  // The physical key counts, not what the layout prints on it: unshifted,
  // the French layout types "&" there, the Czech and Slovak ones "+" and
  // letters with accents, and with Shift most layouts type a symbol.
  if (const quint32 scan = event.nativeScanCode(); scan != 0) {
    const int n = HandPositionForScanCode(scan);
    if (n >= 0) return n;
  }
  // Without a scan code (synthesised events, other platforms) the key as
  // typed: the digits of the main keyboard, never the keypad's.
  if (event.modifiers() & Qt::KeypadModifier) return 0;
  switch (event.key()) {
    case Qt::Key_1: return 1;
    case Qt::Key_2: return 2;
    case Qt::Key_3: return 3;
    case Qt::Key_4: return 4;
    default: return 0;
  }
}

}  // namespace quonder
