// A walk through a level as a player's pointer makes it: every step is a
// click where the front end's hit test finds the object, then a settle.
// What to click next comes from a driver, so that another player (a bot
// that plays the story) can lead the same walk.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "apps/quorvane/scenario.h"
#include "engine/engine.h"

namespace bench {

class Walker {
 public:
  Walker(eng::Engine& e, std::ostream& sink);

  // The zoom-in on screen, else the room ("" before a level runs).
  std::string Where() const;
  // The gates of a place that a click inside the field reaches now.
  std::vector<std::string> OpenGates(const std::string& place) const;
  // A point of the object that a click inside the field reaches.
  bool CanPress(const std::string& name) const;
  // Clicks the object where the hit test finds it, then settles; false
  // when no point of it can be clicked.
  bool Press(const std::string& name);
  // Closes the open zoom-in by its frame, as a player does.
  bool CloseZoomIn();
  // Takes the tips that stand in the way (their buttons, by the pointer);
  // true when there was one.
  bool TakeTips();
  // Runs one frame, as the front end's play does; counted as simulated time.
  void Frame();

  eng::Engine& engine() { return e_; }
  double simulated() const { return simulated_; }
  int steps() const { return steps_; }
  int errors() const { return script_.errors(); }

 private:
  bool Reaches(const std::string& name, eng::Point2& at) const;
  bool Click(eng::Point2 at);

  eng::Engine& e_;
  qv::Scenario script_;
  double simulated_ = 0;
  int steps_ = 0;
};

// Leads a walk: one step at a time, false when the walk is over.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual bool Step(Walker& w) = 0;
};

// Every place the level's gate graph leads to from where the walk stands,
// depth first in the graph's order: each entered by its gate and left the
// way it came (a zoom-in by its frame, a place by its gate back). A room
// whose gates all stay shut until a story step is done there is a dead end:
// the walk stops in it. The places in `avoid` are not entered.
class GateGraphWalk : public Driver {
 public:
  explicit GateGraphWalk(Walker& w, const std::set<std::string>& avoid = {});
  bool Step(Walker& w) override;

  // The places entered, and where the walk went astray ("" when it did not).
  const std::set<std::string>& entered() const { return entered_; }
  const std::string& astray() const { return astray_; }
  // The room the walk stopped in with no gate open ("" when it came back).
  const std::string& dead_end() const { return dead_end_; }

 private:
  struct Frame {
    std::string place;
    std::vector<std::string> todo;  // the gates still to take, in order
    std::string back;               // how to come back to the place below
  };
  Frame Open(const std::string& place, const std::string& from);
  std::vector<Frame> path_;
  std::set<std::string> entered_, avoid_;
  std::string astray_, dead_end_;
};

// The play bot leads (a debug build whose keys start it): a step is the
// frames until one more of the story's events is done; false once the bot
// has stopped, the application has ended or `max_seconds` have run.
class BotPlay : public Driver {
 public:
  explicit BotPlay(double max_seconds) : max_(max_seconds) {}
  bool Step(Walker& w) override;

  int events() const { return static_cast<int>(done_.size()); }
  // Why the run ended: the bot's stop reason, "quit" or "time".
  const std::string& end() const { return end_; }

 private:
  // The story events done now, as "type/event", that were not before.
  int Count(Walker& w);
  double max_;
  std::set<std::string> done_;
  std::string end_;
};

}  // namespace bench
