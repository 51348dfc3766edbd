/*
 * Plays the hover of interface areas: cursor, optional sound, caption colour and a joint fade of
 * the glows. BindButton adds the mouse-down call and then goes through BindHover, whose two
 * handlers both end in ButtonHover. The handlers run long after the binding call returns, so they
 * hold pointers to what Kept and KeptName give instead of the caller's arguments.
 */
#include "game/shared/interface/button_hover.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/cursors.h"
#include "game/shared/interface/widget.h"

namespace game {

namespace {
void CaptionColor(const std::string& caption, bool enter) {
  eng::Obj t(caption);
  if (!t.exists()) return;
  if (enter) {
    t.color(1, 1, 1);
    return;
  }
  // This colour is used only when it comes as exactly three numbers; anything else falls back to
  // the white of the entering state.
  const eng::Json c = eng::CallIf("common_impl", "ButtonTextColorLeave").json();
  if (c.is_array() && c.size() == 3 && c[0].is_number() && c[1].is_number() && c[2].is_number())
    t.color(c[0].get<double>(), c[1].get<double>(), c[2].get<double>());
  else
    t.color(1, 1, 1);
}
}  // namespace

void ButtonHover(const HoverLook& look, bool enter) {
  SetCursor(enter ? look.cursor : CURSOR_DEFAULT);
  if (enter && !look.sound.empty()) eng::CallIf("common_impl", "SoundSfx", {look.sound});
  if (!look.caption.empty()) CaptionColor(look.caption, enter);
  if (look.glows.empty()) return;
  eng::Obj first(look.glows.front());
  if (!first.exists()) {
    eng::Log("button hover: no glow " + first.name());
    return;
  }
  // One alpha sets the start and length for the whole list. At 0.75 with a time of 0.3, entering
  // takes 0.25 * 0.3 = 0.075 and leaving 0.75 * 0.3 = 0.225.
  const double a = first.alpha();
  for (const std::string& name : look.glows) {
    eng::Obj g(name);
    if (!g.exists()) continue;
    if (enter)
      g.animate(eng::ch::kAlpha, {{0, 2, {a}}, {(1 - a) * look.time, 2, {1}}});
    else
      g.animate(eng::ch::kAlpha, {{0, 1, {a}}, {a * look.time, 1, {0}}});
  }
}

void BindHover(const std::string& area, const HoverLook& look) {
  eng::Object* o = Standing(area);
  if (!o) {
    eng::Log("button hover: no area " + area);
    return;
  }
  const HoverLook* kept = &Kept(look);
  BindOn(*o, eng::Ev::Enter, [kept] { ButtonHover(*kept, true); });
  BindOn(*o, eng::Ev::Leave, [kept] { ButtonHover(*kept, false); });
}

bool BindButton(const std::string& area, const std::string& core, const HoverLook& look) {
  eng::Object* o = Standing(area);
  if (!o) {
    eng::Log(core + ": no press area " + area);
    return false;
  }
  const std::string* widget = &KeptName(core);
  BindOn(*o, eng::Ev::Down, [widget] { eng::CallIf(*widget, "MouseDown"); });
  BindHover(area, look);
  return true;
}

}  // namespace game
