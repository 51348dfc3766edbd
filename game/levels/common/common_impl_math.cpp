// Small pure geometry for tracks, dials, sights and motion paths. Screen
// coordinates: y grows downwards, angles grow counter-clockwise as seen.
#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/ld_toolkit.h"

namespace game {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kProbe = 1000;  // half length of the perpendicular probe

// The finite test is needed because infinity equals its own floor.
bool Whole(double v) { return std::isfinite(v) && std::floor(v) == v; }
}  // namespace

// Draws a number from 1 to max by weight. Numbers without an entry in chances weigh 1, negative
// weights count as 0, and surplus entries are ignored. With max 3 and chances {2, 0} the weights
// are 2, 0, 1: draws 1 and 2 give 1, draw 3 gives 3.
int LdMath::CustomRandom(int max, const std::vector<int>& chances) const {
  if (max < 1) return 1;
  if (chances.empty()) return eng::RandInt(1, max);
  std::vector<long long> weight(static_cast<size_t>(max), 1);
  long long total = 0;
  for (size_t i = 0; i < weight.size(); ++i) {
    if (i < chances.size()) weight[i] = chances[i] < 0 ? 0 : chances[i];
    total += weight[i];
  }
  if (total <= 0) {
    ld().LogTrace({"Error in ld.Math.CustomRandom: the weights sum to 0", max});
    return 1;
  }
  // The sum is kept in 64 bits because several int weights can exceed an int; the draw itself is
  // capped to the int range.
  long long r = eng::RandInt(1, static_cast<int>(std::min<long long>(total, 0x7fffffff)));
  for (size_t i = 0; i < weight.size(); ++i) {
    // r counts from 1 within the weights still ahead, so a weight of 0 is never picked.
    if (r - 1 < weight[i]) return static_cast<int>(i) + 1;
    r -= weight[i];
  }
  return 1;
}

int LdMath::CustomRandom(int max, const eng::Value& chances) const {
  if (!chances.json().is_array()) return CustomRandom(max);
  std::vector<int> w;
  // A missing entry (a hole of the list) counts as 1.
  for (const auto& e : chances.json()) w.push_back(eng::ToInt(e, INT_MIN, INT_MAX, 1));
  if (w.empty()) w.push_back(1);
  return CustomRandom(max, w);
}

// Limits given in the wrong order are swapped, so Clamp(5, 10, 0) is 5. A NaN value fails both
// comparisons and comes back unchanged.
double LdMath::Clamp(double value, double min, double max) const {
  if (min > max) std::swap(min, max);
  if (value > max) return max;
  if (value < min) return min;
  return value;
}

bool LdMath::InBorders(const eng::Value& value, const eng::Value& limits) const {
  const auto& l = limits.json();
  bool ok = value.is_number() && l.is_array() && l.size() >= 2 && l[0].is_number() && l[1].is_number();
  if (!ok) {
    ld().LogTrace({"Error in ld.Math.InBorders; wrong type"});
    return false;
  }
  return InBorders(value.num(), l[0].get<double>(), l[1].get<double>());
}

// Gives n evenly spaced angles of one turn in radians, cut and not rounded to three decimals: 4
// gives 0, 1.570, 3.141, 4.712. Zero or a negative n gives an empty list; nullopt is kept for a
// wrong type or a fraction.
std::optional<std::vector<double>> LdMath::RotTable(const eng::Value& n) const {
  if (!n.is_number() || !Whole(n.num())) {
    ld().LogTrace({"Error in ld.Math.RotTable(n): wrong type of n", n});
    return std::nullopt;
  }
  std::vector<double> out;
  const int count = n.integer(0);
  for (int i = 1; i <= count; ++i) out.push_back(std::trunc((i - 1) * kTwoPi / count * 1000) / 1000);
  return out;
}

// Brings an angle into 0 to a full turn, both ends included: 4 pi becomes 2 pi, -2 pi becomes 0,
// and -pi/2 becomes 3 pi/2.
double LdMath::AngNorm(double ang) const {
  if (!std::isfinite(ang)) return ang;
  // Whole turns at once; a positive multiple of a turn stays a full turn.
  if (ang > kTwoPi) {
    ang = std::fmod(ang, kTwoPi);
    if (ang == 0) ang = kTwoPi;
  }
  if (ang < 0) {
    ang = std::fmod(ang, kTwoPi);
    if (ang < 0) ang += kTwoPi;
    if (ang == 0) ang = 0;  // no negative zero
  }
  return ang;
}

// Shifts a_beg by one turn when that makes the way to a_end shorter: from 6.0 to 0.2 the start
// becomes about -0.283. It shifts once at most, so angles several turns apart should go through
// AngNorm first.
double LdMath::AngCloser(double a_beg, double a_end) const {
  if (std::fabs(a_beg - a_end) > kPi) return a_beg > a_end ? a_beg - kTwoPi : a_beg + kTwoPi;
  return a_beg;
}

// Gives the direction from the first point to the second and the length used. Since y grows
// downwards, a target above has a smaller y2: (0,0) to (10,-10) gives pi/4. A target straight to
// the right gives 2 pi and not 0, because the first branch takes equal y.
std::pair<double, double> LdMath::AngGip(double x1, double y1, double x2, double y2, std::optional<double> len) const {
  const double length = len ? *len : Len(x1, y1, x2, y2);
  if (length == 0) return {0, 0};
  // A given length shorter than the distance is held to the arcsine's range.
  const double a = std::fabs(std::asin(Clamp((y2 - y1) / length, -1, 1)));
  double ang;
  if (x2 >= x1 && y2 >= y1)
    ang = kTwoPi - a;
  else if (x2 >= x1 && y2 <= y1)
    ang = a;
  else if (x2 <= x1 && y2 >= y1)
    ang = kPi + a;
  else
    ang = kPi - a;
  return {ang, length};
}

double LdMath::Len(double x1, double y1, double x2, double y2) const {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Finds where two lines cross, or nullopt for parallel ones, even if they coincide. With in_line
// the crossing has to lie on both segments; otherwise the lines run on without end.
std::optional<PosXY> LdCollision::LineWithLine(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                                               double bx2, double by2, bool in_line) const {
  if (in_line) {
    auto all_above = [](double a1, double a2, double b1, double b2) {
      return a1 > b1 && a1 > b2 && a2 > b1 && a2 > b2;
    };
    // Segments whose x or y ranges do not overlap cannot meet. The comparison is strict, so ranges
    // that just touch go on to the full test.
    if (all_above(ax1, ax2, bx1, bx2) || all_above(bx1, bx2, ax1, ax2) || all_above(ay1, ay2, by1, by2) ||
        all_above(by1, by2, ay1, ay2))
      return std::nullopt;
  }
  const bool a_vertical = ax1 == ax2, b_vertical = bx1 == bx2;
  double x, y;
  if (a_vertical && b_vertical) return std::nullopt;
  // A vertical line has no finite slope, so its x is taken directly and y comes from the other
  // line.
  if (a_vertical) {
    const double k = (by2 - by1) / (bx2 - bx1);
    x = ax1;
    y = by1 + k * (x - bx1);
  } else if (b_vertical) {
    const double k = (ay2 - ay1) / (ax2 - ax1);
    x = bx1;
    y = ay1 + k * (x - ax1);
  } else {
    const double k1 = (ay2 - ay1) / (ax2 - ax1), k2 = (by2 - by1) / (bx2 - bx1);
    if (k1 == k2) return std::nullopt;
    // For (0,0)-(10,10) and (0,10)-(10,0) the slopes are 1 and -1 and the offsets 0 and 10, so x
    // is 10 / 2 = 5 and y is -5 + 10 = 5.
    const double c1 = ay1 - k1 * ax1, c2 = by1 - k2 * bx1;
    x = (c2 - c1) / (k1 - k2);
    y = k2 * x + c2;
  }
  if (in_line) {
    auto outside = [](double v, double e1, double e2) { return v < std::min(e1, e2) || v > std::max(e1, e2); };
    if (outside(x, ax1, ax2) || outside(x, bx1, bx2) || outside(y, ay1, ay2) || outside(y, by1, by2))
      return std::nullopt;
  }
  return PosXY{x, y};
}

// Finds the foot of the perpendicular by crossing the line with a probe through the dot. The sine
// is subtracted on the far end because y grows downwards. For dot (5,5) and the line (0,0)-(10,0)
// the probe runs from about (5,1005) to (5,-995) and meets the line at about (5,0). With in_line
// the foot must lie on the segment and within kProbe of the dot.
std::optional<PosXY> LdCollision::NormalFromDotToLine(double dot_x, double dot_y, double x1, double y1, double x2,
                                                      double y2, bool in_line) const {
  const double phi = LdMath().AngGip(x1, y1, x2, y2).first + kPi / 2;
  const double c = std::cos(phi), s = std::sin(phi);
  return LineWithLine(dot_x - kProbe * c, dot_y + kProbe * s, dot_x + kProbe * c, dot_y - kProbe * s, x1, y1, x2, y2,
                      in_line);
}

}  // namespace game
