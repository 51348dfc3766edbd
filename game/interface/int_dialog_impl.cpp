/*
 * Puts a layer over the generic text dialog that can place pictures under a description. Init
 * redirects the core's Show to this module; Show takes the old pictures off, lays out those
 * registered for the text, and passes the result to GenericShow. The room for the pictures is made
 * by adding line breaks to the text until it is high enough, so the dialog can size itself by text
 * alone. Pictures are registered per text with PicturesAdd before the text is shown.
 */
#include "game/interface/int_dialog_impl.h"

#include "engine/engine.h"
#include "game/shared/common/names.h"
#include "game/shared/interface/dialog_look.h"
#include "game/shared/interface/int_dialog.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_dialog";
constexpr const char* kGrid = "grd_int_dialog";
constexpr const char* kClickArea = "obj_dialog_transpanent";
constexpr double kCaptionMinHeight = 10;

// "spr_lamp" has its caption in "txt_lamp".
std::string CaptionOf(const std::string& picture) {
  auto rest = NameAfterPrefix(picture);
  return rest ? "txt_" + *rest : std::string();
}

void CopyTextLook(const eng::Obj& from, eng::Obj to) {
  to.font(from.font()).font_size(from.font_size());
  auto c = from.color();
  to.color(c[0], c[1], c[2]);
}
}  // namespace

IntDialogImpl::IntDialogImpl() : WidgetImpl("int_dialog_impl") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        // Without a position the dialog goes to 512, 384.
        Show(eng::Arg(a, 0).str(), eng::Arg(a, 1).num(512), eng::Arg(a, 2).num(384), eng::Arg(a, 3));
        return {};
      }));
  Def("ShowAnim", this, &IntDialogImpl::ShowAnim);
  Def("HideAnim", this, &IntDialogImpl::HideAnim);
  Def("PicturesAdd", this, &IntDialogImpl::PicturesAdd);
  Def("PicturesClear", this, &IntDialogImpl::PicturesClear);
}

void IntDialogImpl::Init() {
  Const("GRID_CORNER_W", GRID_CORNER_W);
  Const("GRID_CORNER_H", GRID_CORNER_H);
  Const("GRID_MID_W", GRID_MID_W);
  Const("GRID_MID_H", GRID_MID_H);
  Const("GRID_BORDER_W", GRID_BORDER_W);
  Const("GRID_BORDER_H", GRID_BORDER_H);
  // The bounds under their own names and as the grid sizing reads them.
  for (const auto& [n, v] : {std::pair{"MIN_W", MIN_W}, {"MAX_W", MAX_W}, {"MIN_H", MIN_H}, {"MAX_H", MAX_H}}) {
    Const(n, v);
    Const(std::string("GRID_") + n, v);
  }
  // Registrations last for one set-up, so a place has to add its pictures after Init has run.
  pictures_added_.clear();
  const std::string* self = &kept_core();
  eng::Obj area(kClickArea);
  if (area.exists())
    area.on(eng::Ev::Down, [self] { eng::CallIf(*self, "MouseDown"); });
  else
    eng::Log("int_dialog_impl: no click area " + std::string(kClickArea));
  // The generic half's own show stands behind this one, whatever ran
  // before: a second set-up never wraps the wrapper.
  if (eng::Module* m = eng::Mod(*self)) {
    const std::string* me = &kept_name();
    m->Def("Show", eng::Fn([me](const eng::Args& a) { return eng::CallIf(*me, "Show", a); }));
  }
}

void IntDialogImpl::Show(const std::string& text, double x, double y, const eng::Value& options) {
  // Pictures of all texts come off, not just those of this one, or the previous description's
  // would stay on the grid. They are only detached, so the same text can be shown again.
  for (const auto& [id, list] : pictures_added_)
    for (const std::string& p : list)
      if (eng::Exists(p)) eng::O(p).detach();
  auto* core_half = eng::E().modules().Find<IntDialog>(core());
  if (!core_half) {
    eng::Log("int_dialog_impl: no dialog " + core());
    return;
  }
  auto it = pictures_added_.find(text);
  std::string shown = it == pictures_added_.end() || it->second.empty() ? text : LayOutPictures(text);
  // GenericShow is called directly, because the core's Show now leads back here and would never
  // end.
  core_half->GenericShow(shown, x, y, options);
}

std::string IntDialogImpl::LayOutPictures(const std::string& text) {
  eng::Obj t(kText), grid(kGrid);
  t.text(text);
  // Measured before any padding: W and H0 are the size of the bare text, and the pictures are
  // placed from them.
  const double W = t.w(), H0 = t.h();
  double total = H0;
  struct Placed {
    std::string name;
    double w, h;
  };
  std::vector<Placed> placed;
  // Show comes here only for a text with pictures listed, so the lookup adds no empty entry.
  for (const std::string& p : pictures_added_[text]) {
    eng::Obj pic(p);
    if (!pic.exists()) {
      eng::Log("int_dialog_impl: no picture " + p);
      continue;
    }
    pic.attach(grid);
    const double wk = pic.w(), hk = pic.h();
    total += hk;
    eng::Obj caption(CaptionOf(p));
    if (caption.exists() && hk > kCaptionMinHeight) {
      CopyTextLook(t, caption);
      // The caption gets the width the picture leaves free: with a text 400 wide and a picture 100
      // wide, at most 300, at x 50. It is then shrunk to the picture's height.
      caption.max_w(W - wk).x(wk / 2);
      ShrinkToHeight(caption.name(), hk);
    }
    placed.push_back({p, wk, hk});
  }
  // Line breaks make the text as high as text and pictures together; the
  // text is then shown as it is, no longer looked up.
  std::string padded = eng::Str(text);
  t.text(padded);
  // With a text 60 high, a picture 90 high and lines of 20, the goal is 150 and five breaks give
  // 160. The guard ends the loop if breaks do not make the text higher.
  for (int guard = 0; t.h() < total && guard < 1000; ++guard) {
    padded += "\n";
    t.text(padded);
  }
  const double Hmax = t.h();
  double above = 0;
  for (const Placed& p : placed) {
    // Positions count from the grid's centre, so each picture starts at the left edge, below the
    // text and the pictures before it. In a text 400 by 160 with 60 of real text, a first picture
    // of 100 by 90 lands at x -200 + 50 = -150 and y -80 + 60 + 45 = 25.
    eng::O(p.name).pos(-W / 2 + p.w / 2, -Hmax / 2 + H0 + above + p.h / 2);
    above += p.h;
  }
  return padded;
}

void IntDialogImpl::ShowAnim(const std::string& id) {
  const std::string self = core();
  // The id travels with the fade and returns through EventAnimEnd, so the core knows which
  // animation has ended.
  FadeFixed(self, 0, 1, FADE_TIME, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
}

void IntDialogImpl::HideAnim(const std::string& id) {
  const std::string self = core();
  FadeFixed(self, 1, 0, FADE_TIME, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
}

void IntDialogImpl::PicturesAdd(const std::string& text, const std::string& picture) {
  // The order of adding is the order in the column, from the top. A dialog already on screen does
  // not change until its next Show.
  pictures_added_[text].push_back(picture);
}

void IntDialogImpl::PicturesClear(const std::string& text) {
  auto it = pictures_added_.find(text);
  if (it == pictures_added_.end()) return;
  // Here the picture objects are deleted and not just detached, so a text needs new ones before it
  // can have pictures again.
  for (const std::string& p : it->second)
    if (eng::Exists(p)) eng::O(p).del();
  pictures_added_.erase(it);
}

}  // namespace game
