// The lake's star door: five stars in a cross, four rays on each. A star
// turns a quarter with its rays; a ray swaps with the one facing it between
// the centre star and an outer one. Solved when every ray is on its own star.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "game/levels/common/choose_load.h"

namespace game {

struct StarBoard {
  std::array<int, 5> rot{};                       // stars 1 to 5: 0 to 3
  std::array<std::pair<int, int>, 20> rays{};     // ray 1 to 20: {star 1-5, slot 0-3}
  bool operator==(const StarBoard&) const = default;
};

// The board's rules, apart from the scene: what the game and its tests share.
namespace stars {

constexpr int kStars = 5, kRays = 20, kCentre = 3;
constexpr double kMove = 0.3, kPlace = 0.6, kLightFade = 0.2, kStep = 0.1;
constexpr int kMoves = 47;

inline int Home(int ray) { return (ray + 3) / 4; }
StarBoard Begin();
StarBoard Won();
// The ray at position p (0 left, 1 below, 2 right, 3 above) of a star, 0 for none.
int RayAt(const StarBoard& b, int star, int pos);
// Whether the ray selected first and the one clicked second face each other.
bool Facing(const StarBoard& b, int first, int second);
int AtHome(const StarBoard& b);
// The scripted solution's move n (1 to 47): {true, star} or {false, ray}.
std::pair<bool, int> Move(int n);
// A saved board, checked: five turns 0-3 and twenty {star, slot} pairs,
// each pair once.
std::optional<StarBoard> Read(const eng::Json& j);
eng::Json Write(const StarBoard& b);

}  // namespace stars

class StarDoor : public ChooseLoad<StarBoard> {
 public:
  StarDoor();

  void ClickStar(int n);
  void ClickRay(int n);
  int selected() const { return selected_; }

 protected:
  StarBoard Start() const override { return stars::Begin(); }
  std::optional<StarBoard> Read(const eng::Json& j) const override { return stars::Read(j); }
  eng::Json Write(const StarBoard& b) const override { return stars::Write(b); }
  void Build() override;
  void Place(std::optional<double> time) override;
  StarBoard Solution() const override { return stars::Won(); }
  bool Solved() const override { return stars::AtHome(state) == stars::kRays; }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void ClearSelection() override;

 private:
  void SetStar(int star, std::optional<double> time);
  void SetRay(int ray, std::optional<double> time);
  void Tint(int ray);
  void Hover(int star, bool in);

  int selected_ = 0;
};

}  // namespace game
