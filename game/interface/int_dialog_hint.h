// The hint-teleport dialog: the miniature and name of the room where the
// next task waits; a click on either takes the player there.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogHint : public WidgetCore {
 public:
  IntDialogHint();

  static constexpr double SHOW_ANIM_TIME = 0.3;
  static constexpr double BUTTON_CLOSE_MOUSE_OVER_TIME = 0.3;

  void Show(const std::string& room);
  void Hide();
  void MouseDown(const std::string& room);
  // The miniature of a room in the running chapter; "" when the save names
  // no chapter or the room is not one of its places.
  static std::string MiniaturePath(const std::string& room);

 protected:
  void Init(const eng::Value& z) override;

 private:
  // What the scene shows in the miniature's place before any room.
  std::string scene_picture_;
};

}  // namespace game
