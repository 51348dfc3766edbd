/*
 * Fades an item's unfolded view in over the scene and out again, and mirrors what is open into the
 * save. Show hangs the view on the panel and starts the fade; Shown, at its end, raises the flag
 * and opens input. Hide runs the fade backwards, and Hidden then lowers the flag and parks the
 * view under a holder node. The flag changes only when a fade ends, so IsOnScreen is still false
 * during the fade-in and still true during the fade-out.
 */
#include "game/interface/int_deploy_inv.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {
constexpr const char* kClose = "spr_int_deploy_inv_close";
constexpr const char* kExit = "int_deploy_inv_exit";
constexpr const char* kBack = "spr_int_deploy_inv_back";

// A null obj leaves the saved name as it was: closing clears the flag but keeps the last view's
// name, while Init passes an empty name and so resets both.
void Write(int show, const std::string* obj) {
  Save()["deploy_show"] = show;
  if (obj) Save()["deploy_show_obj"] = *obj;
}
}  // namespace

IntDeployInv::IntDeployInv() : WidgetCore("int_deploy_inv") {
  Def("Show", this, &IntDeployInv::Show);
  Def("Hide", this, &IntDeployInv::Hide);
  Def("IsOnScreen", this, &IntDeployInv::IsOnScreen);
  DefField("show", [this] { return eng::Value(show_); });
  DefField("show_obj", [this] { return eng::Value(show_obj_); });
  DefField("SHOW_ANIM_TIME", [] { return eng::Value(SHOW_ANIM_TIME); });
  DefField("SKIP_MOUSE_OVER_ANIM_TIME", [] { return eng::Value(SKIP_MOUSE_OVER_ANIM_TIME); });
}

void IntDeployInv::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  show_ = 0;
  show_obj_.clear();
  Write(0, &show_obj_);
  // Parked views hang under this disabled node; it is created only if the level has none yet.
  if (!eng::Exists(kHolder)) eng::Create(eng::Kind::Node, kHolder, eng::LevelRoot()).enable(false);
  for (const char* control : {kClose, kExit, kBack}) {
    eng::Obj c(control);
    if (!c.exists()) {
      eng::Log("int_deploy_inv: no control " + std::string(control));
      continue;
    }
    c.on(eng::Ev::Down, [] { eng::CallIf("int_deploy_inv", "Hide"); });
  }
  // The particle glow stands in for the sprite when effects run in full.
  const bool particles = eng::E().display().performance == 0;
  const std::string glow = particles ? "pfx_int_deploy_inv_close_focus" : "spr_int_deploy_inv_close_focus";
  if (eng::Exists(kClose)) {
    if (particles) {
      // The particle effect is started and stopped by hand, along with the cursor; the sprite
      // variant below leaves both to BindHover.
      eng::O(kClose).on(eng::Ev::Enter, [glow] {
        SetCursor(CURSOR_HAND);
        eng::O(glow).fx_start();
      });
      eng::O(kClose).on(eng::Ev::Leave, [glow] {
        SetCursor(CURSOR_DEFAULT);
        eng::O(glow).fx_stop();
      });
    } else {
      HoverLook look{{glow}, "", ""};
      look.time = SKIP_MOUSE_OVER_ANIM_TIME;
      BindHover(kClose, look);
    }
  }
  if (eng::Exists(kExit)) {
    HoverLook look{{"int_deploy_inv_exit_focus"}, "", ""};
    look.time = SKIP_MOUSE_OVER_ANIM_TIME;
    look.cursor = CURSOR_DOWN;
    BindHover(kExit, look);
  }
}

void IntDeployInv::Show(const std::string& item) {
  // Item "lamp" is shown by the object "deploy_lamp". The panel still fades in when there is no
  // such object, and only a log line tells of it.
  show_obj_ = "deploy_" + item;
  eng::Obj view(show_obj_);
  root().active(true).visible(true).alpha(0);
  if (view.exists())
    view.attach(root()), view.pos(0, 0);
  else
    eng::Log("int_deploy_inv: no view " + show_obj_);
  const std::string self = name();
  root().animate(eng::ch::kAlpha, {{0, 3, {0}}, {SHOW_ANIM_TIME, 3, {1}}}, [self] {
    // The widget is looked up again by name when the fade ends, so the callback does nothing if it
    // is gone by then.
    if (auto* w = eng::E().modules().Find<IntDeployInv>(self)) w->Shown();
  });
}

void IntDeployInv::Shown() {
  show_ = 1;
  Write(1, &show_obj_);
  root().input(true);
  if (eng::Exists(show_obj_)) eng::O(show_obj_).active(true).input(true);
}

void IntDeployInv::Hide() {
  const std::string self = name();
  root().animate(eng::ch::kAlpha, {{0, 3, {1}}, {SHOW_ANIM_TIME, 3, {0}}}, [self] {
    if (auto* w = eng::E().modules().Find<IntDeployInv>(self)) w->Hidden();
  });
}

void IntDeployInv::Hidden() {
  show_ = 0;
  Write(0, nullptr);
  root().active(false).visible(false).input(false);
  eng::Obj view(show_obj_);
  // show_obj_ still names the closed view here. Moving it off the panel keeps it from appearing
  // beneath the next item shown.
  if (view.exists() && eng::Exists(kHolder)) view.attach(eng::O(kHolder)), view.active(false).input(false);
}

}  // namespace game
