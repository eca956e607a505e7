#include "shell/opponent_setting.h"

#include <sys/stat.h>

#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace quonder {

namespace {

constexpr char kKey[] = "opponent";
constexpr char kKeptKey[] = "keptMatchOpponent";
constexpr char kTakenKey[] = "keptMatchTaken";
constexpr char kUnsaidKey[] = "unsaidAtEnd";

// QSettings opens its files, and the lock beside the user's file, plainly:
// a named pipe in place of one would hold the window until some other
// program wrote to it. The files it reads for this organisation and
// application, in the user's folder and the system's.
bool StoreFilesArePlain() {
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString system = QLibraryInfo::path(QLibraryInfo::SettingsPath);
  const QStringList paths = {user + QStringLiteral("/Quonder/Quonder.conf"),
                             user + QStringLiteral("/Quonder/Quonder.conf.lock"),
                             user + QStringLiteral("/Quonder.conf"),
                             system + QStringLiteral("/Quonder/Quonder.conf"),
                             system + QStringLiteral("/Quonder.conf")};
  for (const QString& path : paths) {
    struct stat seen {};
    if (::stat(QFile::encodeName(path).constData(), &seen) == 0 && !S_ISREG(seen.st_mode)) return false;
  }
  return true;
}

// Runs `use` on the store. Where one of its files is no plain file the
// store is left alone, as unreadable: nothing is read (the usual computer
// then) and nothing is kept.
template <typename Use> void WithStore(Use&& use) {
  if (!StoreFilesArePlain()) return;
  QSettings store(QStringLiteral("Quonder"), QStringLiteral("Quonder"));
  use(store);
}

QString Name(Opponent opponent) {
  return opponent == Opponent::Strong ? QStringLiteral("strong") : QStringLiteral("standard");
}

}  // namespace

Opponent LoadOpponentSetting() {
  QString value;
  WithStore([&](QSettings& store) { value = store.value(QLatin1String(kKey)).toString(); });
  return value == QLatin1String("strong") ? Opponent::Strong : Opponent::Standard;
}

void SaveOpponentSetting(Opponent opponent) {
  WithStore([&](QSettings& store) { store.setValue(QLatin1String(kKey), Name(opponent)); });
}

void SaveKeptMatchOpponent(Opponent opponent) {
  WithStore([&](QSettings& store) { store.setValue(QLatin1String(kKeptKey), Name(opponent)); });
}

Opponent TakeKeptMatchOpponent(Opponent otherwise) {
  QString value;
  WithStore([&](QSettings& store) {
    value = store.value(QLatin1String(kKeptKey)).toString();
    store.remove(QLatin1String(kKeptKey));
  });
  if (value == Name(Opponent::Strong)) return Opponent::Strong;
  if (value == Name(Opponent::Standard)) return Opponent::Standard;
  return otherwise;
}

QByteArray TakenKeptMatch() {
  QByteArray value;
  WithStore([&](QSettings& store) { value = store.value(QLatin1String(kTakenKey)).toByteArray(); });
  return value;
}

bool SaveTakenKeptMatch(const QByteArray& fingerprint) {
  bool saved = false;
  WithStore([&](QSettings& store) {
    store.setValue(QLatin1String(kTakenKey), fingerprint);
    store.sync();
    saved = store.status() == QSettings::NoError;
    // Not remembered in this run either: the next start behaves as this one.
    if (!saved) store.remove(QLatin1String(kTakenKey));
  });
  return saved;
}

void ForgetTakenKeptMatch() {
  WithStore([&](QSettings& store) {
    if (store.contains(QLatin1String(kTakenKey))) store.remove(QLatin1String(kTakenKey));
  });
}

void SaveUnsaidAtEnd(const QString& what) {
  WithStore([&](QSettings& store) {
    QStringList unsaid = store.value(QLatin1String(kUnsaidKey)).toStringList();
    if (unsaid.contains(what)) return;
    unsaid.append(what);
    store.setValue(QLatin1String(kUnsaidKey), unsaid);
  });
}

QStringList TakeUnsaidAtEnd() {
  QStringList unsaid;
  WithStore([&](QSettings& store) {
    if (!store.contains(QLatin1String(kUnsaidKey))) return;
    unsaid = store.value(QLatin1String(kUnsaidKey)).toStringList();
    store.remove(QLatin1String(kUnsaidKey));
  });
  return unsaid;
}

}  // namespace quonder
