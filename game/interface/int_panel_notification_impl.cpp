/*
 * Fills a sliding notification panel and moves it in and out. SetExtended turns an entry's text
 * into a caption, an icon, a kind and the state of the go-to button; ShowAnim and HideAnim then
 * share one slide whose end is passed to the core widget under the caller's id. The kind is kept
 * until the next entry or Init and can be read from outside through type_nfction.
 */
#include "game/interface/int_panel_notification_impl.h"

#include "engine/engine.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/kept.h"

namespace game {

namespace {
constexpr const char* kSlider = "int_panel_notification_impl_root";
constexpr const char* kGoto = "btn_int_panel_notification_achievement_goto";
constexpr const char* kGotoLabel = "txt_int_panel_notification_achievement_goto";
constexpr const char* kPrefix = "str_achievement_";

// A missing list, or a value that is not an array, counts as 0, so the caption still gets a
// number.
double ListSize(const char* key) {
  const eng::Json* l = Find(Save(), {"achievements", key});
  return l && l->is_array() ? static_cast<double>(l->size()) : 0;
}

std::string Count(double v) { return eng::Value(v).str(); }

// A notification tip of the main story, when the level has it.
void Tip(const char* tip) {
  // Tips belong to the "std" progress only; under any other the call is skipped.
  if (CurrentProgress() != "std") return;
  eng::CallIf("level", std::string(tip) + ".first");
}
}  // namespace

IntPanelNotificationImpl::IntPanelNotificationImpl() : WidgetImpl("int_panel_notification_impl") {
  Def("ShowAnim", this, &IntPanelNotificationImpl::ShowAnim);
  Def("HideAnim", this, &IntPanelNotificationImpl::HideAnim);
  Def("SetExtended", eng::Fn([this](const eng::Args& a) -> eng::Value {
        SetExtended(NotificationEntry::From(eng::Arg(a, 0).str(), eng::Arg(a, 1).json()));
        return {};
      }));
  // The parameters are taken from the second argument; the first is not used.
  Def("PauseLevel", eng::Fn([this](const eng::Args& a) -> eng::Value {
        PauseLevel(eng::Arg(a, 1).json());
        return {};
      }));
  Def("type_nfction", eng::Fn([this](const eng::Args&) -> eng::Value { return type_nfction_; }));
  Const("DELAY_TIME", DELAY_TIME);
}

void IntPanelNotificationImpl::Init() {
  Anchor(-1, 0);
  type_nfction_.clear();
  // The handlers hold these by address, so they must point at the kept strings and not at local
  // copies.
  const std::string *self = &kept_core(), *me = &kept_name();
  auto hover = [me](const char* g, bool enter) {
    if (auto* impl = eng::E().modules().Find<IntPanelNotificationImpl>(*me)) impl->Hover(g, enter);
  };
  for (const char* group : {"achievement", "coin"}) {
    const std::string& button =
        KeptFor<std::string>(group, [group] { return std::string("btn_int_panel_notification_") + group + "_goto"; });
    eng::Object* b = Standing(button);
    // A missing button is logged and skipped, so the other one is still bound.
    if (!b) {
      eng::Log("notification panel: no go-to button " + button);
      continue;
    }
    BindOn(*b, eng::Ev::Down, [self] { eng::Call(*self, "MouseDown"); });
    BindOn(*b, eng::Ev::Enter, [hover, group] { hover(group, true); });
    BindOn(*b, eng::Ev::Leave, [hover, group] { hover(group, false); });
  }
  // The captions' look, as the arguments of its call: made once for the run.
  static const auto* captions =
      new eng::Args{eng::Json{kGotoLabel, "txt_int_tutorial_buttons_right"}, 20, 2, 0, 0, 0};
  eng::CallIf("common_impl", "SetButtonTextColor", *captions);
}

void IntPanelNotificationImpl::SetExtended(const NotificationEntry& n) {
  const std::string& t = n.data.text;
  // The kind and the go-to button follow the text alone, so that a click
  // never sends the previous notification's kind.
  if (t == "str_achievement_puzzle")
    type_nfction_ = "puzzle";
  else if (t == "str_achievement_morphing")
    type_nfction_ = "morphing";
  else
    type_nfction_ = "achievement";
  // A simple collectible has no screen to go to.
  const bool go_to = t != "str_achievement_morphtrash";
  // Only the achievement button is switched here. Visibility and input go together, so that a
  // hidden button takes no clicks.
  if (eng::Exists(kGoto)) eng::O(kGoto).visible(go_to).input(go_to);
  eng::Obj text("txt_int_panel_notification_" + n.type);
  eng::Obj icon("spr_int_panel_notification_" + n.type + "_icon");
  // The kind and the button are already set by now; only the caption and icon are left as they
  // were.
  if (!text.exists() || !icon.exists()) {
    eng::Log("notification panel: no text or icon for " + n.type);
    return;
  }
  std::string count = n.data.count ? Count(*n.data.count) : "";
  // Parameter 0 is the entry's own count, or empty text without one; parameter 1 is the size of
  // the named list in the save.
  auto counted = [&](const char* list) {
    text.text(t);
    text.param(0, count);
    text.param(1, Count(ListSize(list)));
  };
  std::string icon_name;
  if (t == "str_achievement_puzzle") {
    counted("puzzle");
    icon_name = "puzzle";
    Tip("tutorial_puzzle");
  } else if (t == "str_achievement_morphing") {
    counted("miniature");
    // The icon follows the piece's number; without one the name ends at "coll_".
    icon_name = "coll_" + (n.data.num ? Count(*n.data.num) : std::string());
    Tip("tutorial_coll");
  } else if (t == "str_achievement_morphtrash") {
    counted("morphtrash");
    icon_name = "simple";
    Tip("tutorial_morph");
  } else {
    std::string suffix = n.data.count ? "_" + count : "";
    text.text(t + suffix);
    // The icon drops the "str_achievement_" prefix: "str_achievement_abc" uses icon "abc". When
    // there is a count, an underscore and the count end both the text key and the icon name.
    icon_name = (t.rfind(kPrefix, 0) == 0 ? t.substr(std::char_traits<char>::length(kPrefix)) : t) + suffix;
    Tip("tutorial_ach");
  }
  icon.res(kIconDir + icon_name);
}

void IntPanelNotificationImpl::Slide(double from, double to, int interp, const std::string& id) {
  eng::Obj s(kSlider);
  if (!s.exists()) {
    eng::Log("notification panel: no sliding root");
    // Reports the end at once, since no animation will run to do it and the caller would wait for
    // it in vain.
    Report(id);
    return;
  }
  std::string self = core();
  // The end goes to the core widget by name, captured by value, so the callback does not depend on
  // this object still being alive.
  s.animate(eng::ch::kX, {{0, interp, {from}}, {SLIDE_TIME, interp, {to}}}, [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

void IntPanelNotificationImpl::ShowAnim(const std::string& id) { Slide(X_HIDDEN, X_SHOWN, 2, id); }
void IntPanelNotificationImpl::HideAnim(const std::string& id) { Slide(X_SHOWN, X_HIDDEN, 1, id); }

void IntPanelNotificationImpl::PauseLevel(const eng::Json& params) {
  eng::Obj w(core());
  if (!w.exists()) return;
  // Only a non-zero number under "pause" stops the widget. Null, a missing key, zero or a boolean
  // makes it active again.
  bool paused = params.is_object() && params.contains("pause") && params["pause"].is_number() &&
                params["pause"].get<double>() != 0;
  w.active(!paused);
}

void IntPanelNotificationImpl::Hover(const std::string& group, bool enter) {
  eng::Obj label(kGotoLabel);
  if (label.exists()) label.color(1, 1, 1);
  eng::Obj glow("spr_int_panel_notification_" + group + "_goto_focus");
  if (glow.exists()) {
    // The time shrinks with the distance left, so the speed stays the same when the pointer turns
    // back midway: from alpha 0.25, entering takes three quarters of HOVER_TIME and leaving one
    // quarter.
    double a = glow.alpha();
    if (enter)
      glow.animate(eng::ch::kAlpha, {{0, 3, {a}}, {HOVER_TIME * (1 - a), 3, {1}}});
    else
      glow.animate(eng::ch::kAlpha, {{0, 3, {a}}, {HOVER_TIME * a, 3, {0}}});
  }
  SetCursor(enter ? CURSOR_HAND : CURSOR_DEFAULT);
}

}  // namespace game
