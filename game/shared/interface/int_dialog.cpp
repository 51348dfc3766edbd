#include "game/shared/interface/int_dialog.h"

#include "engine/engine.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_dialog";
constexpr const char* kClickArea = "obj_dialog_transpanent";
}

IntDialog::IntDialog() : WidgetCore("int_dialog") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        GenericShow(eng::Arg(a, 0).str(), eng::Arg(a, 1).num(512), eng::Arg(a, 2).num(384), eng::Arg(a, 3));
        return {};
      }));
  Def("Hide", this, &IntDialog::Hide);
  Def("MouseDown", this, &IntDialog::Hide);
}

void IntDialog::Init(const eng::Value& z) {
  LoadImplementation("dialog");
  AttachToInterface(z.num(0));
}

void IntDialog::GenericShow(const std::string& text, double x, double y, const eng::Value& options) {
  eng::Obj t(kText);
  if (!t.exists()) eng::Log("int_dialog: no text object " + std::string(kText));
  t.text(text);
  // The frame grid is never drawn below two corners; the click area keeps
  // the clamped size.
  GridSize s = LayOutGrid(impl(), name(), t.w(), t.h());
  root().active(true).visible(true).input(true).rect(-s.width / 2, -s.height / 2, s.width, s.height).pos(x, y);
  eng::Obj look(impl());
  if (look.exists()) look.pos(0, 0);
  // The click area answers over the same rectangle.
  eng::Obj area(kClickArea);
  if (area.exists()) area.rect(-s.width / 2, -s.height / 2, s.width, s.height);
  (void)options;  // handed on by callers, read by no look
  Animate("ShowAnim", "show");
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_hint_txt_sfx"});
}

void IntDialog::Hide() {
  root().input(false);
  Animate("HideAnim", "hide");
}

void IntDialog::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show")
    root().input(true).active(true).visible(true);
  else if (id == "hide")
    root().active(false).visible(false).input(false);
}

}  // namespace game
