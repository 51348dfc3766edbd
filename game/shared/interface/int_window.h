// The window stack: modal windows one above the other over a dark backdrop.
// The topmost takes input; the ones below are shaded and take none. Each
// window grows from its start point and shrinks back to it. The stack also
// answers the back key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/shared/interface/widget.h"

namespace game {

struct WindowRequest {
  std::string window_name;
  std::string window_module_path;  // loaded on first use
  std::string window_module_name;
  eng::Value func;  // runs before the window is pushed
  eng::Point2 window_pos_beg{512, 384};
  eng::Point2 window_pos_end{512, 384};
  // A request record, with the open function given beside it.
  static WindowRequest From(const eng::Json& j, eng::Value func = {});
};

class IntWindow : public WidgetCore {
 public:
  IntWindow();

  void Show(const WindowRequest& r);
  void Hide(const std::string& window_name);
  // Closes the topmost thing the player has open for the back key; true when
  // it closed something.
  bool GetIntShown();

  const std::vector<std::string>& stack() const { return stack_; }

  static constexpr double SHOW_ANIM_TIME = 0.30;
  static constexpr double BLACKBACK_ALPHA = 0.80;
  static constexpr double SHADE_RGB = 0.10;
  static constexpr const char* kHub = "int_window_hub";
  static constexpr const char* kBlackback = "spr_int_window_blackback";

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  bool InStack(const std::string& w) const;
  bool IsTop(const std::string& w) const { return !stack_.empty() && stack_.back() == w; }
  // Starts an animation whose end completes `id` for window `w`.
  void Play(const std::string& obj, int channel, eng::KeyList keys, const std::string& id, const std::string& w);

  std::vector<std::string> stack_;
  std::map<std::string, eng::Point2> start_points_;
};

}  // namespace game
