// The buffet's chip puzzle: six chips dragged into six sockets, each socket
// turned to its angle while it is empty; every socket holding its own chip
// at its first angle wins.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "game/levels/common/choose_load.h"

namespace game {

namespace chips {

inline constexpr int kCount = 6;
inline constexpr double kTime = 0.5;
inline constexpr double kTurn = 0.25;
inline constexpr double kDragScale = 1.1;
inline constexpr double kRadius = 60;
inline constexpr std::array<int, kCount> kSteps = {1, 3, 3, 4, 3, 4};
inline constexpr std::array<std::pair<double, double>, kCount> kStarts = {
    {{60, 146}, {-205, -67}, {-133, 34}, {-189, 124}, {162, -134}, {178, 102}}};

// One socket: the chip it holds (0 when empty) and its step, from 1.
struct Socket {
  int chip = 0;
  int step = 1;
  bool operator==(const Socket&) const = default;
};
using Board = std::array<Socket, kCount>;

Board Begin();
Board Goal();
// The angle of step k (from 1) of a socket with n steps, cut to three
// decimals.
double Angle(int n, int k);
// A drop of chip c (1-6) on socket t (1-6, 0 for none): out of the socket
// that held it, into the target; a chip the target held goes back to its
// start.
Board Drop(const Board& b, int c, int t);
// Six pairs, chips 0-6 with no chip twice, steps within each socket's count;
// else nothing.
std::optional<Board> ReadBoard(const eng::Json& saved);
eng::Json WriteBoard(const Board& b);
// How far the drop point lies above the finger: by platform and device.
double DropLift(const std::string& platform, bool tablet);

}  // namespace chips

class BuffetChips : public ChooseLoad<chips::Board> {
 public:
  BuffetChips();

  // The player's hand on a chip and its drop; a press on an empty socket.
  void Click(int chip);
  void Drop(int chip, bool forced = false);
  void Turn(int socket);
  // The mini-zoom is open: the HUD's reset and skip act only then.
  static bool ZoomOpen();

 protected:
  chips::Board Start() const override { return chips::Begin(); }
  std::optional<chips::Board> Read(const eng::Json& saved) const override { return chips::ReadBoard(saved); }
  eng::Json Write(const chips::Board& b) const override { return chips::WriteBoard(b); }
  void Build() override;
  void Place(std::optional<double> time) override;
  chips::Board Solution() const override { return chips::Goal(); }
  bool Solved() const override { return state == chips::Goal(); }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void OnReset() override;
  bool Busy() const override { return turning_; }

 private:
  void SetPos(int chip, std::optional<double> time);
  void SetAng(int socket, std::optional<double> time);
  void Lights();

  bool made_ = false;
  bool turning_ = false;
};

}  // namespace game
