/*
 * Fades a stand-alone button in and out and hands its press to the gameplay services. The press
 * area calls MouseDown by its registered name, so the handler text and the name given to Def must
 * agree. Show switches the root object on before its fade, while Hide switches it off only in the
 * callback at the end.
 */
#include "game/interface/int_button_providence.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {
constexpr const char* kArea = "obj_int_button_providence";
}

IntButtonProvidence::IntButtonProvidence() : WidgetCore("int_button_providence") {
  Def("Show", this, &IntButtonProvidence::Show);
  Def("Hide", this, &IntButtonProvidence::Hide);
  Def("MouseDown", this, &IntButtonProvidence::MouseDown);
  Def("WideScreenUpdate", eng::Fn([](const eng::Args&) -> eng::Value { return {}; }));
  Def("MOUSE_OVER_ANIM_TIME", eng::Fn([](const eng::Args&) -> eng::Value { return kHoverFadeTime; }));
  Def("MOVE_ANIM_TIME", eng::Fn([](const eng::Args&) -> eng::Value { return MOVE_ANIM_TIME; }));
}

void IntButtonProvidence::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  eng::Obj area(kArea);
  if (!area.exists()) {
    eng::Log("int_button_providence: no press area " + std::string(kArea));
    return;
  }
  // A textual call, which the special-power mode swaps for its own.
  area.on(eng::Ev::Down, "int_button_providence.MouseDown()");
  BindHover(kArea, {{"spr_int_button_providence_focus"}, "", ""});
}

// Pressable at once, through the whole fade-in.
void IntButtonProvidence::Show() {
  eng::Obj r = root();
  if (!r.exists()) return;
  // Hide leaves the object inactive, invisible and without input, so all three must be restored
  // before the fade can be seen.
  r.active(true).visible(true).input(true);
  const std::string self = name();
  r.animate(eng::ch::kAlpha, {{0, 2, {0}}, {MOVE_ANIM_TIME, 2, {1}}}, [self] {
    if (eng::Exists(self)) eng::O(self).input(true);
  });
}

// Still pressable until the fade-out ends.
void IntButtonProvidence::Hide() {
  eng::Obj r = root();
  if (!r.exists()) return;
  const std::string self = name();
  // The callback runs 0.6 s later and holds only the name, so it checks that the object still
  // exists before switching it off.
  r.animate(eng::ch::kAlpha, {{0, 2, {1}}, {MOVE_ANIM_TIME, 2, {0}}}, [self] {
    if (eng::Exists(self)) eng::O(self).active(false).visible(false).input(false);
  });
}

void IntButtonProvidence::MouseDown() {
  eng::Log(" click int_button_providence");
  eng::CallIf("common_impl", "StartProvidence");
}

}  // namespace game
