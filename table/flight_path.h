// The positions a flying card takes: a straight line in equal steps.
#pragma once

#include <cmath>

namespace quonder {

// Pixel positions are single-precision values rounded to the nearest
// integer, halves to the even neighbour.
inline int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Walks from (x1, y1) towards (x2, y2) in `steps` equal increments. The
// increment is computed in double precision and the position kept in single
// precision, so a flight along one axis keeps the other coordinate exact.
class FlightPath {
 public:
  FlightPath(float x1, float y1, float x2, float y2, int steps)
      : x_(x1), y_(y1),
        dx_((static_cast<double>(x2) - static_cast<double>(x1)) / steps),
        dy_((static_cast<double>(y2) - static_cast<double>(y1)) / steps) {}

  void Advance() {
    x_ = static_cast<float>(static_cast<double>(x_) + dx_);
    y_ = static_cast<float>(static_cast<double>(y_) + dy_);
  }
  float x() const { return x_; }
  float y() const { return y_; }

 private:
  float x_;
  float y_;
  double dx_;
  double dy_;
};

}  // namespace quonder
