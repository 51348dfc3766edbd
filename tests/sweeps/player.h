// The sweeps' player oracle: the bot walks the story, and where it would act
// by name (a game's win or skip, a scene's end, a dialog's button) a
// player's hands act instead, through the engine's hit test only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/value.h"

namespace sweep {

class Player {
 public:
  // `log` takes the oracle's lines for the run's last steps.
  Player(eng::Engine& e, std::function<void(const std::string&)> log);
  ~Player();

  // The bot's seam: true when a player's hands acted or wait as a player
  // waits; false leaves the act to the bot (which reports it by name).
  bool Act(const std::string& act, const std::string& what);

  // A press where the hit test reaches the object, inside the field.
  bool Press(const std::string& name);
  // Whether the hit test reaches the object.
  bool Reaches(const std::string& name) const;
  // Whether the object is shown and takes input (a button in sight).
  bool Offered(const std::string& name) const;
  // Set when the bot reached the credits and a player would go on to the
  // bonus chapter from the menu.
  bool wants_bonus = false;
  // Told of each press the hands make (a drag's too), before it lands.
  std::function<void(const std::string& what)> pressed;
  // Each frame: a drag's drop once its moment comes.
  void Tick();
  // Why the last act was left to the bot ("" when none was).
  const std::string& declined() const { return declined_; }

 private:
  bool Skip(const std::string& game);
  bool Win(const std::string& event);
  bool Scene(const std::string& scene);
  bool Show(const std::string& item);
  bool Button(const std::string& name);
  // A player's drag from one object onto another, through the hit test.
  bool Drag(const std::string& from, const std::string& onto);
  // A piece in sight dragged onto the open place of its name ("spr_X_hide"
  // onto "obj_X_zone"); false when there is none.
  bool Place();
  bool Decline(const std::string& why);
  // Counts the asks about one thing; past `most` a player gives up.
  bool Patient(const std::string& key, int most);
  // The asks about these things start again: the player got on.
  void Done(std::initializer_list<std::string> keys);

  eng::Engine& e_;
  std::function<void(const std::string&)> log_;
  std::map<std::string, int> asks_;
  // The hint's answer in a scene: the objects to press in turn.
  std::vector<std::string> hinted_;
  uint64_t heard_ = 0;
  struct Drop {
    eng::Point2 where;
    double at;
  };
  std::optional<Drop> drop_;
  // The room's hint was pressed: its pointer shows the next move.
  bool hinted_room_ = false;
  std::string declined_;
};

}  // namespace sweep
