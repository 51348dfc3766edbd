// The companion: a character the player drags onto places like an
// inventory item, shown by twelve videos, with an idle loop, an arrow to the
// place where it can act next, and its jump and return.
#pragma once

#include <optional>
#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntHelper : public WidgetCore {
 public:
  IntHelper();

  static constexpr double MOUSE_OVER_ANIM_TIME = 0.3;
  static constexpr const char* kDrag = "obj_helper_cursor_drag";
  static constexpr const char* kDisplay = "int_helper_impl";
  static constexpr const char* kParking = "obj_helper_vid_root";
  static constexpr const char* kPicture = "anm_helper_cursor_state";
  static constexpr const char* kArrow = "spr_helper_arrow";
  static constexpr const char* kPlaceholder = "obj_helper_no_helper";

  // The videos in the order they are handed to the engine's debug list.
  static const char* const kVideos[12];

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void HelperGet();
  void HelperFirstVid();
  void HelperActiveCursor();
  void HelperDrag(const std::string& dragged);
  void HelperCursorEnterZone();
  void HelperCursorLeaveZone();
  void HelperDeActiveCursor();
  void HelperJump(const eng::Value& fn);
  void HelperReturn();
  void HelperFlyReturn(const std::string& obj, const eng::Value& fn);
  void HelperSetVisible(const eng::Value& v);
  void HelperVidStart();
  void HelperVidEnd();
  void HelperStaticStart() { StartCycle({}); }
  void HelperStaticStop();
  void HelperVoc(const std::string& video);
  void HelperVocStop();
  void LoadAnotherPrg(const eng::Value& number);

  // The idle loop: a cycle carries the loop number it started with.
  void StartCycle(std::optional<int> number);
  void StopLoop(bool inside_cycle = false);

  int drag_helper() const { return drag_helper_; }
  int attention() const { return attention_; }
  int loop() const { return loop_; }
  // The place the arrow points at during a drag, "" for none.
  const std::string& target() const { return target_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  void BaseEnd(int number);
  void StartVariation(int number);
  void Anchor();
  // The drag object at its rest place under the display node.
  void DragToRest();
  static std::string FindTarget(const std::string& dragged);

  int drag_helper_ = 0;
  int attention_ = 0;
  int loop_ = 0;
  bool reentry_ = false;
  std::string clip_;
  double position_ = 0;
  std::string target_;
};

// Installs the companion's facades on `interface`.
void Init_Helper();

}  // namespace game
