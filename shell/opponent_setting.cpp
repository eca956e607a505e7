#include "shell/opponent_setting.h"

#include <QSettings>

namespace quonder {

namespace {

constexpr char kKey[] = "opponent";
constexpr char kKeptKey[] = "keptMatchOpponent";
constexpr char kTakenKey[] = "keptMatchTaken";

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

QByteArray TakenKeptMatch() { return Store().value(QLatin1String(kTakenKey)).toByteArray(); }

bool SaveTakenKeptMatch(const QByteArray& fingerprint) {
  QSettings store = Store();
  store.setValue(QLatin1String(kTakenKey), fingerprint);
  store.sync();
  if (store.status() == QSettings::NoError) return true;
  // Not remembered in this run either: the next start behaves as this one.
  store.remove(QLatin1String(kTakenKey));
  return false;
}

void ForgetTakenKeptMatch() {
  QSettings store = Store();
  if (store.contains(QLatin1String(kTakenKey))) store.remove(QLatin1String(kTakenKey));
}

}  // namespace quonder
