// The secretaire's chips-on-track puzzle: ten chips in eleven pockets off a
// closed track of fifteen points. A chip is picked up by a press, follows
// the cursor along the track's ways, and the next press puts it into the
// free pocket, or sends it home. Solved with every chip in its own pocket.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/common/choose_load.h"

namespace game {

namespace chips3 {

inline constexpr int kChips = 10;
inline constexpr double kTime = 0.5;
inline constexpr double kCapture = 5;  // strictly less
inline constexpr double kDrop = 40;    // or less
inline constexpr double kDragSpeed = 500;
inline constexpr double kFadeAbove = 100;
inline constexpr int kMoves = 13;

// Entry i - 1 is the pocket of chip i.
using Board = std::array<int, kChips>;

Board Begin();
Board Won();
bool IsPocket(int point);
// The pockets, in ascending order.
const std::vector<int>& Pockets();
// The board after the scripted solution's first n moves.
Board Scripted(int n);
// Ten distinct pockets; else nothing.
std::optional<Board> Read(const eng::Json& saved);
eng::Json Write(const Board& b);

// A way from one point to another, both directions built.
struct Way {
  std::string name;
  int from = 0, to = 0;
  eng::Point2 a{}, b{};
};

// The track's ways between the points given, each undirected way followed
// by its reverse; a point's list keeps that order, and on equal distances
// the way listed later wins.
struct Track {
  std::map<int, eng::Point2> points;
  std::vector<Way> ways;
  std::map<int, std::vector<size_t>> from;  // point -> its ways
  void Build(const std::map<int, eng::Point2>& pts);
};

// One drag step's choice: the chip at its present place `chip`, the cursor
// in the chips' space, the current point and way. Answers the new point,
// the way and the target on it.
struct Choice3 {
  int point = 0;
  long way = -1;
  eng::Point2 target{};
};
Choice3 Step(const Track& t, const Board& board, int dragged, eng::Point2 chip, eng::Point2 cursor, int point,
             long way);
// The point a drop lands on: an end of the way within reach, the start
// first; else the chip's own pocket. A track point sends it home too.
int Landing(const Track& t, const Board& board, int dragged, eng::Point2 chip, long way);

}  // namespace chips3

class ChipsTrack : public ChooseLoad<chips3::Board> {
 public:
  ChipsTrack();

  void Click(int chip);
  void Drag();
  void Drop();
  // The zoom-in closes with a chip in hand: it goes back to its pocket.
  void Release();
  bool dragging() const { return dragging_; }
  const chips3::Track& track() const { return track_; }

 protected:
  chips3::Board Start() const override { return chips3::Begin(); }
  std::optional<chips3::Board> Read(const eng::Json& saved) const override { return chips3::Read(saved); }
  eng::Json Write(const chips3::Board& b) const override { return chips3::Write(b); }
  void Build() override;
  void Place(std::optional<double> time) override;
  chips3::Board Solution() const override { return chips3::Won(); }
  bool Solved() const override { return state == chips3::Won(); }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void ClearSelection() override;
  bool AtStart() const override { return state == chips3::Begin(); }
  double PlaceTime(Choice c, bool fake) const override;

 private:
  void LoadGame(std::optional<double> fade);
  void Wave();
  void Hover(int chip, bool in);
  void Stops();
  eng::Point2 ChipAt(int chip) const;

  chips3::Track track_;
  std::vector<int> stops_;
  int dragged_ = 0;
  bool dragging_ = false;
  bool stepped_ = false;
  int point_ = 0;
  long way_ = -1;
};

}  // namespace game
