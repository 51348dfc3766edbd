/*
 * Gives the looks of a header with two tabs and of the two widgets behind them, the task list and
 * the inventory bar. Presses and finished animations go to the core widgets by name, while hovers
 * and glows are handled here. The list and the bar each have a plain slide and a TaskHeader slide,
 * and the latter runs in two legs so that one can sink before another rises. Callbacks hold names
 * and ids by value and look their widget up again when they run. Finding a task item is a longer
 * chain: a flight, a flash on the line, then the report.
 */
#include "game/interface/int_taskheader_impl.h"

#include <memory>

#include "engine/engine.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {

constexpr const char* kCollect = "obj_int_taskpanel_collect";
constexpr const char* kLock = "TaskPanelTaskComplete";
constexpr const char* kBarHeader = "spr_int_inventory_header";

std::string Glow(const std::string& tab) { return "spr_int_taskheader_" + tab + "_focus"; }

// A glow's fade to nothing, at the hover's pace.
void FadeOut(const std::string& glow) {
  // The time shrinks with the alpha left, so the glow always fades at the same speed: from 0.5 it
  // takes half of kHoverFadeTime.
  eng::Obj g(glow);
  if (!g.exists()) return;
  double a = g.alpha();
  g.animate(eng::ch::kAlpha, {{0, 1, {a}}, {a * kHoverFadeTime, 1, {0}}});
}

// Copies both strings into the handler, since it runs after the method that made it has returned.
eng::Handler Reporter(const std::string& core, const std::string& id) {
  return [core, id] { eng::CallIf(core, "EventAnimEnd", {id}); };
}

}  // namespace

// --- the header's look ------------------------------------------------------------

IntTaskHeaderImpl::IntTaskHeaderImpl() : WidgetImpl("int_taskheader_impl") {
  Def("ShowAnim", this, &IntTaskHeaderImpl::ShowAnim);
  Def("HideAnim", this, &IntTaskHeaderImpl::HideAnim);
  Def("InventoryActivateAnim", this, &IntTaskHeaderImpl::InventoryActivateAnim);
  Def("TaskPanelActivateAnim", this, &IntTaskHeaderImpl::TaskPanelActivateAnim);
  Const("MOVE_ANIM_TIME_BEG", MOVE_ANIM_TIME_BEG);
  Const("MOVE_ANIM_TIME_END", MOVE_ANIM_TIME_END);
  Const("MOVE_ANIM_POS_Y_TOP", MOVE_ANIM_POS_Y_TOP);
  Const("MOVE_ANIM_POS_Y_BOT", MOVE_ANIM_POS_Y_BOT);
}

void IntTaskHeaderImpl::Init() {
  Anchor(0);
  // With no tab in front, both glows answer to the hover.
  active_.clear();
  std::string self = core(), me = name();
  for (const char* tab : {"inventory", "taskpanel"}) {
    eng::Obj zone(std::string("obj_int_taskheader_") + tab);
    if (!zone.exists()) {
      eng::Log("task header: no tab " + zone.name());
      continue;
    }
    std::string t = tab;
    // The press goes to the core, which decides about the tabs, while the hover below goes to this
    // look, which knows the active one.
    zone.on(eng::Ev::Down, [self, t] { eng::CallIf(self, "MouseDown", {t}); });
    for (bool enter : {true, false})
      zone.on(enter ? eng::Ev::Enter : eng::Ev::Leave, [me, t, enter] {
        if (auto* look = eng::E().modules().Find<IntTaskHeaderImpl>(me)) look->Hover(t, enter);
      });
  }
  // Stands at the bottom from the start, where ShowAnim begins its move.
  root().y(MOVE_ANIM_POS_Y_BOT);
}

void IntTaskHeaderImpl::Hover(const std::string& tab, bool enter) {
  // The tab in front keeps its glow.
  if (tab == active_) return;
  HoverLook look;
  look.glows = {Glow(tab)};
  ButtonHover(look, enter);
}

void IntTaskHeaderImpl::Activate(const std::string& tab) {
  eng::Obj g(Glow(tab));
  if (g.exists()) {
    // A hover fade still running would go on changing the alpha set below.
    g.stop_animation(eng::ch::kAlpha);
    g.alpha(1);
  }
  // From here Hover ignores this tab, so leaving it with the mouse can't put out its glow. The
  // other tab's glow is faded in turn.
  active_ = tab;
  FadeOut(Glow(tab == "inventory" ? "taskpanel" : "inventory"));
}

// Brings the task tab to the front, waits at the bottom until MOVE_ANIM_TIME_BEG and rises until
// MOVE_ANIM_TIME_END.
void IntTaskHeaderImpl::ShowAnim(const std::string& id) {
  TaskPanelActivateAnim();
  root().animate(eng::ch::kY,
                 {{0, 0, {MOVE_ANIM_POS_Y_BOT}},
                  {MOVE_ANIM_TIME_BEG, 0, {MOVE_ANIM_POS_Y_BOT}},
                  {MOVE_ANIM_TIME_END, 2, {MOVE_ANIM_POS_Y_TOP}}},
                 Reporter(core(), id));
}

// The reverse order of ShowAnim: it sinks first and then stays put until MOVE_ANIM_TIME_END, so
// the end is reported after the same total time.
void IntTaskHeaderImpl::HideAnim(const std::string& id) {
  root().animate(eng::ch::kY,
                 {{0, 1, {root().y()}},
                  {MOVE_ANIM_TIME_BEG, 1, {MOVE_ANIM_POS_Y_BOT}},
                  {MOVE_ANIM_TIME_END, 0, {MOVE_ANIM_POS_Y_BOT}}},
                 Reporter(core(), id));
}

// --- the task list's variant ---------------------------------------------------------

IntTaskHeaderTaskPanelImpl::IntTaskHeaderTaskPanelImpl() : IntTaskPanelImpl(kVariantValues) {
  Def("TaskHeaderShowAnim", this, &IntTaskHeaderTaskPanelImpl::TaskHeaderShowAnim);
  Def("TaskHeaderHideAnim", this, &IntTaskHeaderTaskPanelImpl::TaskHeaderHideAnim);
}

void IntTaskHeaderTaskPanelImpl::Init() {
  Anchor(0);
  // The root stays where the scene puts it.
  eng::Obj collect(kCollect), top(InterfaceWidget_Top_Name);
  if (collect.exists() && top.exists()) collect.attach(top);
}

void IntTaskHeaderTaskPanelImpl::ShowAnim(const std::string& id) {
  root().animate(eng::ch::kY, {{0, 2, {root().y()}}, {SLIDE_TIME, 2, {SHOWN_Y}}}, Reporter(core(), id));
}

void IntTaskHeaderTaskPanelImpl::HideAnim(const std::string& id) {
  // The scene word is taken before the slide, because another scene may be showing when it ends;
  // AfterHide gets the one from the start.
  std::string scene = ShownSceneWord(), me = name();
  root().animate(eng::ch::kY, {{0, 1, {root().y()}}, {SLIDE_TIME, 1, {HIDDEN_Y}}}, [me, id, scene] {
    if (auto* look = eng::E().modules().Find<IntTaskHeaderTaskPanelImpl>(me)) look->AfterHide(id, scene);
  });
}

void IntTaskHeaderTaskPanelImpl::TaskHeaderShowAnim(const std::string& id) {
  eng::Obj collect(kCollect);
  if (collect.exists()) {
    // An earlier hide may still be sliding this object down, so that is stopped before it is put
    // back to 0.
    collect.stop_animation(eng::ch::kY);
    collect.y(0);
  }
  // Holds still for the first SLIDE_TIME and rises in the second. TaskHeaderHideAnim moves in the
  // first and holds in the second, so a hide and a show started together follow one another.
  root().animate(eng::ch::kY, {{0, 0, {HEADER_Y_BOT}}, {SLIDE_TIME, 0, {HEADER_Y_BOT}}, {2 * SLIDE_TIME, 2, {HEADER_Y_TOP}}},
                 Reporter(core(), id));
}

void IntTaskHeaderTaskPanelImpl::TaskHeaderHideAnim(const std::string& id) {
  std::string scene = ShownSceneWord(), me = name();
  root().animate(eng::ch::kY, {{0, 1, {root().y()}}, {SLIDE_TIME, 1, {HEADER_Y_BOT}}, {2 * SLIDE_TIME, 0, {HEADER_Y_BOT}}},
                 [me, id, scene] {
                   if (auto* look = eng::E().modules().Find<IntTaskHeaderTaskPanelImpl>(me)) look->AfterHide(id, scene);
                 });
  eng::Obj collect(kCollect);
  // Moved by the distance between the header's two positions, in step with the root's own first
  // leg.
  if (collect.exists()) collect.animate(eng::ch::kY, {{0, 1, {0}}, {SLIDE_TIME, 1, {HEADER_Y_BOT - HEADER_Y_TOP}}});
}

void IntTaskHeaderTaskPanelImpl::SetTask(int index, const eng::Json& line) {
  TaskLine l = TaskLine::From(line);
  WriteTaskLine(index, l, values_, l.name);
}

void IntTaskHeaderTaskPanelImpl::CompleteTaskAnim(const std::string& obj, int index, int remaining,
                                                  const std::string& id, bool) {
  const std::string list = core();
  const std::string line = "obj_int_taskpanel_task_" + std::to_string(index);
  const std::string suffix = "_effect_" + std::to_string(remaining);
  // The end of the find: reported once the line has lit.
  auto arrived = [list, line, suffix, id] {
    // Every way out of the arrival has to come through here, because this also makes the
    // LockCustom call with 0 for kLock.
    auto finish = [list, id] {
      eng::CallIf(list, "EventAnimEnd", {id});
      eng::CallIf("common_impl", "LockCustom", {kLock, 0});
    };
    eng::Obj l(line);
    // The line or the list can be gone when the flight lands; then there is nothing to light and
    // the end is reported at once.
    if (!l.exists() || !eng::Exists(list)) return finish();
    const std::string fx = line + suffix;
    // An effect of the same name may be left from before, so it is removed ahead of the new one.
    if (eng::Exists(fx)) eng::O(fx).del();
    eng::Obj p = eng::Create(eng::Kind::Particles, fx, l);
    p.res("assets/interface/resources/fx/tasks").fx_start();
    p.animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.3, 0, {1}}, {0.6, 0, {0}}}, [fx] {
      if (eng::Exists(fx)) eng::O(fx).del();
    });
    const std::string timer = "tmr_" + fx;
    if (eng::Exists(timer)) eng::O(timer).del();
    eng::Obj t = eng::Create(eng::Kind::Timer, timer, eng::O(list));
    // Fires at 0.3 seconds, when the flash is at its brightest; the flash fades out by 0.6 on its
    // own.
    t.timer_start(0.3, [finish, timer] {
      finish();
      // Checked again because finish calls other widgets, which may have changed the scene.
      if (eng::Exists(timer)) eng::O(timer).del();
    });
  };
  eng::Obj o(obj);
  if (o.exists()) {
    const std::string trail = obj + suffix;
    if (eng::Exists(trail)) eng::O(trail).del();
    eng::Create(eng::Kind::Particles, trail, o).res("assets/interface/resources/fx/p_hint_selection").fx_start();
    // The trail flies beside the object and only removes itself at the end; the report hangs on
    // the object's flight below.
    eng::Call(list, "StdFlyAnimation", {trail, line, eng::Value([trail] {
                                          if (eng::Exists(trail)) eng::O(trail).del();
                                        })});
  }
  // A missing object's flight ends at once, and the line still lights.
  eng::Call(list, "StdFlyAnimation", {obj, line, eng::Value(arrived), 0.2});
}

// --- the inventory bar's variant -------------------------------------------------------

IntTaskHeaderInventoryImpl::IntTaskHeaderInventoryImpl() : IntInventoryImpl(kVariantValues) {
  Def("TaskHeaderShowAnim", this, &IntTaskHeaderInventoryImpl::TaskHeaderShowAnim);
  Def("TaskHeaderHideAnim", this, &IntTaskHeaderInventoryImpl::TaskHeaderHideAnim);
  Def("ArrowSetVisible", this, &IntTaskHeaderInventoryImpl::ArrowSetVisible);
}

// Entering an arrow or the bar asks the bar to show, and leaving asks it to hide. The arrows also
// change their glow, and an arrow the scene lacks is logged and skipped.
void IntTaskHeaderInventoryImpl::Init() {
  const std::string bar = core();
  auto open = [bar] { eng::CallIf(bar, "Show", {true}); };
  auto close = [bar] { eng::CallIf(bar, "Hide", {false}); };
  for (const char* arrow : {"left", "right"}) {
    const std::string area = std::string("obj_int_inventory_btn_") + arrow;
    if (!eng::Exists(area)) {
      eng::Log(name() + ": no arrow " + area);
      continue;
    }
    HoverLook look;
    look.glows = {"spr_int_inventory_btn_" + std::string(arrow) + "_focus"};
    std::string a = arrow;
    eng::O(area).on(eng::Ev::Down, [bar, a] { eng::CallIf(bar, "ArrowClick", {a}); });
    eng::O(area).on(eng::Ev::Enter, [look, open] {
      ButtonHover(look, true);
      open();
    });
    eng::O(area).on(eng::Ev::Leave, [look, close] {
      ButtonHover(look, false);
      close();
    });
  }
  for (const char* sprite : {"spr_int_inventory", kBarHeader}) {
    if (!eng::Exists(sprite)) continue;
    eng::O(sprite).on(eng::Ev::Enter, open);
    eng::O(sprite).on(eng::Ev::Leave, close);
  }
  ForceHide();
}

void IntTaskHeaderInventoryImpl::ShowAnim(const std::string& id) {
  root().animate(eng::ch::kY, {{0, 2, {root().y()}}, {values().show_anim_time, 2, {values().show_pos_y}}},
                 Reporter(core(), id));
}

// Takes show_anim_time as its length too, so hiding lasts as long as showing.
void IntTaskHeaderInventoryImpl::HideAnim(const std::string& id) {
  root().animate(eng::ch::kY, {{0, 1, {root().y()}}, {values().show_anim_time, 1, {values().hide_pos_y}}},
                 Reporter(core(), id));
}

// Moves in two legs of show_anim_time each: down to HEADER_Y_BOT, then on to HEADER_Y_TOP when
// going up or to hide_pos_y otherwise. The id is reported only after the second leg.
void IntTaskHeaderInventoryImpl::HeaderSlide(bool up, const std::string& id) {
  const double t = values().show_anim_time;
  const double to = up ? HEADER_Y_TOP : values().hide_pos_y;
  const int curve = up ? 2 : 1;
  std::string me = name(), bar = core();
  root().animate(eng::ch::kY, {{0, 1, {root().y()}}, {t, 1, {HEADER_Y_BOT}}}, [me, bar, up, t, to, curve, id] {
    if (eng::Exists(kBarHeader)) {
      eng::Obj h(kBarHeader);
      // Switched between the legs, while the bar is at the bottom: going up turns the header
      // sprite off, coming back turns it on.
      h.active(!up).visible(!up).input(!up);
    }
    eng::Obj r(me);
    if (r.exists()) r.animate(eng::ch::kY, {{0, curve, {HEADER_Y_BOT}}, {t, curve, {to}}}, Reporter(bar, id));
  });
}

void IntTaskHeaderInventoryImpl::TaskHeaderShowAnim(const std::string& id) { HeaderSlide(true, id); }
void IntTaskHeaderInventoryImpl::TaskHeaderHideAnim(const std::string& id) { HeaderSlide(false, id); }

void IntTaskHeaderInventoryImpl::ArrowSetVisible(const std::string& arrow, bool visible) {
  eng::Obj zone("obj_int_inventory_btn_" + arrow);
  if (zone.exists()) zone.visible(visible);
}

void IntTaskHeaderInventoryImpl::ItemMoveAnim(const std::string& hub, int kind, double x, const std::string& id) {
  // For kind 0, scale and alpha animations still running on the hub are stopped so they don't work
  // against the move the base class starts. Other kinds pass straight through.
  if (kind == 0 && eng::Exists(hub)) {
    eng::O(hub).stop_animation(eng::ch::kScale);
    eng::O(hub).stop_animation(eng::ch::kAlpha);
  }
  IntInventoryImpl::ItemMoveAnim(hub, kind, x, id);
}

}  // namespace game
