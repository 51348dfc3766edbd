// The skull at the tower's approach: four parts turned, sized and shifted
// wrongly, put right by quarter turns, steps of a tenth and sliders.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::totower {

inline constexpr const char* kPath = "assets/levels/level/mg_totower/mod_totower";
inline constexpr double kSliderWidth = 180;

struct Part {
  int rot = 0;      // quarter turns, 0..3
  int tenths = 10;  // the scale in tenths, 5..15
  double pos = 0;   // the slider's offset, 0..180
  bool operator==(const Part&) const = default;
};
using State = std::array<Part, 4>;

extern const std::array<double, 4> kBase;
extern const std::array<double, 4> kWinPos;
State Begin();
State Solved();
bool Correct(const State& s, int part);  // part 0..3
bool Whole(const State& s);
// Control c (1..4) works on part 5 - c; as an index, 4 - c.
inline int PartOf(int control) { return 4 - control; }
// The part's scale one step up or down, within 0.5 and 1.5.
int Grown(int tenths);
int Shrunk(int tenths);
// A slide step: the new pos, or the old one when it would leave the slider.
double Slid(double pos, double offset);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::totower

namespace game {
std::unique_ptr<eng::Module> MakeMgTotower();
}
