/*
 * Moves and fills the hidden-object task list: the root widget slides between two heights,
 * numbered text lines take their colour and wording through parameters, and a found object fades
 * out over sparkles. The slides and the found effect end by reporting the caller's id, so that
 * whoever started one can go on. A scene may lend its own panel in place of the standard lines;
 * HideTextPanel hangs it on the root, and the end of the hide slide returns it through AfterHide.
 * The swap flag, the remembered parent and the done suffix are the state these steps share.
 */
#include "game/interface/int_taskpanel_impl.h"

#include <memory>

#include "engine/engine.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {

constexpr const char* kRoot = "int_taskpanel_impl";
constexpr const char* kLines = "obj_int_taskpanel";
constexpr const char* kLinePrefix = "txt_int_taskpanel_task_";
constexpr const char* kLock = "TaskPanelTaskComplete";

std::string Number(double v) { return eng::Value(v).str(); }

eng::Obj ScenePanel(const std::string& ho_name) { return eng::O("obj_" + ho_name + "_taskpanel"); }

}  // namespace

// The mark outranks the count: a line with marked 1 and count 0 gets the marked colour, not the
// completed one.
TaskColor TaskLineColor(const TaskLine& line, const TaskLookValues& v) {
  if (line.marked == 1) return v.marked;
  if (line.count < 1) return v.completed;
  return v.normal;
}

const char* TaskLinePattern(const TaskLine& line) {
  return line.count > 1 ? "str_int_taskpanel_pattern_multiple" : "str_int_taskpanel_pattern";
}

// Parameters 0 to 2 hold the colour, 3 the text id and 4 the count. ClearTasks and UnmarkTaskAnim
// write the same slots directly, so a change of order here must be made there too. An index
// without a text object is passed over.
void WriteTaskLine(int index, const TaskLine& line, const TaskLookValues& v, const std::string& text_id) {
  eng::Obj t(kLinePrefix + std::to_string(index));
  if (!t.exists()) return;
  TaskColor c = TaskLineColor(line, v);
  t.text(TaskLinePattern(line));
  t.param(0, Number(c.r)).param(1, Number(c.g)).param(2, Number(c.b));
  t.param(3, eng::Str(text_id));
  t.param(4, std::to_string(line.count));
}

// The second word of the shown room: "ho_treasuryho" gives "treasuryho".
std::string IntTaskPanelImpl::ShownSceneWord() {
  std::string room = eng::CallIf("room", "GetCurrent").str();
  // Without a further underscore find gives npos, and substr then keeps the whole short name.
  return ShortName(room).substr(0, ShortName(room).find('_'));
}

IntTaskPanelImpl::IntTaskPanelImpl() : IntTaskPanelImpl(kValues) {}

// The module name is fixed here, so the header variant answers under the same name as the plain
// look. The virtual methods are registered by member pointer, which still dispatches to the
// variant's overrides.
IntTaskPanelImpl::IntTaskPanelImpl(const TaskLookValues& values) : WidgetImpl("int_taskpanel_impl"), values_(values) {
  Def("ShowAnim", this, &IntTaskPanelImpl::ShowAnim);
  Def("HideAnim", this, &IntTaskPanelImpl::HideAnim);
  Def("ClearTasks", this, &IntTaskPanelImpl::ClearTasks);
  Def("SetTask", this, &IntTaskPanelImpl::SetTask);
  Def("CompleteTaskAnim", this, &IntTaskPanelImpl::CompleteTaskAnim);
  Def("UnmarkTaskAnim", this, &IntTaskPanelImpl::UnmarkTaskAnim);
  Def("MarkTaskAnim", this, &IntTaskPanelImpl::MarkTaskAnim);
  Def("SetTaskDoneSpecial", this, &IntTaskPanelImpl::SetTaskDoneSpecial);
  Def("HideTextPanel", this, &IntTaskPanelImpl::HideTextPanel);
  Def("ShowTextPanel", this, &IntTaskPanelImpl::ShowTextPanel);
  Def("GetTaskColors", eng::Fn([this](const eng::Args&) -> eng::Value { return GetTaskColors().json(); }));
  Def("GetTaskMarkedColors", eng::Fn([this](const eng::Args&) -> eng::Value { return values_.marked.json(); }));
  Def("GetTaskCompletedColors",
      eng::Fn([this](const eng::Args&) -> eng::Value { return values_.completed.json(); }));
}

void IntTaskPanelImpl::Init() {
  Anchor(0);
  done_suffix_.clear();
  swapped_ = false;
  if (eng::Exists(kRoot)) eng::O(kRoot).y(MOVE_ANIM_POS_Y_BOT);
}

void IntTaskPanelImpl::ShowAnim(const std::string& id) {
  eng::Obj r(kRoot);
  // Without the root no slide would run and no end would come, so the end is reported at once.
  if (!r.exists()) return Report(id);
  std::string self = core();
  // The callback holds copies of two strings and not `this`, so it stays valid if this object goes
  // before the slide ends.
  r.animate(eng::ch::kY, {{0, 2, {MOVE_ANIM_POS_Y_BOT}}, {MOVE_ANIM_TIME, 2, {MOVE_ANIM_POS_Y_TOP}}},
            [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

void IntTaskPanelImpl::HideAnim(const std::string& id) {
  // Taken before the slide starts: the room may have changed by the time it ends, and the borrowed
  // panel belongs to the scene shown now.
  std::string scene = ShownSceneWord();
  eng::Obj r(kRoot);
  if (!r.exists()) return Report(id);
  std::string me = name();
  r.animate(eng::ch::kY, {{0, 1, {MOVE_ANIM_POS_Y_TOP}}, {MOVE_ANIM_TIME, 1, {MOVE_ANIM_POS_Y_BOT}}}, [me, id, scene] {
    if (auto* look = eng::E().modules().Find<IntTaskPanelImpl>(me)) look->AfterHide(id, scene);
  });
}

void IntTaskPanelImpl::AfterHide(const std::string& id, const std::string& scene) {
  // Cleared before the report, so that a list filled in answer to it does not get the old suffix.
  done_suffix_.clear();
  Report(id);
  ShowTextPanel(scene);
}

void IntTaskPanelImpl::ClearTasks() {
  // Lines are numbered from 1 without gaps, as the first missing number ends the loop. Just the
  // text id is blanked; colour and count stay until the next SetTask.
  for (int n = 1; eng::Exists(kLinePrefix + std::to_string(n)); ++n) eng::O(kLinePrefix + std::to_string(n)).param(3, "");
}

void IntTaskPanelImpl::SetTask(int index, const eng::Json& line_json) {
  TaskLine line = TaskLine::From(line_json);
  std::string text_id = line.name;
  if (CurrentProgress() == "scr") {
    // A replayed scene reads the story scene's string.
    std::vector<std::string> words;
    for (size_t from = 0;;) {
      size_t to = text_id.find('_', from);
      words.push_back(text_id.substr(from, to == std::string::npos ? std::string::npos : to - from));
      if (to == std::string::npos) break;
      from = to + 1;
    }
    // Only the second word loses its ending: "a_roomscr_b" splits into "a", "roomscr", "b" and is
    // joined again as "a_room_b". An id of one word stays as it is.
    if (words.size() > 1 && EndsWith(words[1], "scr")) {
      words[1].resize(words[1].size() - 3);
      text_id.clear();
      for (size_t i = 0; i < words.size(); ++i) text_id += (i ? "_" : "") + words[i];
    }
  }
  // Added after the rewrite above, so the suffix takes no part in the word split. With the suffix
  // "_done", a line "x" of count 0 reads "x_done", while count 1 keeps "x".
  if (line.count < 1) text_id += done_suffix_;
  WriteTaskLine(index, line, values_, text_id);
}

void IntTaskPanelImpl::CompleteTaskAnim(const std::string& obj_name, int index, int, const std::string& id,
                                        bool no_anim) {
  std::string self = core();
  // Shared by the copies of the callback, so the end takes effect once however often it is called.
  auto done = std::make_shared<bool>(false);
  auto end = [self, obj_name, id, no_anim, done] {
    if (*done) return;
    *done = true;
    if (!no_anim && eng::Exists(obj_name))
      eng::O(obj_name).input(false).visible(false).active(false).alpha(0).res("").rect_off();
    eng::Call(self, "EventAnimEnd", {id});
    eng::CallIf("common_impl", "LockCustom", {kLock, 0});
  };

  eng::Obj o(obj_name);
  // An object that cannot be seen has nothing to fade. The end then runs straight away, and the
  // caller still gets its event.
  if (!no_anim && !obj_name.empty() && o.exists() && o.active() && o.visible() && o.alpha() > 0) {
    // Several finds in one frame make one sound.
    if (!eng::Exists(kSoundTimer)) {
      eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_hide"});
      eng::CallIf("common_impl", "StartTimer", {kSoundTimer, 0});
    }
    eng::Obj top(InterfaceWidget_Top_Name);
    // The place is measured in the top widget's coordinates before the attach, then set after it,
    // so the object does not jump on screen when its parent changes.
    eng::Point2 at = o.pos_in(top);
    o.attach(top);
    o.pos(at.x, at.y);

    // The sparkles over the picture, masked by it.
    std::string fx = "pfx_int_taskpanel_collect_" + obj_name;
    if (eng::Exists(fx)) eng::O(fx).del();
    eng::Obj p = eng::Create(eng::Kind::Particles, fx, top);
    p.res("assets/interface/resources/effects_ho").pos(o.off_x(), o.off_y());
    p.active(true).visible(true).input(false).z(39).blend(2);
    p.fx_mask(obj_name);
    p.fx_start();

    o.animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}}, end);
    // Runs well after the 0.6 second fade, leaving the sparkles time to play out while the object
    // that masks them is still attached. Both names are checked again, since either object may be
    // gone by then.
    eng::CallIf("common_impl", "StartTimer", {5.0, eng::Value([fx, obj_name] {
                                                if (eng::Exists(fx)) eng::O(fx).del();
                                                if (eng::Exists(obj_name)) eng::O(obj_name).detach();
                                              })});
  } else {
    end();
  }
  // The line flashes in both cases, also when the object itself is not animated.
  eng::Obj flash("spr_int_taskpanel_task_" + std::to_string(index));
  if (flash.exists()) flash.animate(eng::ch::kAlpha, {{0, 2, {0}}, {0.3, 2, {1}}, {0.6, 2, {0}}});
}

void IntTaskPanelImpl::UnmarkTaskAnim(int index, const std::string&) {
  eng::Obj t(kLinePrefix + std::to_string(index));
  if (!t.exists()) return;
  t.param(0, Number(values_.normal.r)).param(1, Number(values_.normal.g)).param(2, Number(values_.normal.b));
}

void IntTaskPanelImpl::HideTextPanel(const std::string& ho_name) {
  if (swapped_) return;
  eng::Obj panel = ScenePanel(ho_name);
  eng::Obj r(kRoot);
  if (!panel.exists() || !r.exists()) {
    eng::Log("task list: no panel of its own for " + ho_name);
    return;
  }
  swapped_ = true;
  panel_parent_ = panel.parent().name();
  if (eng::Exists(kLines)) eng::O(kLines).visible(false);
  // The panel's place becomes relative to the root as it stands when shown, not where it is now,
  // so the swap may happen while the list is down or sliding. With ShownY 699, a panel at y 720
  // goes to 21, and ShowTextPanel adds 699 to bring it back to 720.
  panel.pos(panel.x() - r.x(), panel.y() - ShownY()).visible(true).input(true);
  panel.attach(r);
}

void IntTaskPanelImpl::ShowTextPanel(const std::string& ho_name) {
  eng::Obj panel = ScenePanel(ho_name);
  // With no swap in force this does nothing, so AfterHide can call it without asking.
  if (!swapped_ || !panel.exists()) return;
  swapped_ = false;
  if (eng::Exists(kLines)) eng::O(kLines).visible(true);
  double root_x = eng::Exists(kRoot) ? eng::O(kRoot).x() : 0;
  panel.pos(panel.x() + root_x, panel.y() + ShownY()).visible(false).input(false);
  // Back where the scene keeps it.
  if (!panel_parent_.empty() && eng::Exists(panel_parent_))
    panel.attach(eng::O(panel_parent_));
  else
    panel.detach();
}

TaskColor IntTaskPanelImpl::GetTaskColors() const {
  std::string room = eng::CallIf("room", "GetCurrent").str();
  bool in_zoom = !eng::CallIf("common", "GetCurrentSubRoom").str().empty();
  // White is for zooms outside "ho" rooms. A zoom inside a "ho" room, or a room with no zoom open,
  // gets the normal colour; a room name without a prefix counts as not "ho".
  if (NamePrefix(room).value_or("") != "ho" && in_zoom) return {1, 1, 1};
  return values_.normal;
}

}  // namespace game
