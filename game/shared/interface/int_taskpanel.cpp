#include "game/shared/interface/int_taskpanel.h"

#include <climits>

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/item_flight.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {

constexpr const char* kHeader = "int_taskheader";
constexpr const char* kShow = "show";
constexpr const char* kHide = "hide";
constexpr const char* kHeaderShow = "taskheader_show";
constexpr const char* kHeaderHide = "taskheader_hide";

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A step is a list of names; a lone name is a step of one.
std::vector<std::string> StepOf(const eng::Json& j) {
  std::vector<std::string> step;
  if (j.is_string()) step.push_back(j.get<std::string>());
  if (j.is_array())
    for (const eng::Json& n : j)
      if (n.is_string()) step.push_back(n.get<std::string>());
  return step;
}

bool Live(const std::string& name) {
  eng::Obj o(name);
  return o.exists() && o.input();
}

}  // namespace

HoTaskRecord HoTaskRecord::From(const eng::Json& j) {
  HoTaskRecord r;
  r.name = Text(&j, "name");
  r.count = Int(&j, "count", INT_MIN, INT_MAX, 0);
  r.marked = Int(&j, "marked", INT_MIN, INT_MAX, 0);
  if (const eng::Json* h = j.is_object() ? Find(j, {"hint"}) : nullptr; h && h->is_array())
    for (const eng::Json& step : *h) r.hint.push_back(StepOf(step));
  return r;
}

TaskLine TaskLine::From(const eng::Json& j) {
  TaskLine l;
  l.name = Text(&j, "name");
  l.count = Int(&j, "count", INT_MIN, INT_MAX, 0);
  l.marked = Int(&j, "marked", INT_MIN, INT_MAX, 0);
  return l;
}

IntTaskPanel::IntTaskPanel() : WidgetCore("int_taskpanel") {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("Show", eng::Fn([this](const Args& a) -> Value { return Show(Arg(a, 0).json(), Arg(a, 1).truthy()), Value(); }));
  Def("ShowForTaskHeader", eng::Fn([this](const Args& a) -> Value { return Show(Arg(a, 0).json(), true), Value(); }));
  Def("Hide", eng::Fn([this](const Args& a) -> Value { return Hide(Arg(a, 0).truthy()), Value(); }));
  Def("HideForTaskHeader", eng::Fn([this](const Args&) -> Value { return Hide(true), Value(); }));
  Def("CompleteTask", this, &IntTaskPanel::CompleteTask);
  Def("SetTaskMark", this, &IntTaskPanel::SetTaskMark);
  Def("ShowHoHint", this, &IntTaskPanel::ShowHoHint);
  Def("Switch", this, &IntTaskPanel::Switch);
  Def("StdFlyAnimation", eng::Fn([this](const Args& a) -> Value {
        StdFlyAnimation(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2), Arg(a, 3).num(0));
        return {};
      }));
}

void IntTaskPanel::Init(const eng::Value& z) {
  // With a task header the header's variant stands in for the look.
  LoadImplementation("taskpanel", eng::Mod(kHeader) ? "int_taskheader_taskpanel_impl" : "");
  AttachToInterface(z.num(0));
  list_.reset();
  line_of_.clear();
  lines_.clear();
  hidden_.reset();
  won_sent_ = false;
  AnchorOnTextureUpdate("taskpanel");
  std::string self = name();
  Listen(Command_TaskPanel_DecreaseZ, [self](eng::Json&) { eng::O(self).z(eng::O(self).z() - 1); });
  Listen(Command_TaskPanel_IncreaseZ, [self](eng::Json&) { eng::O(self).z(eng::O(self).z() + 1); });
}

void IntTaskPanel::Show(const eng::Json& ho_tasks, bool for_header) {
  std::vector<HoTaskRecord> list;
  if (ho_tasks.is_array())
    for (const eng::Json& t : ho_tasks) list.push_back(HoTaskRecord::From(t));
  else
    eng::Log("task list: Show without a list");
  for (HoTaskRecord& r : list) {
    r.collected = 0;
    r.completed = r.count == 0 ? 1 : 0;
  }
  list_ = std::move(list);
  won_sent_ = false;
  hidden_ = false;
  root().active(true).visible(true);

  line_of_.clear();
  lines_.clear();
  eng::Call(impl(), "ClearTasks");
  for (const HoTaskRecord& r : *list_) {
    lines_.push_back({r.name, r.count, r.marked});
    int index = static_cast<int>(lines_.size());
    line_of_[r.name] = index;
    eng::Call(impl(), "SetTask", {index, lines_.back().json()});
  }
  if (for_header)
    Animate("TaskHeaderShowAnim", kHeaderShow);
  else
    Animate("ShowAnim", kShow);
}

void IntTaskPanel::Hide(bool for_header) {
  if (hidden_ == true) return;
  hidden_ = true;
  list_.reset();
  root().input(false);
  if (for_header)
    Animate("TaskHeaderHideAnim", kHeaderHide);
  else
    Animate("HideAnim", kHide);
}

int IntTaskPanel::LineOf(const std::string& task_id) const {
  auto it = line_of_.find(task_id);
  return it == line_of_.end() ? 0 : it->second;
}

void IntTaskPanel::WriteLine(const std::string& task_id) {
  int index = LineOf(task_id);
  if (index > 0) eng::Call(impl(), "SetTask", {index, lines_[index - 1].json()});
}

void IntTaskPanel::CompleteTask(const std::string& task_id, const std::string& game_name_in, bool no_anim) {
  std::string game_name = game_name_in;
  eng::Json loading = eng::Send(eng::msg::kLevelLoading);
  if (Num(&loading, "loading", 0) == 1) {
    // The story replays: the object goes at once and nothing animates.
    if (!game_name.empty() && eng::Exists(game_name)) eng::O(game_name).del();
    game_name.clear();
  }
  if (!game_name.empty() && eng::Exists(game_name)) eng::O(game_name).input(false);

  int remaining = 0;
  if (list_)
    for (HoTaskRecord& r : *list_)
      if (r.name == task_id && r.collected < r.count) {
        ++r.collected;
        remaining = r.count - r.collected;
      }
  int index = LineOf(task_id);
  if (index > 0)
    lines_[index - 1].count = remaining;
  else
    // Its animation still runs, so that its end releases the completion lock.
    eng::Log("task list: a find for " + task_id + ", which is no line of the list");

  std::string id = "complete_task_" + std::to_string(index) + "_" + std::to_string(remaining);
  Record(id, {{"name", task_id}, {"game_name", game_name}, {"task_count", remaining}});
  Switch();
  eng::Call(impl(), "CompleteTaskAnim", {game_name, index, remaining, id, no_anim});
}

void IntTaskPanel::SetTaskMark(const std::string& task_id, int mark) {
  int index = LineOf(task_id);
  if (index == 0) {
    eng::Log("task list: a mark for " + task_id + ", which is no line of the list");
    return;
  }
  lines_[index - 1].marked = mark;
  std::string id = (mark == 0 ? "unmark_task_" : "mark_task_") + task_id;
  Record(id, {{"name", task_id}, {"mark", mark}});
  eng::Call(impl(), mark == 0 ? "UnmarkTaskAnim" : "MarkTaskAnim", {index, id});
}

void IntTaskPanel::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == kShow || id == kHeaderShow) {
    root().input(true);
    return;
  }
  if (id == kHide || id == kHeaderHide) {
    root().active(false).visible(false);
    return;
  }
  const std::string task_id = Text(&params, "name");
  if (Contains(id, "unmark_task") || Contains(id, "mark_task")) {
    WriteLine(task_id);
    return;
  }
  if (!Contains(id, "complete_task")) return;
  WriteLine(task_id);
  if (!list_) return;
  bool all = true;
  for (HoTaskRecord& r : *list_) {
    if (r.name == task_id && r.collected == r.count) r.completed = 1;
    all = all && r.completed == 1;
  }
  if (all && !won_sent_) {
    won_sent_ = true;
    eng::Send(Event_DialogHo_Show);
  }
}

void IntTaskPanel::ShowHoHint() {
  if (!list_) return;
  std::vector<const std::vector<std::string>*> candidates;
  int failed = 0;
  for (const HoTaskRecord& r : *list_) {
    if (r.collected >= r.count) continue;
    for (const std::vector<std::string>& step : r.hint) {
      bool whole = !step.empty();
      for (const std::string& n : step) whole = whole && Live(n);
      if (whole) {
        candidates.push_back(&step);
        break;
      }
      ++failed;
    }
  }
  if (candidates.empty()) {
    if (failed > 0)
      eng::Send(Event_HoHint_NoObjects);
    else
      eng::Log("Warning! No available tasks for hinterface.");
    return;
  }
  const auto& step = *candidates[eng::RandInt(0, static_cast<int>(candidates.size()) - 1)];
  eng::Json targets = eng::Json::array();
  for (const std::string& n : step) {
    eng::Obj o(n);
    eng::Point2 p = o.world();
    targets.push_back({{"obj_name", n}, {"pos_x", p.x + o.off_x()}, {"pos_y", p.y + o.off_y()}});
  }
  eng::Send(Command_Effect_ShowHoHint, {{"hint", targets}});
}

void IntTaskPanel::Switch() {
  if (eng::Mod(kHeader) && eng::Exists(kHeader)) eng::Call(kHeader, "MouseDown", {"taskpanel"});
}

void IntTaskPanel::StdFlyAnimation(const std::string& item, const std::string& task_obj, const eng::Value& end,
                                   double red_time) {
  ItemFlightRequest({.type = eng::FlightType::SceneToTask,
                     .obj_name = item,
                     .toobj_name = task_obj,
                     .red_time = red_time,
                     .end_trig = HandlerOf(end)});
}

}  // namespace game
