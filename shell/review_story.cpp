#include "shell/review_story.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>

#include "records/io/atomic_file.h"
#include "records/io/plain_file.h"
#include "records/match_story_file.h"

namespace quonder {
namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QString StoryPathBeside(const QString& gamePath) {
  const QString suffix = QStringLiteral(".qnd");
  QString base = gamePath;
  if (base.endsWith(suffix, Qt::CaseInsensitive)) base.chop(suffix.size());
  return base + QStringLiteral(".story");
}

std::optional<MatchStory> ReadStoryFile(const QString& path) {
  std::string bytes;
  // One byte past the longest story tells a longer file, which is refused
  // whole rather than read cut short.
  if (!ReadPlainFile(Native(path), kMatchStoryMaxSize + 1, bytes).ok()) return std::nullopt;
  if (bytes.size() > kMatchStoryMaxSize) return std::nullopt;
  return DecodeMatchStory(bytes);
}

bool WriteStoryFile(const QString& path, const MatchStory& story) {
  const std::string bytes = EncodeMatchStory(story);
  if (bytes.empty()) return false;
  return WriteFileAtomically(Native(path), bytes.data(), bytes.size(), OldTail::Drop).ok();
}

void RemoveStoryFile(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink()) {
    // Only a link to a plain file is emptied; one to a pipe, a folder or
    // nothing at all is left as it is.
    if (info.isFile()) WriteFileAtomically(Native(path), "", 0, OldTail::Drop);
    return;
  }
  if (!info.isFile()) return;
  // Written over first: the writer takes away what a writer killed halfway
  // left beside the file, which a bare removal would leave behind.
  WriteFileAtomically(Native(path), "", 0, OldTail::Drop);
  QFile::remove(path);
}

namespace {

// Whether a pile as it stood lies at the bottom of the pile as it stands:
// within a round taken piles only grow.
bool GrewFrom(const Pile& then, int thenCount, const Pile& now, int nowCount) {
  if (thenCount < 0 || thenCount > nowCount || nowCount > kDeckSize) return false;
  for (int i = 0; i < thenCount; ++i) {
    if (then[static_cast<std::size_t>(i)] != now[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

}  // namespace

bool StoryFits(const MatchStory& story, const GameState& state) {
  if (story.entries.empty()) return false;
  const StoryEntry& last = story.entries.back();
  if (last.roundNumber != state.roundNumber || last.computerTotal != state.computerTotal ||
      last.playerTotal != state.playerTotal) {
    return false;
  }
  // Two matches can stand at the same round and totals; what the player saw
  // before its last card of this round tells them apart.
  for (auto e = story.entries.rbegin(); e != story.entries.rend(); ++e) {
    if (e->kind != StoryEntry::Kind::Card || e->side != kPlayer) continue;
    if (e->roundNumber != state.roundNumber) break;
    const SeatView& seen = e->seen;
    if (!GrewFrom(seen.playerTaken, seen.playerTakenCount, state.playerTaken,
                  state.playerTakenCount) ||
        !GrewFrom(seen.computerTaken, seen.computerTakenCount, state.computerTaken,
                  state.computerTakenCount) ||
        seen.stockCount < state.stockCount) {
      return false;
    }
    // In the same deal the hand only loses cards.
    if (seen.stockCount == state.stockCount) {
      for (CardNumber c : state.playerHand) {
        if (IsCard(c) && std::find(seen.hand.begin(), seen.hand.end(), c) == seen.hand.end())
          return false;
      }
    }
    break;
  }
  return true;
}

MatchStory StoryTakenUpAt(const GameState& state) {
  MatchStory story;
  story.targetPoints = state.chosenTarget != 0 ? state.chosenTarget : state.targetPoints;
  story.fromStart = false;
  return story;
}

MatchStory StoryBeside(const QString& gamePath, const GameState& state) {
  std::optional<MatchStory> story = ReadStoryFile(StoryPathBeside(gamePath));
  if (story && StoryFits(*story, state)) return *story;
  return StoryTakenUpAt(state);
}

}  // namespace quonder
