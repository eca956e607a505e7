/*
 * Keeps two of the player's choices, the speech pace and the game's own voice, as words in one
 * QSettings store, and turns a pace into milliseconds per character. Loads and saves check the
 * store's paths first: if that fails, a load gives its default and a save does nothing.
 */
#include "shell/spoken_pace.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace quonder {

namespace {

constexpr char kKey[] = "speechPace";
constexpr char kOwnVoiceKey[] = "ownVoice";

// A named pipe in place of the settings file would hold the window until
// some other program wrote to it: only plain files are read.
bool StoreIsPlain() {
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  for (const QString& path : {user + QStringLiteral("/Quonder/Quonder.conf"),
                              user + QStringLiteral("/Quonder/Quonder.conf.lock")}) {
    struct stat seen {};
    // A path that cannot be looked up passes, or the first save could never create the file.
    if (::stat(QFile::encodeName(path).constData(), &seen) == 0 && !S_ISREG(seen.st_mode)) return false;
  }
  return true;
}

}  // namespace

std::chrono::milliseconds PerCharacter(SpeechPace pace) {
  switch (pace) {
    case SpeechPace::Slower: return std::chrono::milliseconds(110);
    case SpeechPace::Faster: return std::chrono::milliseconds(55);
    case SpeechPace::Usual: break;
  }
  // Usual, and a value outside the enum, end here: 50 characters count as 4000 ms, against 5500
  // slower and 2750 faster.
  return std::chrono::milliseconds(80);
}

SpeechPace LoadSpeechPace() {
  if (!StoreIsPlain()) return SpeechPace::Usual;
  const QString value =
      QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).value(QLatin1String(kKey)).toString();
  if (value == QLatin1String("slower")) return SpeechPace::Slower;
  if (value == QLatin1String("faster")) return SpeechPace::Faster;
  return SpeechPace::Usual;
}

void SaveSpeechPace(SpeechPace pace) {
  if (!StoreIsPlain()) return;
  // LoadSpeechPace compares these exact words; "usual" reads back through its fallback.
  const char* name = pace == SpeechPace::Slower ? "slower" : pace == SpeechPace::Faster ? "faster" : "usual";
  QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).setValue(QLatin1String(kKey), QLatin1String(name));
}

bool LoadOwnVoice() {
  if (!StoreIsPlain()) return true;
  // Only the exact word "off" silences the voice; a missing key leaves it on.
  return QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder"))
             .value(QLatin1String(kOwnVoiceKey))
             .toString() != QLatin1String("off");
}

void SaveOwnVoice(bool on) {
  if (!StoreIsPlain()) return;
  QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder"))
      .setValue(QLatin1String(kOwnVoiceKey), on ? QLatin1String("on") : QLatin1String("off"));
}

}  // namespace quonder
