#include "shell/opponent_setting.h"

#include <QSettings>

namespace quonder {

namespace {

constexpr char kKey[] = "opponent";

QSettings Store() { return QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")); }

}  // namespace

Opponent LoadOpponentSetting() {
  const QString value = Store().value(QLatin1String(kKey)).toString();
  return value == QLatin1String("strong") ? Opponent::Strong : Opponent::Standard;
}

void SaveOpponentSetting(Opponent opponent) {
  Store().setValue(QLatin1String(kKey), opponent == Opponent::Strong ? QStringLiteral("strong")
                                                                     : QStringLiteral("standard"));
}

}  // namespace quonder
