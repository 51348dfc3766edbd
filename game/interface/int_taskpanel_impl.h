// The look of the hidden-object task list: its slides, the writing of a
// line, the found effect, the scenes' own panels standing in for the lines,
// and the task text colours that scenes and small games read.
#pragma once

#include <array>
#include <string>

#include "game/shared/interface/int_taskpanel.h"
#include "game/shared/interface/widget.h"

namespace game {

struct TaskColor {
  double r = 1, g = 1, b = 1;
  eng::Json json() const {
    // Built key by key: a nested initializer list makes a temporary array per pair.
    eng::Json j = eng::Json::object();
    j["color_r"] = r;
    j["color_g"] = g;
    j["color_b"] = b;
    return j;
  }
};

// What differs between the plain look and the task header's variant.
struct TaskLookValues {
  TaskColor normal, marked, completed;
};

class IntTaskPanelImpl : public WidgetImpl {
 public:
  IntTaskPanelImpl();

  virtual void ShowAnim(const std::string& id);
  virtual void HideAnim(const std::string& id);
  void ClearTasks();
  virtual void SetTask(int index, const eng::Json& line);
  virtual void CompleteTaskAnim(const std::string& obj, int index, int remaining, const std::string& id,
                                bool no_anim);
  void UnmarkTaskAnim(int index, const std::string& id);
  void MarkTaskAnim(int, const std::string&) {}
  void SetTaskDoneSpecial(const std::string& suffix) { done_suffix_ = suffix; }
  void HideTextPanel(const std::string& ho_name);
  void ShowTextPanel(const std::string& ho_name);
  TaskColor GetTaskColors() const;

  static constexpr TaskLookValues kValues{
      {230 / 255.0, 155 / 255.0, 57 / 255.0}, {255 / 255.0, 133 / 255.0, 196 / 255.0},
      {135 / 255.0, 128 / 255.0, 119 / 255.0}};
  static constexpr double MOVE_ANIM_TIME = 0.5;
  static constexpr double MOVE_ANIM_POS_Y_TOP = 699;
  static constexpr double MOVE_ANIM_POS_Y_BOT = 845;
  // Spelt as the game has always named it.
  static constexpr const char* kSoundTimer = "tmr_int_taskpabel_impl_complete_task_anim";

  bool swapped() const { return swapped_; }

 protected:
  // The task header's variant: other colours and places.
  explicit IntTaskPanelImpl(const TaskLookValues& values);
  void Init() override;
  // Where the list stands shown: a scene's own panel keeps its place on screen.
  virtual double ShownY() const { return MOVE_ANIM_POS_Y_TOP; }
  // The slide's end: the done suffix goes, the end is reported, and a
  // scene's own panel goes back to the scene.
  void AfterHide(const std::string& id, const std::string& scene);
  static std::string ShownSceneWord();
  const TaskLookValues values_;

 private:
  std::string done_suffix_;
  bool swapped_ = false;
  std::string panel_parent_;
};

// Writes line `index` of the standard lines with the given colours; the text
// id is `text_id`. Shared with the task header's variant.
void WriteTaskLine(int index, const TaskLine& line, const TaskLookValues& v, const std::string& text_id);
// The line's colour and pattern by its count and mark.
TaskColor TaskLineColor(const TaskLine& line, const TaskLookValues& v);
const char* TaskLinePattern(const TaskLine& line);

}  // namespace game
