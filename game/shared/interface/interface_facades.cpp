// Facades of the heads-up buttons, the dialog widgets, the zoom-in frame, the
// window stack, the popup, the tutorial bubble, the notification panel, the
// strategy guide, the map, the compound-item view and the debug console, and
// the adders of the custom widgets.
#include <climits>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

constexpr const char* kDialog = "int_dialog";
constexpr const char* kDialogVideo = "int_dialog_video";
constexpr const char* kDialogStory = "int_dialog_story";
constexpr const char* kDialogCharacter = "int_dialog_character";
constexpr const char* kTutorial = "int_tutorial";
constexpr const char* kComplexInv = "int_complex_inv";
constexpr const char* kCheater = "cheater";

// Only nil takes the default: false, 0 and an empty string count as given, so Or(0, 512) stays 0.
eng::Value Or(const eng::Value& v, eng::Value def) { return v.is_nil() ? std::move(def) : v; }

// A window position as a record of x and y; a value that is no point becomes 512, 384.
eng::Json Point(const eng::Value& v) {
  eng::Point2 p = eng::PointOr(v, {512, 384});
  return {{"x", p.x}, {"y", p.y}};
}

// The result has exactly n entries whatever the length of `a`: three arguments with n = 7 give
// seven, so the receiver can count on fixed positions.
eng::Args From(const eng::Args& a, size_t n) {
  eng::Args out;
  for (size_t i = 0; i < n; ++i) out.push_back(eng::Arg(a, i));
  return out;
}

}  // namespace

// The presence test comes first, so the view is not asked while it is absent. An absent view and
// one that is off screen both give "", and a caller can't tell them apart.
std::string Interface::GetCurrentComplexInv() const {
  if (!Present(kComplexInv) || !eng::Call(kComplexInv, "IsOnScreen").truthy()) return "";
  return eng::Call(kComplexInv, "GetCurrentName").str();
}

// Arguments by position: 0 text, 1 a flag handed on to the bubble, 2 and 3 the place, 4 arrows, 5
// force. A request either goes straight to the bubble or, when one is active and force is not set,
// is put off and runs through here again.
void Interface::TutorialShow(const eng::Args& a) {
  std::string text = eng::Arg(a, 0).str();
  bool force = eng::Arg(a, 5).truthy();
  // The repeated request makes this same test, so it is put off again until the bubble is no
  // longer active.
  if (!force && Present(kTutorial) && eng::Call(kTutorial, "IsActive").truthy()) {
    // Wait for the bubble to close; one timer, so only the latest request shows.
    TutorialHide(false);
    // The level has to hold this timer object. Without it the bubble is still told to hide, but
    // the new text is not shown.
    eng::Obj timer("tmr_int_tutorial");
    if (!timer.exists()) {
      eng::Log("TutorialShow: no timer tmr_int_tutorial");
      return;
    }
    // Six entries cover every position read here, force included. The copy is needed because `a`
    // is a reference that may be gone when the timer fires.
    eng::Args again = From(a, 6);
    // The repeat finds the module by name, so the callback keeps no pointer to this object.
    timer.timer_start(0.1, [again] { eng::Call("interface", "TutorialShow", again); });
    return;
  }
  // Arrows given by the caller win, and an entry stored for the text then stays in the table for a
  // later show.
  eng::Value arrows = eng::Arg(a, 4);
  if (arrows.is_nil() && tutorial_arrows_show_.contains(text)) {
    // The entry is copied before it is erased. It serves one show: the next request for the same
    // text without arrows passes nil on.
    arrows = eng::Value(tutorial_arrows_show_[text]);
    tutorial_arrows_show_.erase(text);
  }
  // Each coordinate falls back on its own: x = 300 with no number for y gives 300, 384.
  auto coord = [&](size_t i, int def) { return eng::Arg(a, i).is_number() ? eng::Arg(a, i).json() : eng::Json(def); };
  eng::Json pos{{"x", coord(2, 512)}, {"y", coord(3, 384)}};
  Forward(kTutorial, "Show", {text, eng::Arg(a, 1).truthy(), pos, arrows});
  // A forced request has skipped the wait above, so Show may reach a bubble that is still active;
  // the end call must follow it.
  if (force) Forward(kTutorial, "ForceShowEnd");
}

void Interface::TutorialHide(bool force) {
  Forward(kTutorial, "Hide");
  if (force) Forward(kTutorial, "ForceHideEnd");
}

// With an empty focus name the object is derived from the sender: a base name of "menu" gives
// "spr_menu_focus". Entering and leaving must derive the same name, or the highlight would be left
// on another object.
void Interface::ButtonMouseAnim(const std::string& sender, const std::string& focus_in, bool enter) {
  std::string focus = focus_in;
  if (focus.empty()) {
    auto base = GetObjectName(sender);
    if (!base) {
      // Without a base name there is nothing to fade, so the cursor is set here and ButtonHover is
      // not reached.
      SetCursor(enter ? CURSOR_HAND : CURSOR_DEFAULT);
      eng::Log("button hover: no focus object for " + sender);
      return;
    }
    focus = "spr_" + *base + "_focus";
  }
  ButtonHover({{focus}, "", ""}, enter);
}

void Interface::DefineFacadeOps() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Wraps a callable and defines it under its name; the operations below give nil back unless they
  // have a value to report.
  auto op = [this](const char* name, std::function<Value(const Args&)> f) { Def(name, eng::Fn(std::move(f))); };

  // Operations that pass their arguments on as they come.
  const struct {
    const char* op;
    const char* module;
    const char* target;
  } plain[] = {
      {"ButtonHintShow", "int_button_hint", "Show"},
      {"ButtonHintHide", "int_button_hint", "Hide"},
      {"ButtonHintReload", "int_button_hint", "Reload"},
      {"ButtonSkipShow", "int_button_skip", "Show"},
      {"ButtonSkipHide", "int_button_skip", "Hide"},
      {"ButtonInfoShow", "int_button_info", "Show"},
      {"ButtonResetShow", "int_button_reset", "Show"},
      {"ButtonResetHide", "int_button_reset", "Hide"},
      {"DialogHide", kDialog, "Hide"},
      {"DialogVideoSubtitleHide", kDialogVideo, "HideSubtitle"},
      {"DialogCharacterHide", kDialogCharacter, "Hide"},
      {"ShowFrameSubroom", "int_frame_subroom", "Show"},
      {"HideFrameSubroom", "int_frame_subroom", "Hide"},
      {"BlockSubroomClose", "int_frame_subroom", "BlockClose"},
      {"PopupHide", "int_popup", "Hide"},
      {"PanelNotificationShow", "int_panel_notification", "Show"},
      {"PanelNotificationHide", "int_panel_notification", "Hide"},
      {"MapShow", "int_map", "Show"},
      {"ComplexInvShow", kComplexInv, "Show"},
      {"ComplexInvHide", kComplexInv, "Hide"},
  };
  // The names are constants of the program: each operation holds them by address.
  for (const auto& p : plain) {
    // `plain` ends with this function, so the operation copies the two pointers and must not
    // capture the row by reference.
    const char* module = p.module;
    const char* target = p.target;
    // The comma drops what the widget returns: callers of these operations get nil.
    op(p.op, [module, target](const Args& a) -> Value { return Forward(module, target, a), Value(); });
  }

  // The two fallbacks belong together: without the button the time is 0 and the most is 1, so a
  // caller that divides them gets 0 and not a division by zero.
  op("ButtonHintGetTime", [](const Args&) -> Value { return Forward("int_button_hint", "GetTime").num(0); });
  op("ButtonHintGetTimeMost", [](const Args&) -> Value { return Forward("int_button_hint", "GetTimeMost").num(1); });
  // A recharge from its beginning reports a little above 1 while its begin
  // video runs; a game's saved recharge is a fraction, never more than all.
  op("ButtonSkipGetTime", [](const Args&) -> Value {
    return eng::Clamp(Forward("int_button_skip", "GetTime").num(0), 0, 1, 0);
  });
  op("ButtonSkipReload", [](const Args& a) -> Value {
    return Forward("int_button_skip", "Reload", {Arg(a, 0), Or(Arg(a, 1), 1)}), Value();
  });
  op("ButtonInfoHide", [this](const Args&) -> Value {
    Forward("int_button_info", "Hide");
    // A rules text of the button closes with it.
    return eng::Call(name(), "DialogHide"), Value();
  });
  op("BBTShow", [](const Args& a) -> Value {
    return Forward("int_blackbartext", "Show", {Arg(a, 0), Or(Arg(a, 1), eng::Json::object())}), Value();
  });
  op("DialogShow", [](const Args& a) -> Value {
    return Forward(kDialog, "Show", {Arg(a, 0), Or(Arg(a, 1), 512), Or(Arg(a, 2), 384), Arg(a, 3)}), Value();
  });
  op("DialogHoShow", [](const Args&) -> Value {
    // A scene with the short name "garden" asks for "spr_garden_win".
    return Forward("int_dialog_ho", "Show", {"spr_" + ShownShortName() + "_win"}), Value();
  });
  op("DialogVideoShow", [this](const Args& a) -> Value {
    // The inventory bar takes no input while the video dialog is up; DialogVideoHide gives it
    // back, so each show needs its hide.
    WidgetSetInput(InterfaceWidget_Inventory, false);
    return Forward(kDialogVideo, "Show", {Arg(a, 0), Or(Arg(a, 1), 0), Arg(a, 2), Or(Arg(a, 3), 0)}), Value();
  });
  op("DialogVideoHide", [this](const Args&) -> Value {
    WidgetSetInput(InterfaceWidget_Inventory, true);
    // The subtitle and its voice are ended before the dialog itself is told to hide.
    eng::Call(name(), "DialogVideoSubtitleHide");
    eng::CallIf("common_impl", "VideoSubtitleVocStop");
    return Forward(kDialogVideo, "Hide"), Value();
  });
  op("DialogVideoSubtitleShow", [](const Args& a) -> Value {
    return Forward(kDialogVideo, "ShowSubtitle", {"", eng::Json{{"text_id", Arg(a, 0).str()}, {"show", 1}}}),
           Value();
  });
  op("DialogCharacterShow", [](const Args& a) -> Value {
    // The call below goes to common_impl and not to the widget, so Forward's own presence test
    // can't cover it.
    if (!Present(kDialogCharacter)) return {};
    return eng::Call("common_impl", "Show", From(a, 7)), Value();
  });
  op("DialogStoryShow", [this](const Args& a) -> Value {
    WidgetSetInput(InterfaceWidget_Inventory, false);
    // The first two arguments change places: the widget takes argument 1 before argument 0.
    return Forward(kDialogStory, "Show",
                   {Arg(a, 1), Arg(a, 0), Arg(a, 2), Arg(a, 3), Or(Arg(a, 4), 0), Or(Arg(a, 5), 0)}),
           Value();
  });
  op("DialogStoryHide", [this](const Args&) -> Value {
    WidgetSetInput(InterfaceWidget_Inventory, true);
    return Forward(kDialogStory, "Hide"), Value();
  });
  op("ConstructFrameSubroom", [](const Args& a) -> Value {
    return Forward("int_frame_subroom", "Construct", {Or(Arg(a, 0), 0), Or(Arg(a, 1), 0), Arg(a, 2)}), Value();
  });
  op("WindowShow", [](const Args& a) -> Value {
    eng::Json req{{"window_module_path", Arg(a, 0).str()},
                  {"window_module_name", Arg(a, 1).str()},
                  {"window_name", Arg(a, 2).str()},
                  {"window_pos_beg", Point(Arg(a, 4))},
                  {"window_pos_end", Point(Arg(a, 5))}};
    // The open function travels beside the record.
    return Forward("int_window", "Show", {req, Arg(a, 3)}), Value();
  });
  op("WindowHide", [](const Args& a) -> Value {
    return Forward("int_window", "Hide", {eng::Json{{"window_name", Arg(a, 0).str()}}}), Value();
  });
  op("PopupShow", [](const Args& a) -> Value {
    Args args{Arg(a, 0)};
    // The popup gets six arguments: a call with two is filled up with four empty strings. Argument
    // 0 has no default.
    for (size_t i = 1; i <= 5; ++i) args.push_back(Or(Arg(a, i), ""));
    return Forward("int_popup", "Show", args), Value();
  });
  op("StrategyGuideShow", [](const Args& a) -> Value {
    // A page from the caller wins; otherwise the one in the save is used, or -1 when there is
    // none.
    Value page = Arg(a, 0);
    // The guide itself tells a page it does not have; here the number is made sure of.
    if (page.is_nil()) page = Int(&Save(), "strategy_guide_page", INT_MIN, INT_MAX, -1);
    return Forward("int_strategy_guide", "Show", {page}), Value();
  });
  op("GetCurrentComplexInv", [this](const Args&) -> Value { return GetCurrentComplexInv(); });
  op("CheaterUpdateRoom", [](const Args& a) -> Value {
    // The console is tested by its module alone, while Present would also ask for a widget object.
    if (eng::Mod(kCheater)) eng::Call(kCheater, "UpdateRoom", {Arg(a, 0)});
    return {};
  });
  op("CheaterUpdateSubroom", [](const Args& a) -> Value {
    if (eng::Mod(kCheater)) eng::Call(kCheater, "StartUpdateSubroom", {Arg(a, 0)});
    return {};
  });
  op("CheaterStep", [](const Args&) -> Value {
    if (eng::Mod(kCheater)) eng::Call(kCheater, "Step");
    return {};
  });
  op("TutorialShow", [this](const Args& a) -> Value { return TutorialShow(a), Value(); });
  op("TutorialHide", [this](const Args& a) -> Value { return TutorialHide(Arg(a, 0).truthy()), Value(); });
  op("tutorial_arrows_show", [this](const Args&) -> Value { return tutorial_arrows_show_; });
  op("ButtonMouseEnterAnim", [this](const Args& a) -> Value {
    // The focus name is argument 2; argument 1 is not used.
    return ButtonMouseAnim(Arg(a, 0).str(), Arg(a, 2).str(), true), Value();
  });
  op("ButtonMouseLeaveAnim", [this](const Args& a) -> Value {
    return ButtonMouseAnim(Arg(a, 0).str(), Arg(a, 2).str(), false), Value();
  });
  op("MOUSE_OVER_ANIM_TIME", [](const Args&) -> Value { return MOUSE_OVER_ANIM_TIME; });

  // Must stay static: the operations below keep pointers to these rows and run long after this
  // function has returned.
  static const struct Adder {
    const char* op;
    const char* type;
    const char* path;
    const char* module;
  } adders[] = {
      {"PanelNotificationAdd", InterfaceWidget_PanelNotification, "assets/shared/interface/int_panel_notification",
       "int_panel_notification"},
      {"ButtonLockAdd", InterfaceWidget_BtnLock, "assets/shared/interface/int_button_lock", "int_button_lock"},
      {"CubeAdd", InterfaceWidget_Cube, "assets/interface/int_cube", "int_cube"},
      {"ComplexInvAdd", InterfaceWidget_ComplexInv, "assets/shared/interface/int_complex_inv", "int_complex_inv"},
  };
  for (const Adder& ad : adders) {
    op(ad.op, [this, row = &ad](const Args& a) -> Value {
      return CustomWidgetAdd(row->type, row->path, row->module, Or(Arg(a, 0), 0)), Value();
    });
  }
}

}  // namespace game
