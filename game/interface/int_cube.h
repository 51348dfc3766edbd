// The casket: an inventory item that is the door to the place "mg_casket",
// and shows on itself whether something is to be done inside.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntCube : public WidgetCore {
 public:
  IntCube();

  enum class State { None, Active, Opened, Pasive };
  static constexpr const char* kPlace = "mg_casket";
  static constexpr double kHoverTime = 0.3;

  void MouseDown();
  void MouseEnterAnim();
  void MouseLeaveAnim();
  void Load();
  void MakeActive();
  void MakeOpened();
  void MakePasive();
  void GoIn();
  void GoOut();
  void Return() { in_cube_ = false; }

  bool in_cube() const { return in_cube_; }
  void set_in_cube(bool v) { in_cube_ = v; }
  State state() const { return state_; }
  bool enabled() const { return state_ == State::Active || state_ == State::Opened; }

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  void Enter(State s, const char* seq, bool plus);
  // A short lock: repeated calls within it are ignored.
  static bool Locked(const char* timer);

  bool in_cube_ = false;
  State state_ = State::None;
};

}  // namespace game
