// The system dialogs' shared looks: the click sound of every control and
// the hover glow of buttons, checks, sliders and profile entries.
#include "engine/api.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {

// Length of a full run between alpha 0 and 1; partial runs are scaled down from it.
constexpr double kAnimTime = 0.3;

// The glow runs linearly from its alpha to `to`, over the share of the
// hover time that is still to go.
void Glow(const std::string& name, double to) {
  eng::Obj glow(name);
  if (!glow.exists()) return;
  double a = glow.alpha();
  // Leaving at alpha 0.4 takes 0.3 * 0.4 = 0.12, and entering again from there takes 0.3 * 0.6 =
  // 0.18. The speed thus stays the same when the pointer turns back halfway.
  double t = kAnimTime * (to > a ? to - a : a - to);
  glow.animate(eng::ch::kAlpha, {{0, 0, {a}}, {t, 0, {to}}});
}

// Runs from the label's present colour, so an interrupted change goes on without a jump. The alpha
// passed in scales the time.
void Label(const std::string& name, const CommonImpl::Rgb& to, double alpha) {
  eng::Obj label(name);
  if (!label.exists()) return;
  auto c = label.color();
  label.animate(eng::ch::kColor, {{0, 0, {c[0], c[1], c[2]}}, {kAnimTime * alpha, 0, {to[0], to[1], to[2]}}});
}

void Enter(const std::string& glow, const std::string& label) {
  SetCursor(CURSOR_HAND);
  double a = eng::O(glow).exists() ? eng::O(glow).alpha() : 0;
  Glow(glow, 1);
  if (!label.empty()) Label(label, CommonImpl::ButtonTextColorEnter(), a);
}

void Leave(const std::string& glow, const std::string& label) {
  SetCursor(CURSOR_DEFAULT);
  // The alpha is read before the new run starts, so glow and label share one duration here: from
  // 0.4 both take 0.12. Without a glow object the label's run has zero length.
  double a = eng::O(glow).exists() ? eng::O(glow).alpha() : 0;
  Glow(glow, 0);
  if (!label.empty()) Label(label, CommonImpl::ButtonTextColorLeave(), a);
}

}  // namespace

void CommonImpl::DefineDialogOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("DialogButtonMouseDown", [](const Args& a) -> Value {
    // The second argument names the control; "credits" is the one that stays silent here.
    if (Arg(a, 1).str() != "credits") eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_click_menu"});
    return {};
  });
  // Builds both object names of a button: "options" and "ok" give
  // "spr_dialog_options_button_ok_focus" and "txt_dialog_options_button_ok". The handlers below
  // capture this helper by value because they outlive the call that defines them.
  auto button = [](const Args& a) {
    std::string base = "dialog_" + Arg(a, 0).str() + "_button_" + Arg(a, 1).str();
    return std::pair{"spr_" + base + "_focus", "txt_" + base};
  };
  Def("DialogButtonMouseEnter", [button](const Args& a) -> Value {
    auto [glow, label] = button(a);
    Enter(glow, label);
    return {};
  });
  Def("DialogButtonMouseLeave", [button](const Args& a) -> Value {
    auto [glow, label] = button(a);
    Leave(glow, label);
    return {};
  });
  Def("DialogCheckMouseEnter", [](const Args& a) -> Value {
    // The empty label name makes Enter and Leave skip the text colour; checks, sliders and profile
    // entries have only a glow.
    Enter("spr_dialog_" + Arg(a, 0).str() + "_check_focus", "");
    return {};
  });
  Def("DialogCheckMouseLeave", [](const Args& a) -> Value {
    Leave("spr_dialog_" + Arg(a, 0).str() + "_check_focus", "");
    return {};
  });
  Def("DialogOptionsScrollMouseEnter", [](const Args& a) -> Value {
    Enter("spr_dialog_" + Arg(a, 0).str() + "_" + Arg(a, 1).str() + "_scroll_slider_focus", "");
    return {};
  });
  Def("DialogOptionsScrollMouseLeave", [](const Args& a) -> Value {
    Leave("spr_dialog_" + Arg(a, 0).str() + "_" + Arg(a, 1).str() + "_scroll_slider_focus", "");
    return {};
  });
  Def("DialogProfileMouseEnter", [](const Args& a) -> Value {
    Enter("spr_dialog_profile_names_" + Arg(a, 0).str() + "_focus", "");
    return {};
  });
  Def("DialogProfileMouseLeave", [](const Args& a) -> Value {
    Leave("spr_dialog_profile_names_" + Arg(a, 0).str() + "_focus", "");
    return {};
  });
}

}  // namespace game
