/*
 * Turns a generation number into the contents of a game file, and works back from a file's bytes
 * to that number. For each kind, one function makes the record bytes, another has a writer put the
 * same data on disk, and a third reads a claimed generation out of a file and hands it to
 * GenerationOf. The claim counts only if the whole expected file, rebuilt through AfterWrite,
 * equals the bytes, so a mix of two writes gives -1. The generators must therefore yield the same
 * bytes each time they get the same number.
 */
#include "file_kinds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/game.h"
#include "engine/game_state.h"
#include "engine/silent_screen.h"
#include "fault_support.h"
#include "records/codepage.h"
#include "records/high_scores.h"
#include "records/saved_game.h"
#include "records/settings_file.h"
#include "records/windows/high_score_file.h"
#include "records/windows/saved_game_file.h"
#include "shell/settings_store.h"

namespace quonder::testing {
namespace {

template <typename Bytes> QByteArray ToQByteArray(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Reads four bytes, lowest first, whatever the machine's own byte order: 01 02 00 00 gives 0x0201,
// which is 513. The caller must have checked that offset + 4 bytes are there.
std::int32_t Int32At(const QByteArray& bytes, int offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  std::int32_t out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

// ---- the saved game: the record, and a tail the game must carry over ----

// Every field differs from one generation to the next.
SavedGameRecord SavedRecord(int g) {
  SavedGameRecord r;
  for (std::size_t i = 0; i < r.computerHand.size(); ++i) r.computerHand[i] = (g + static_cast<int>(i)) % 52;
  // The piles get equal numbers at equal positions, so cards repeat and this is no playable deal;
  // it serves only to be written and compared.
  for (Pile* p : {&r.computerTaken, &r.playerTaken, &r.tableCards, &r.stock}) {
    for (std::size_t i = 0; i < p->size(); ++i) (*p)[i] = (g * 7 + static_cast<int>(i)) % 52;
  }
  for (std::size_t i = 0; i < r.roundScores.size(); ++i) r.roundScores[i] = g + static_cast<int>(i);
  r.playerName = EncodeNameField("Gen " + std::to_string(g));
  r.playerTotal = g * 3;
  r.targetPoints = g;  // how a file says which write it came from
  r.chosenTarget = 101;
  return r;
}

// Longer than the copying piece and ending part way into a page.
QByteArray SavedGameTail() {
  QByteArray tail(3 * 4096 + 100, '\0');
  // The pattern repeats every 251 bytes, which does not divide 4096, so a piece copied to a place
  // one page off does not match.
  for (int i = 0; i < tail.size(); ++i) tail[i] = static_cast<char>(i * 31 % 251);
  return tail;
}

QByteArray SavedGameBytes(int g) { return ToQByteArray(EncodeSavedGame(SavedRecord(g))); }

// ---- the high-score table ----

HighScoreTable ScoreTable(int g) {
  HighScoreTable t;
  for (std::size_t k = 0; k < t.size(); ++k) {
    HighScoreRecord& r = t[k];
    r.name = EncodeNameField("Champion " + std::to_string(g));
    r.playerPoints = g;
    r.computerPoints = g + static_cast<int>(k);
    r.difference = g % 1000;
    r.rounds = static_cast<int>(k) + 1;
  }
  return t;
}

// ---- the settings: the name says the generation; odd generations carry a
// language line longer than a page ----

Settings SettingsOf(int g) {
  Settings s;
  s.animDelay = g % 5000000;
  s.cardBack = 54 + g % 12;
  s.playerName = "Ana " + std::to_string(g);
  // Odd and even generations differ in length, so successive writes make the file grow and shrink
  // in turn.
  s.languageName = g % 2 ? std::string(6000, static_cast<char>('a' + g % 26)) : "Srpski";
  return s;
}

int SettingsGeneration(const QByteArray& file) {
  const std::string name = ParseSettings(file.toStdString()).playerName;
  if (name.rfind("Ana ", 0) != 0) return -1;
  try {
    // Throws when no digits follow or the number is too large. Text after the digits is ignored
    // here and caught by the full comparison in GenerationOf.
    return std::stoi(name.substr(4));
  } catch (...) {
    return -1;
  }
}

QByteArray SettingsBytes(int g) { return QByteArray::fromStdString(FormatSettings(SettingsOf(g))); }

int GenerationOf(const FileKind& kind, const QByteArray& file, int g) {
  if (g < 0) return -1;
  // Starting from the old file is enough even after many writes: a record replaces the one before
  // it, and a kept tail is the old file's own.
  const QByteArray whole = g == 0 ? kind.oldFile() : AfterWrite(kind, kind.oldFile(), g);
  return file == whole ? g : -1;
}

// ---- the replay tool's saved game: a match dealt and named after its
// generation, which the tool saves as it found it ----

SavedGameRecord DealtRecord(int g) {
  GameState state;
  InitGameState(state);
  SilentScreen screen;
  // The fixed seed repeats the same deal on each call, so Replay's input and the bytes
  // ReplayedBytes expects differ between generations only by the name.
  SeededRandom random(5);
  Game game(state, screen, random);
  game.ResetMatch();
  game.SetTarget(101);
  game.StartRound();
  state.playerName = "Gen " + std::to_string(g);
  return RecordFromState(state);
}

QByteArray ReplayedBytes(int g) {
  GameState state;
  InitGameState(state);
  // Takes the record through a game state and back, so the expected bytes include whatever that
  // round trip changes.
  ApplyRecord(DealtRecord(g), state);
  return ToQByteArray(EncodeSavedGame(RecordFromState(state)));
}

// Runs the tool on a saved game of generation g with no moves; true when it
// says it saved.
bool Replay(const QString& path, int g) {
  // Must be a writable array, since mkstemp puts the chosen name over the X's.
  char input[] = "/tmp/quonder-replay-in-XXXXXX";
  const int fd = ::mkstemp(input);
  if (fd < 0) return false;
  const auto bytes = EncodeSavedGame(DealtRecord(g));
  const bool ready = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                     ::fchmod(fd, 0644) == 0;
  ::close(fd);
  std::string tool = ReplayTool();
  std::string moves;
  std::string out = QFile::encodeName(path).toStdString();
  char* argv[] = {tool.data(), input, moves.data(), out.data(), nullptr};
  char* env[] = {nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Stays -1 if the input could not be prepared or the tool did not start, so the result is then
  // false.
  int status = -1;
  if (ready && ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, env) == 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  ::unlink(input);
  // Zero means a normal exit with code 0; death by a signal gives another value.
  return status == 0;
}

const FileKind kSavedGame{
    "saved_game",
    "game.qnd",
    [] { return SavedGameBytes(0) + SavedGameTail(); },
    SavedGameBytes,
    true,
    [](const QString& path, int g) { return WriteSavedGameFile(path, SavedRecord(g)); },
    [](const QByteArray& file) {
      if (file.size() < static_cast<int>(kSavedGameSize)) return -1;
      // SavedRecord put the generation in targetPoints, which is read back from this offset.
      return GenerationOf(kSavedGame, file, Int32At(file, 1736));
    },
};

const FileKind kHighScores{
    "high_scores",
    "HighScores.dat",
    [] { return ToQByteArray(EncodeHighScores(ScoreTable(0))); },
    [](int g) { return ToQByteArray(EncodeHighScores(ScoreTable(g))); },
    false,
    [](const QString& path, int g) { return WriteHighScoreFile(path, ScoreTable(g)); },
    [](const QByteArray& file) {
      if (file.size() < static_cast<int>(kHighScoreRecordSize)) return -1;
      // Reads playerPoints of the table's first entry, which ScoreTable sets to the generation.
      return GenerationOf(kHighScores, file, Int32At(file, 20));
    },
};

const FileKind kSettings{
    "settings",
    "Quonder.ini",
    [] { return SettingsBytes(0); },
    SettingsBytes,
    false,
    [](const QString& path, int g) {
      const Settings s = SettingsOf(g);
      GameState state;
      state.animDelay = s.animDelay;
      state.cardBack = s.cardBack;
      state.playerName = s.playerName;
      state.languageName = s.languageName;
      // The store gets only the folder, so the path must end in this kind's fileName. SaveSettings
      // answers with something that is false on success, hence the negation.
      return !SettingsStore(QFileInfo(path).absolutePath()).SaveSettings(state);
    },
    [](const QByteArray& file) {
      return GenerationOf(kSettings, file, SettingsGeneration(file));
    },
};

const FileKind kReplay{
    "replay",
    "replayed.qnd",
    [] { return ReplayedBytes(0); },
    ReplayedBytes,
    false,
    Replay,
    [](const QByteArray& file) {
      const int at = file.indexOf("Gen ");
      bool number = false;
      // Takes the characters between "Gen " and the next space: with at = 100 and a space at 106,
      // the length is 106 - 100 - 4 = 2 digits. Anything that is no number becomes -1.
      const int g = at < 0 ? -1 : file.mid(at + 4, file.indexOf(' ', at + 4) - at - 4).toInt(&number);
      return GenerationOf(kReplay, file, number ? g : -1);
    },
    true,
};

}  // namespace

const std::vector<FileKind>& FileKinds() {
  static const std::vector<FileKind> kinds{kSavedGame, kHighScores, kSettings, kReplay};
  return kinds;
}

// The pointer stays good until the program ends, as the list is static and never changed. An
// unknown name gives null.
const FileKind* FileKindNamed(const std::string& name) {
  for (const FileKind& kind : FileKinds()) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

QByteArray AfterWrite(const FileKind& kind, const QByteArray& old, int generation) {
  const QByteArray record = kind.record(generation);
  // If the old file is no longer than the record, mid returns nothing and the result is the record
  // alone.
  return kind.keepsTail ? record + old.mid(record.size()) : record;
}

}  // namespace quonder::testing
