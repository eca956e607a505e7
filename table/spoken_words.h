// The table and what happens on it in short sentences, in the language of
// the state, for a screen reader.
#pragma once

#include <QString>
#include <QStringList>

#include "engine/game_state.h"
#include "engine/rules.h"
#include "engine/screen.h"
#include "resources/spoken_texts.h"

namespace quonder {

QString Spoken(const GameState& s, SpokenText text);
// "Queen of spades"; "" for no card.
QString CardWords(const GameState& s, CardNumber card);
// The same with the ranks from firstRank on (AceAccusative: "osmicu tref").
QString CardWordsAs(const GameState& s, CardNumber card, SpokenText firstRank);
// "3 cards", with the noun in the form the number asks for.
QString CardCount(const GameState& s, int n);
// The same as what was taken ("1 kartu").
QString CardCountTaken(const GameState& s, int n);

// The rows of the spoken table, each one readable alone: the hand by
// position ("1: Queen of spades", "3: empty"), the table, the stock, the
// computer's hand, whose turn it is, and the scores.
QStringList TableRows(const GameState& s);

// A card has landed on the table: who played it, the cards it took from the
// table (the played card not counted) and the kvip it made. The state holds
// the card on the table, before the capture.
QString PlaySentence(const GameState& s, std::int32_t side, CardNumber card);
// The table goes to whoever captured last, at the end of a round.
QString RestSentence(const GameState& s, std::int32_t side, int count);
// A round's first deal has landed: the round, who leads, the hand and the
// table.
QString RoundStartSentence(const GameState& s);
// A later deal has landed: the new hand and what is left in the stock
// once it is dealt.
QString DealSentence(const GameState& s);
// A loaded match: the round, target and scores, whose turn it is, the
// hand and the table.
QString PositionSentence(const GameState& s);
QString HintSentence(const GameState& s, int handIndex);
// What a notice shows, whole, with the points and the totals.
QString NoticeWords(const GameState& s, Notice notice);

}  // namespace quonder
