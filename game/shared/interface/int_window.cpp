/*
 * Keeps modal windows on a stack and animates them in and out. Show and Hide change the stack at
 * once, while input and detaching wait for the end of the animations. Play records each
 * animation's id with its window, and OnAnimEnd gets both back and checks them against the stack
 * as it is by then, so windows may be opened and closed while others still move. GetIntShown uses
 * the same stack first when it looks for something to close.
 */
#include "game/shared/interface/int_window.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/shared/common/game_table.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

// Takes a point as an object with x and y or as an array: [100, 200] gives (100, 200). Anything
// incomplete or not numeric, such as an object with x alone, gives def as a whole.
eng::Point2 PointOf(const eng::Json* j, eng::Point2 def) {
  if (!j) return def;
  if (j->is_object() && j->contains("x") && j->contains("y") && (*j)["x"].is_number() && (*j)["y"].is_number())
    return {(*j)["x"].get<double>(), (*j)["y"].get<double>()};
  if (j->is_array() && j->size() >= 2 && (*j)[0].is_number() && (*j)[1].is_number())
    return {(*j)[0].get<double>(), (*j)[1].get<double>()};
  return def;
}

std::string TextOf(const eng::Json& j, const char* k) {
  return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

constexpr const char* kDialogWindowPrefix = "wnd_dialog_";

}  // namespace

WindowRequest WindowRequest::From(const eng::Json& j, eng::Value func) {
  WindowRequest r;
  r.window_name = TextOf(j, "window_name");
  r.window_module_path = TextOf(j, "window_module_path");
  r.window_module_name = TextOf(j, "window_module_name");
  r.func = std::move(func);
  if (j.is_object()) {
    // The fallback is the field's own default, so a request without points opens and stays at
    // (512, 384).
    r.window_pos_beg = PointOf(j.contains("window_pos_beg") ? &j["window_pos_beg"] : nullptr, r.window_pos_beg);
    r.window_pos_end = PointOf(j.contains("window_pos_end") ? &j["window_pos_end"] : nullptr, r.window_pos_end);
  }
  return r;
}

IntWindow::IntWindow() : WidgetCore("int_window") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(WindowRequest::From(eng::Arg(a, 0).json(), eng::Arg(a, 1)));
        return {};
      }));
  Def("Hide", eng::Fn([this](const eng::Args& a) -> eng::Value {
        const eng::Value& v = eng::Arg(a, 0);
        Hide(v.is_string() ? v.str() : TextOf(v.json(), "window_name"));
        return {};
      }));
  Def("GetIntShown", this, &IntWindow::GetIntShown);
}

void IntWindow::Init(const eng::Value& z) {
  eng::Obj hub(kHub);
  if (!hub.exists()) hub = eng::Create(eng::Kind::Node, kHub);
  hub.attach(eng::InterfaceRoot());
  hub.z(z.num(kIntWindowZ));
  stack_.clear();
  start_points_.clear();
}

bool IntWindow::InStack(const std::string& w) const {
  return std::find(stack_.begin(), stack_.end(), w) != stack_.end();
}

void IntWindow::Play(const std::string& obj, int channel, eng::KeyList keys, const std::string& id,
                     const std::string& w) {
  // The record must stand before the animation starts, as its end passes on nothing but the id.
  // The callback holds the module's name, not this.
  Record(id, {{"window_name", w}});
  std::string self = name();
  eng::O(obj).animate(channel, std::move(keys), [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

void IntWindow::Show(const WindowRequest& r) {
  const std::string& w = r.window_name;
  if (!r.window_module_name.empty() && !eng::Mod(r.window_module_name)) {
    if (eng::Load(r.window_module_path))
      eng::Call(r.window_module_name, "Init");
    else
      eng::Log("int_window: no module " + r.window_module_name + " at " + r.window_module_path);
  }
  // Runs before the stack is looked at, so it is called even for a window that is already up, and
  // whatever it does to the stack counts in the check that follows.
  if (r.func.is_fn()) r.func();
  if (InStack(w)) return;
  eng::Obj win(w), hub(kHub);
  if (w.empty() || !win.exists() || !hub.exists()) {
    eng::Log("int_window: cannot show window " + (w.empty() ? std::string("(unnamed)") : w));
    return;
  }

  // A window the scene keeps hidden between showings must be seen while it
  // is up: the backdrop beneath it takes every click.
  win.active(true).visible(true).input(false);
  constexpr double T = SHOW_ANIM_TIME;
  if (stack_.empty()) {
    eng::Obj back(kBlackback);
    if (back.exists()) {
      back.active(true).visible(true).input(true);
      // Beneath every window: it goes under the hub before them.
      if (back.parent().name() != kHub) back.attach(hub);
      Play(kBlackback, 8, {{0, 0, {0}}, {T, 0, {BLACKBACK_ALPHA}}}, "blackback_show", "");
    } else {
      eng::Log("int_window: no backdrop " + std::string(kBlackback));
    }
  } else {
    // The window below loses input at once, not at the end of its shading, so that two windows
    // never take clicks together.
    const std::string below = stack_.back();
    eng::O(below).input(false);
    Play(below, 12, {{0, 0, {1}}, {T, 0, {SHADE_RGB}}}, "shade_" + below, below);
  }
  win.attach(hub);
  stack_.push_back(w);
  start_points_[w] = r.window_pos_beg;

  const eng::Point2 b = r.window_pos_beg, e = r.window_pos_end;
  // Only the move carries an id, so a window reports one end although three animations run on it.
  Play(w, 3, {{0, 0, {b.x, b.y}}, {T, 0, {e.x, e.y}}}, "show_" + w, w);
  win.animate(eng::ch::kScale, {{0, 0, {0}}, {T, 0, {1}}});
  // The window stays unseen for the first half, until 0.15 of 0.30, while it is still small; Hide
  // mirrors this and has it gone by its half.
  win.animate(eng::ch::kAlpha, {{0, 2, {0}}, {T / 2, 2, {0}}, {T, 2, {1}}});
}

void IntWindow::Hide(const std::string& w) {
  if (!InStack(w)) {
    eng::Log("int_window: hide of window " + w + ", which is not shown");
    return;
  }
  eng::Obj win(w);
  // The way back starts from where the window is now, which may be midway if its show animation is
  // still running.
  eng::Point2 from{win.x(), win.y()};
  eng::Point2 back = start_points_[w];
  win.input(false);

  // The named window leaves; callers close the topmost first, and any other
  // order must not leave a shown window outside the stack.
  bool was_top = IsTop(w);
  // With windows a and b up, hiding b brightens a. Hiding a leaves b on top, bright already, so
  // nothing is brightened.
  stack_.erase(std::find(stack_.begin(), stack_.end(), w));
  constexpr double T = SHOW_ANIM_TIME;
  if (stack_.empty()) {
    if (eng::Exists(kBlackback))
      Play(kBlackback, 8, {{0, 0, {BLACKBACK_ALPHA}}, {T, 0, {0}}}, "blackback_hide", "");
  } else if (was_top) {
    const std::string top = stack_.back();
    Play(top, 12, {{0, 0, {SHADE_RGB}}, {T, 0, {1}}}, "brighten_" + top, top);
  }

  if (!win.exists()) return;
  Play(w, 3, {{0, 0, {from.x, from.y}}, {T, 0, {back.x, back.y}}}, "hide_" + w, w);
  win.animate(eng::ch::kScale, {{0, 0, {1}}, {T, 0, {0}}});
  win.animate(eng::ch::kAlpha, {{0, 1, {1}}, {T / 2, 1, {0}}, {T, 1, {0}}});
}

void IntWindow::OnAnimEnd(const std::string& id, const eng::Json& params) {
  std::string w = TextOf(params, "window_name");
  // An end action must never undo a newer state of the same object.
  if (StartsWith(id, "show_") || StartsWith(id, "brighten_")) {
    // If b was opened while a was still growing, a is no longer the top when its show ends and
    // must stay without input.
    if (IsTop(w) && eng::Exists(w)) eng::O(w).input(true);
  } else if (StartsWith(id, "hide_")) {
    // A window shown again while it shrank is back on the stack and keeps its place under the hub.
    if (!InStack(w) && eng::Exists(w)) eng::O(w).detach();
  } else if (id == "blackback_hide") {
    // A window opened during the fade needs the backdrop, so it is taken down only if the stack is
    // still empty.
    if (stack_.empty() && eng::Exists(kBlackback)) {
      eng::Obj back(kBlackback);
      back.active(false).visible(false).input(false);
      back.detach();
    }
  }
}

bool IntWindow::GetIntShown() {
  if (!stack_.empty()) {
    const std::string top = stack_.back();
    bool closed = false;
    // A dialog is closed through its own routine under its short name: wnd_dialog_exit is passed
    // as exit. If that does not report success, the window is hidden like any other.
    if (StartsWith(top, kDialogWindowPrefix))
      closed = eng::CallIf("common", "DialogClose", {top.substr(std::char_traits<char>::length(kDialogWindowPrefix))})
                   .truthy();
    if (!closed) Hide(top);
    // Hide takes the window off the stack at once, so the level goes on without waiting for the
    // animation.
    if (stack_.empty()) eng::E().SetLevelPause(false);
    return true;
  }
  if (!G().built) return false;

  // One call closes one thing at most: the first open one in this order ends the search, so the
  // order is the priority.
  auto close_if = [](bool open, const char* module, const char* op) {
    if (open) eng::Call(module, op);
    return open;
  };
  auto on_screen = [](const char* m) { return Interface::Present(m) && eng::Call(m, "IsOnScreen").truthy(); };
  if (close_if(on_screen("int_deploy_inv"), "int_deploy_inv", "Hide")) return true;
  if (close_if(on_screen("int_complex_inv"), "int_complex_inv", "Hide")) return true;
  if (close_if(eng::CallIf("int_strategy_guide", "isActive").truthy(), "int_strategy_guide", "Hide")) return true;
  if (eng::CallIf("common_impl", "is_in_map").num(0) == 1) {
    std::string shown = eng::CallIf("room", "GetCurrent").str();
    if (shown == "rm_achievements" || shown == "rm_collectibles")
      eng::Call(shown, "Hide");
    else
      eng::Call("int_map", "Close");
    return true;
  }
  eng::Value show_hint = eng::CallIf("common_impl", "show_hint");
  const eng::Json& hint = show_hint.json();
  // A dialog entry that is missing, null or false means that no hint dialog is open.
  if (hint.is_object() && hint.contains("dialog") && !hint["dialog"].is_null() && hint["dialog"] != false) {
    eng::Call("interface", "DialogHintHide");
    return true;
  }
  if (eng::CallIf("int_tutorial", "GetTutorialActive").truthy()) return true;
  return false;
}

}  // namespace game
