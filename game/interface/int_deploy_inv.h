// The unfolded-item panel: an item's unfolded view over the scene, fading
// in and out, with a close button, an exit zone and a backdrop.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntDeployInv : public WidgetCore {
 public:
  IntDeployInv();

  static constexpr double SHOW_ANIM_TIME = 1;
  static constexpr double SKIP_MOUSE_OVER_ANIM_TIME = 0.5;
  static constexpr const char* kHolder = "__int_deploy_inv_rootobj";

  void Show(const std::string& item);
  void Hide();
  bool IsOnScreen() const { return show_ == 1; }
  int show() const { return show_; }
  const std::string& show_obj() const { return show_obj_; }

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  void Shown();
  void Hidden();

  int show_ = 0;
  std::string show_obj_;
};

}  // namespace game
