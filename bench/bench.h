// The benchmark's figures and its cases. Wall-clock time is measured here
// only: the game and the engine never read it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct Options {
  int runs = 7;            // measured runs per case
  int walk_laps = 40;      // laps of the walk through the fixture's places
  bool check_only = false;  // --short: the figures show that the cases work, no more
  // Where the autosave case writes (on the disk, to show its fsync) and
  // where the played games keep their profile stores (in memory where the
  // machine has such a folder, so that the disk's fsync of every autosave
  // does not stand for the game's own speed).
  std::string save_dir;
  std::string play_dir;
};

// One row of the table: the samples of one figure.
struct Figure {
  Figure(std::string n, std::string u, double t = 0, bool most = true)
      : name(std::move(n)), unit(std::move(u)), target(t), at_most(most) {}
  std::string name;
  std::string unit;
  std::vector<double> samples;
  // The target and how it compares; no target when `target` is 0.
  double target = 0;
  bool at_most = true;
  std::string note;

  double Median() const;
  double Min() const;
  double Max() const;
  // Whether the median meets the target; true when there is none.
  bool Met() const;
};

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Each case appends its figures.
void Walk(const Options& opt, std::vector<Figure>& out);
void LevelStart(const Options& opt, std::vector<Figure>& out);
void RoomSwitch(const Options& opt, std::vector<Figure>& out);
void Autosave(const Options& opt, std::vector<Figure>& out);
void Queue(const Options& opt, std::vector<Figure>& out);
void Scaling(const Options& opt, std::vector<Figure>& out);
void StoryWalk(const Options& opt, std::vector<Figure>& out);
// Part of the story walk's case: the story played by the play bot.
void BotStory(const Options& opt, std::vector<Figure>& out);

}  // namespace bench
