// The word list of a hidden-object scene: one line per task, the finds of
// this visit, the hint of a findable task, and the scene-won request once
// the animation of the last find is over.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

// One task of a scene's list, as the facade hands it over.
struct HoTaskRecord {
  std::string name;  // the task line id once shown
  int count = 0;     // finds still missing when the list is shown
  int marked = 0;    // 1 while a first action of the player hides it
  std::vector<std::vector<std::string>> hint;  // steps in order of preference
  int collected = 0;
  int completed = 0;
  static HoTaskRecord From(const eng::Json& j);
};

// What the look writes on a line.
struct TaskLine {
  std::string name;
  int count = 0;
  int marked = 0;
  eng::Json json() const { return {{"name", name}, {"count", count}, {"marked", marked}}; }
  static TaskLine From(const eng::Json& j);
};

class IntTaskPanel : public WidgetCore {
 public:
  IntTaskPanel();

  void Show(const eng::Json& ho_tasks, bool for_header = false);
  void Hide(bool for_header = false);
  void CompleteTask(const std::string& task_id, const std::string& game_name, bool no_anim);
  void SetTaskMark(const std::string& task_id, int mark);
  void ShowHoHint();
  void Switch();
  void StdFlyAnimation(const std::string& item, const std::string& task_obj, const eng::Value& end, double red_time);

  bool shown() const { return list_.has_value(); }
  const std::vector<HoTaskRecord>* list() const { return list_ ? &*list_ : nullptr; }
  std::optional<bool> hidden() const { return hidden_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  int LineOf(const std::string& task_id) const;
  void WriteLine(const std::string& task_id);

  std::optional<std::vector<HoTaskRecord>> list_;
  std::map<std::string, int> line_of_;
  std::vector<TaskLine> lines_;  // lines_[i - 1] is line i
  std::optional<bool> hidden_;
  bool won_sent_ = false;
};

}  // namespace game
