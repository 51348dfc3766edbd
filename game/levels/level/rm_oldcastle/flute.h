// The old castle's flute: notes of three colours fly along three lanes,
// phrase after phrase; a note of its lane's colour opens a short window on
// the lane's target. A press inside the window scores, a press elsewhere on
// a lane or a window let pass costs a point (never below 0), and the game is
// won once the score reaches the number of such notes in one cycle.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/common/mmg_game.h"

namespace game {

struct FluteState {
  int step = 1;      // the phrase that runs, 1 to 6
  int progress = 0;  // the score
  bool operator==(const FluteState&) const = default;
};

namespace flute {

struct Note {
  double t;   // delay from the phrase start
  int way;    // lane, 1 to 3
  int n;      // colour, 1 to 3
  int index;  // with the colour, names the note's sprite and square
};

inline constexpr int kPhrases = 6;
inline constexpr std::array<double, kPhrases> kTiming = {8, 7, 6, 5, 7, 6};
inline constexpr double kFlight = 3;
inline constexpr double kFade = 0.5;
inline constexpr std::array<double, 3> kOffset = {0.8, 0.65, 0.55};
inline constexpr double kLead = 0.45;
inline constexpr double kWindow = 1.2;
inline constexpr double kBarMin = 512, kBarMax = 171;

const std::array<std::vector<Note>, kPhrases>& Phrases();
// The notes that can be hit in one cycle: lane equal to colour.
int WinCount();
// Seconds after the phrase start at which the note's window opens.
double WindowAt(const Note& note);
// The pointer's y for a score.
double BarValue(double score);

// A saved state, checked: a whole step 1 to 6 and a whole score 0 to 11.
std::optional<FluteState> Read(const eng::Json& j);
eng::Json Write(const FluteState& s);

}  // namespace flute

class Flute : public MmgGame<FluteState> {
 public:
  // `win` is the room's win action, run once by a winning hit or a skip.
  explicit Flute(std::function<void()> win);

  // Once per level load: the constants, the lanes' points and handlers, the
  // saved state (the begin state written when none is kept).
  void Build();
  bool built() const { return built_; }
  bool shown() const { return shown_; }
  int win_count() const { return win_count_; }

  void Show();
  // Off the screen; `end` runs once the overlay has faded out.
  void Hide(std::function<void()> end = {});

  void Hit(int lane, int index);
  void Miss(int lane);
  // The pointer moves to `y`, then idles around it.
  void MovePointer(double y);
  // Lanes with a window open now.
  const std::map<int, int>& open_windows() const { return open_; }

 protected:
  FluteState Start() const override { return {}; }
  std::optional<FluteState> Read(const eng::Json& j) const override { return flute::Read(j); }
  eng::Json Write(const FluteState& s) const override { return flute::Write(s); }
  void OnReset() override;
  void OnSkip() override { Win(); }
  void OnWin() override;
  bool Busy() const override { return resetting_; }

 private:
  void Run();
  void StepEnd();
  void Drop(const flute::Note& note);
  void OpenWindow(int lane, int index);
  // Every open window shut at once, without its miss.
  void CloseWindows();
  void DeleteWindowTimers();
  void StopNotes(bool clear);
  void Wobble(double y);

  std::function<void()> win_;
  bool built_ = false, shown_ = false, resetting_ = false;
  int win_count_ = 0;
  std::array<std::array<double, 4>, 3> lanes_{};  // start x, y, end x, y
  std::map<int, int> open_;                       // lane -> index
};

}  // namespace game
