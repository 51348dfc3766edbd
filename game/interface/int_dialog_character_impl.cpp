/*
 * Supplies the animations and click handlers of the conversation dialog, whose logic lives in the
 * module named by core(). Each animation takes an id as its last argument and hands it back
 * through EventAnimEnd, which tells the core that the step is over. A change of phrase comes in
 * two halves: ChangeBeginAnim fades the phrase group out, ChangeProcAnim fades it back in, and the
 * frame is left alone.
 */
#include "game/interface/int_dialog_character_impl.h"

#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kGroup = "obj_int_dialog_character";
constexpr const char* kPhrase = "txt_int_dialog_character";
constexpr const char* kInput = "obj_int_dialog_character_input";
constexpr const char* kSkip = "obj_int_dialog_character_skip";
constexpr const char* kPromptText = "txt_int_dialog_character_continue";

// The prompt offers to continue when continue_visible is true, and otherwise asks for a choice of
// question.
void SetPrompt() {
  const bool go_on = eng::CallIf("common_impl", "continue_visible").truthy();
  eng::Obj(kPromptText).text(go_on ? "str_int_dialog_character_continue" : "str_int_dialog_character_choise_question");
}
}  // namespace

IntDialogCharacterImpl::IntDialogCharacterImpl() : WidgetImpl("int_dialog_character_impl") {
  // Plain functions, so that each operation fits in its own storage.
  auto anim = [this](const char* op,
                     void (*f)(const eng::Args& a, const std::string& self, std::function<void()> end)) {
    Def(op, eng::Fn([this, f](const eng::Args& a) -> eng::Value {
          // The id is the last argument: for ("str_a", "7") it is "7", and argument 0 is the text.
          // The empty case is tested because size() - 1 would wrap around on an empty list.
          const std::string self = core(), id = eng::Arg(a, a.empty() ? 0 : a.size() - 1).str();
          f(a, self, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
          return {};
        }));
  };
  anim("ShowAnim", [](const eng::Args&, const std::string& self, std::function<void()> end) {
    // Set before the fade starts, so the dialog never appears with the prompt of an earlier
    // phrase.
    SetPrompt();
    FadeFixed(self, 0, 1, SHOW_TIME, std::move(end));
  });
  anim("HideAnim", [](const eng::Args&, const std::string& self, std::function<void()> end) {
    FadeFixed(self, 1, 0, SHOW_TIME, std::move(end));
  });
  anim("ChangeBeginAnim", [](const eng::Args& a, const std::string&, std::function<void()> end) {
    // A phrase that reads like the shown one is laid out again unseen.
    if (eng::Str(eng::Obj(kPhrase).text()) == eng::Str(eng::Arg(a, 0).str())) {
      // Nothing is faded here, but the end must still be reported, or the core would get no
      // EventAnimEnd for this id. A timer of zero length does it, or a direct call when there is
      // no CommonImpl.
      if (CommonImpl* ci = CommonImpl::Get())
        ci->StartTimer("", 0, std::move(end), false);
      else
        end();
      return;
    }
    FadeShare(kGroup, 0, CHANGE_HALF_TIME, std::move(end));
  });
  anim("ChangeProcAnim", [](const eng::Args&, const std::string&, std::function<void()> end) {
    // The new phrase may need the other prompt, so it is chosen again before the group fades back
    // in.
    SetPrompt();
    FadeShare(kGroup, 1, CHANGE_HALF_TIME, std::move(end));
  });
  Def("WideScreenUpdate", [](const eng::Args&) -> eng::Value {
    // Counted from the fixed SKIP_X and not from the present x, so repeated updates do not add up:
    // an offset of 100 gives 1077 each time.
    if (eng::Exists(kSkip)) eng::O(kSkip).x(SKIP_X + WideScreenOffset());
    return {};
  });
}

void IntDialogCharacterImpl::Init() {
  Const("GRID_CORNER_W", GRID_CORNER_W);
  Const("GRID_CORNER_H", GRID_CORNER_H);
  Const("GRID_MID_W", GRID_MID_W);
  Const("GRID_MID_H", GRID_MID_H);
  Const("GRID_FIXED_W", GRID_FIXED_W);
  Const("GRID_FIXED_H", GRID_FIXED_H);
  // The click handlers keep this pointer, so the string behind it must outlive them.
  const std::string* self = &kept_core();
  eng::Obj input(kInput);
  if (input.exists()) input.on(eng::Ev::Down, [self] { eng::CallIf(*self, "ContinueClick", {false}); });
  eng::Obj skip(kSkip);
  if (skip.exists()) skip.on(eng::Ev::Down, [self] { eng::CallIf(*self, "SkipClick"); });
  static const HoverLook skip_look{{"txt_int_dialog_character_skip_focus"}, "", ""};
  BindHover(kSkip, skip_look);
  // Answer choices look ready, though no conversation offers them.
  struct Choice {
    std::string name;
    HoverLook look;
  };
  // Built on the first set-up and never freed, so the names and looks stay valid for whatever is
  // bound to them in later set-ups.
  static const auto* choices = [] {
    auto* c = new std::vector<Choice>;
    for (int i = 1; i <= 3; ++i) {
      std::string name = "spr_int_dialog_character_choise_" + std::to_string(i);
      // Choice 1 is "spr_int_dialog_character_choise_1", and its glow is the same name with
      // "_focus" added.
      c->push_back({name, {{name + "_focus"}, "", ""}});
    }
    return c;
  }();
  for (const Choice& c : *choices) {
    if (!eng::Exists(c.name)) continue;
    eng::O(c.name).alpha(0);
    BindHover(c.name, c.look);
  }
}

}  // namespace game
