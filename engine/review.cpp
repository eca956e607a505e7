#include "engine/review.h"

namespace quonder {

Grade GradeOf(double, double) { return Grade::Good; }

MatchReview ReviewMatch(const MatchStory&, const ReviewOptions&, const std::function<bool(int, int)>&) {
  return {};
}

const char* GradeName(Grade grade) {
  switch (grade) {
    case Grade::Good: return "good";
    case Grade::Inaccurate: return "inaccurate";
    case Grade::Mistake: return "mistake";
    case Grade::Blunder: return "blunder";
  }
  return "good";
}

}  // namespace quonder
