// The chance of winning a match from given totals, worked out from how a
// round's points fall: the strong player plays for this chance rather than
// for the round's margin alone, so that it keeps a lead it needs and takes
// a risk it must.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quonder {

// One way a round's points fall, and how often it was seen: `mine` for
// the side whose chances are worked out, `theirs` for the other.
struct RoundShare {
  int mine = 0;
  int theirs = 0;
  double weight = 0;
};

// How a round's points fall: its card points (with the three for more
// cards) as `cardPoints` says and its kvips, apart from them, as `kvips`
// says.
struct RoundFall {
  std::vector<RoundShare> cardPoints;
  std::vector<RoundShare> kvips;
};

class MatchOdds {
 public:
  // Rounds fall as `mineLeading` says when the side whose chances are
  // worked out leads them and as `theirsLeading` says when the other does,
  // each round apart from the others; the lead changes every round. A round
  // without card points is left out.
  // `reach` is the most points still needed that the table tells apart
  // (at least 101, so that a tie's hundred more fits); further from the
  // target both needs move down alike, which keeps the lead between them.
  MatchOdds(const RoundFall& mineLeading, const RoundFall& theirsLeading, int reach = kPlayReach);

  // The chance that the side with `mine` wins, the other holding `theirs`,
  // before a round that it leads or not (both below the target). A tie at
  // or over the target moves it on by a hundred points, as the game does.
  double Before(std::int64_t mine, std::int64_t theirs, std::int64_t target, bool mineLeads) const;
  // The same once a round has ended with these totals (won, lost, tied or
  // still to play), `mineLed` saying who led that one.
  double After(std::int64_t mine, std::int64_t theirs, std::int64_t target, bool mineLed) const;

  int reach() const { return reach_; }

  // The strong player facing the standard computer, as measured with
  // quonder-duel over thousands of rounds, to the reach the strong player
  // plays with (128 points still needed): its choices in play rest on it.
  static const MatchOdds& AgainstStandard();

  // The odds the review reads: the strong player facing the standard
  // computer, or (againstStandard false) the strong player facing itself,
  // worked out to a reach that holds `target` whole (up to a bound, past
  // which needs move down alike). Each table is built once, at its first
  // use, from any thread; it lives as long as the program.
  static const MatchOdds& ForReview(bool againstStandard, std::int64_t target);

  // The reach ForReview works a target out to.
  static int ReviewReach(std::int64_t target);

  // The rounds behind ForReview, by whether the strong player (the first
  // side) led them: against itself as measured; against the standard
  // computer as measured, less a little of the strong player's lead (rounds
  // taken as falling apart overstate what whole matches show:
  // docs/review.md).
  static RoundFall ReviewFall(bool againstStandard, bool mineLeading);

 private:
  static constexpr int kPlayReach = 128;
  double At(std::int64_t mineNeeds, std::int64_t theirsNeeds, bool mineLeads) const;
  std::size_t Index(int mineNeeds, int theirsNeeds) const {
    return static_cast<std::size_t>((mineNeeds - 1) * reach_ + theirsNeeds - 1);
  }

  int reach_ = kPlayReach;

  // By who leads the next round (0 the other side, 1 this one), then
  // [mineNeeds - 1][theirsNeeds - 1].
  std::vector<double> win_[2];
};

}  // namespace quonder
