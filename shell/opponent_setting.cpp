#include "shell/opponent_setting.h"

#include <QSettings>

namespace quonder {

namespace {

constexpr char kKey[] = "opponent";
constexpr char kKeptKey[] = "keptMatchOpponent";

QSettings Store() { return QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")); }

QString Name(Opponent opponent) {
  return opponent == Opponent::Strong ? QStringLiteral("strong") : QStringLiteral("standard");
}

}  // namespace

Opponent LoadOpponentSetting() {
  const QString value = Store().value(QLatin1String(kKey)).toString();
  return value == QLatin1String("strong") ? Opponent::Strong : Opponent::Standard;
}

void SaveOpponentSetting(Opponent opponent) { Store().setValue(QLatin1String(kKey), Name(opponent)); }

void SaveKeptMatchOpponent(Opponent opponent) { Store().setValue(QLatin1String(kKeptKey), Name(opponent)); }

Opponent TakeKeptMatchOpponent(Opponent otherwise) {
  QSettings store = Store();
  const QString value = store.value(QLatin1String(kKeptKey)).toString();
  store.remove(QLatin1String(kKeptKey));
  if (value == Name(Opponent::Strong)) return Opponent::Strong;
  if (value == Name(Opponent::Standard)) return Opponent::Standard;
  return otherwise;
}

}  // namespace quonder
