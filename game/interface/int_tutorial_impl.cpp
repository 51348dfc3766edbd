/*
 * Fades the tutorial bubble, wires its three buttons and clones numbered arrows that bob beside
 * what they point at. A show takes input from the level until its fade ends, and a hide that comes
 * sooner gives it back; `level_held_` ties the two together. The skip flag sits in a module of its
 * own, which the field `tutorial_sp_skiped` and SpecialSkipped both read. Arrows are shown and
 * hidden by number, apart from the bubble's own fade.
 */
#include "game/interface/int_tutorial_impl.h"

#include <array>
#include <cmath>
#include <iterator>

#include "engine/engine.h"
#include "engine/sceneload.h"
#include "game/shared/common/names.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kBubble = "int_tutorial_impl";
constexpr const char* kTemplate = "spr_int_tutorial_arrow";
constexpr const char* kArrowPrefix = "spr_int_tutorial_arrow_";
constexpr const char* kCatcher = "obj_int_tutorial_transpanent";
constexpr const char* kCentre = "obj_int_tutorial_buttons_center";

struct Button {
  const char* area;
  const char* id;
  const char* label;
  double font;
};
// The rows last as long as the program, so the handlers bound in Init may hold a row by reference
// and its id by pointer.
constexpr Button kButtons[] = {
    {"obj_int_tutorial_buttons_left", "yes", "txt_int_tutorial_buttons_left", 20},
    {"obj_int_tutorial_buttons_right", "no", "txt_int_tutorial_buttons_right", 20},
    {"obj_int_tutorial_buttons_center", "skip", "txt_int_tutorial_buttons_center", 16},
};

// Kept by the engine, not by this unit: a new level's unit reads it back.
// It belongs to the profile that skipped: another profile has its button.
class Kept : public eng::Module {
 public:
  Kept() : eng::Module("__int_tutorial_kept") {}
  // If profile A skips, the flag reads false under B and true again back under A, as long as B has
  // not set it meanwhile: a write replaces both the flag and its owner.
  bool skipped() const { return skipped_ && profile_ == eng::E().profiles().Current().name; }
  void set_skipped(bool on) {
    skipped_ = on;
    profile_ = eng::E().profiles().Current().name;
  }

 private:
  bool skipped_ = false;
  std::string profile_;
};
Kept& Keep() { return eng::E().modules().Obtain<Kept>("__int_tutorial_kept"); }

void GiveLevelInput() { eng::LevelRoot().input(true); }
}  // namespace

IntTutorialImpl::IntTutorialImpl() : WidgetImpl("int_tutorial_impl") {
  Def("ShowAnim", this, &IntTutorialImpl::ShowAnim);
  Def("HideAnim", this, &IntTutorialImpl::HideAnim);
  Def("ArrowShow", eng::Fn([this](const eng::Args& a) -> eng::Value {
        ArrowShow(eng::Arg(a, 0).integer(0), eng::Arg(a, 1).json());
        return {};
      }));
  Def("ArrowHide", eng::Fn([this](const eng::Args& a) -> eng::Value {
        ArrowHide(eng::Arg(a, 0).integer(0));
        return {};
      }));
  Def("ArrowAnim", eng::Fn([this](const eng::Args& a) -> eng::Value {
        ArrowAnim(eng::Arg(a, 0).is_nil() ? kTemplate : eng::Arg(a, 0).str());
        return {};
      }));
  // Reads and writes go straight to the kept module. This unit holds no copy that could go stale
  // when a new level makes it again.
  DefField("tutorial_sp_skiped", [] { return eng::Value(Keep().skipped()); },
           [](const eng::Value& v) { Keep().set_skipped(v.truthy()); });
}

bool IntTutorialImpl::SpecialSkipped() { return Keep().skipped(); }

void IntTutorialImpl::Init() {
  // The first entry spells out std::pair to fix the list's element type; the bare braces after it
  // convert to that type.
  for (const auto& [n, v] : {std::pair{"GRID_FIXED_W", GRID_FIXED_W}, {"GRID_BORDER_H", GRID_BORDER_H},
                             {"GRID_MIN_H", GRID_MIN_H}, {"GRID_CORNER_W", GRID_CORNER_W},
                             {"GRID_CORNER_H", GRID_CORNER_H}, {"GRID_MID_W", GRID_MID_W},
                             {"GRID_MID_H", GRID_MID_H}, {"SHOW_ANIM_TIME", SHOW_ANIM_TIME},
                             {"MOUSE_OVER_ANIM_TIME", MOUSE_OVER_ANIM_TIME}})
    Const(n, v);
  level_held_ = false;
  if (!eng::Exists(kTemplate)) eng::Log("int_tutorial_impl: no arrow template " + std::string(kTemplate));
  // The button handlers keep this pointer, so it must point at the lasting string and not at a
  // local copy.
  const std::string* self = &kept_core();
  // Each button's caption look, as the arguments of its call: made once for the run.
  static const auto* looks = [] {
    auto* l = new std::array<eng::Args, std::size(kButtons)>;
    for (size_t i = 0; i < l->size(); ++i) (*l)[i] = {eng::Json::array({kButtons[i].label}), kButtons[i].font, 2};
    return l;
  }();
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const Button& b = kButtons[i];
    eng::Object* area = Standing(b.area);
    // A missing button is logged and skipped, and the others are still wired.
    if (!area) {
      eng::Log("int_tutorial_impl: no button " + std::string(b.area));
      continue;
    }
    const char* id = b.id;
    BindOn(*area, eng::Ev::Down, [self, id] { eng::CallIf(*self, "MouseDown", {id}); });
    // The focus sprite's name comes from the area's: "obj_int_tutorial_buttons_left" gives
    // "spr_int_tutorial_buttons_left_focus".
    BindHover(b.area, KeptFor<HoverLook>(b.area, [&b] {
                return HoverLook{{"spr_" + NameAfterPrefix(b.area).value_or("") + "_focus"}, b.label, ""};
              }));
    eng::CallIf("common_impl", "SetButtonTextColor", (*looks)[i]);
  }
  // A non-blocking tip is confirmed like its left button, without a message.
  eng::Obj catcher(kCatcher);
  if (catcher.exists()) catcher.on(eng::Ev::Down, [] { eng::CallIf("common_impl", "Tutorial_Click", {"empty"}); });
}

void IntTutorialImpl::ShowAnim(const std::string& id) {
  if (SpecialSkipped() && eng::Exists(kCentre)) eng::O(kCentre).visible(false).input(false);
  eng::LevelRoot().input(false);
  level_held_ = true;
  const std::string self = core(), me = name();
  FadeFixed(self, 0, 1, SHOW_ANIM_TIME,
            [self, me, id] {
              // The event goes out while `level_held_` is still set, so a hide started from it
              // gives the input back itself. The look is then found by name, as it may have been
              // replaced during the fade; the level gets its input even if no look is found.
              eng::CallIf(self, "EventAnimEnd", {id});
              if (auto* look = dynamic_cast<IntTutorialImpl*>(eng::Mod(me))) look->level_held_ = false;
              GiveLevelInput();
            },
            2);
}

void IntTutorialImpl::HideAnim(const std::string& id) {
  // A hide that cuts a show fade short gives the level back its input.
  if (level_held_) {
    level_held_ = false;
    GiveLevelInput();
  }
  const std::string self = core();
  FadeFixed(self, 1, 0, SHOW_ANIM_TIME, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); }, 2);
}

void IntTutorialImpl::ArrowShow(int n, const eng::Json& entry) {
  eng::Obj tmpl(kTemplate);
  if (!tmpl.exists() || n < 1) return;
  const std::string name = kArrowPrefix + std::to_string(n);
  // Showing a number again replaces its arrow, so two objects never share the name that ArrowHide
  // looks up.
  if (eng::Exists(name)) eng::O(name).del();
  eng::Obj parent(kBubble);
  // The arrow hangs on the target if that object exists and on the bubble otherwise, so the
  // entry's position is relative to whichever was chosen.
  if (entry.is_object() && entry.contains("target") && entry["target"].is_string()) {
    eng::Obj target(entry["target"].get<std::string>());
    if (target.exists())
      parent = target;
    else
      eng::Log("int_tutorial_impl: no arrow target " + target.name());
  }
  eng::Obj arrow = eng::Clone(tmpl, name, parent);
  if (!arrow.exists()) return;
  arrow.visible(true).active(true);
  if (entry.is_object()) {
    // A missing or non-numeric key keeps the clone's own value: an entry with just pos_x 100 moves
    // x to 100 and leaves y and the angle as in the template.
    auto num = [&](const char* k, double def) {
      return entry.contains(k) && entry[k].is_number() ? entry[k].get<double>() : def;
    };
    arrow.pos(num("pos_x", arrow.x()), num("pos_y", arrow.y())).angle(num("ang", arrow.angle()));
    // The rest of the entry speaks the scene files' property names.
    eng::Json rest = entry;
    // These keys are dealt with above and are not scene properties under these names. They are
    // erased from a copy, which leaves the caller's entry whole.
    for (const char* k : {"pos_x", "pos_y", "ang", "target"}) rest.erase(k);
    std::string error;
    if (!rest.empty() && !eng::ApplyProperties(eng::E(), name, rest, error))
      eng::Log("int_tutorial_impl: arrow " + std::to_string(n) + ": " + error);
  }
  // Must follow the placing above, because ArrowAnim takes the current position as the point to
  // bob from.
  ArrowAnim(name);
  FadeFixed(name, 0, 1, ARROW_FADE_IN, {}, 3);
}

void IntTutorialImpl::ArrowAnim(const std::string& name) {
  eng::Obj arrow(name);
  if (!arrow.exists()) return;
  // Call this with the arrow at rest, since the place read here becomes the start of the swing.
  // The angle is in radians: 0 swings 20 along y, a quarter turn swings 20 along x. The far point
  // comes at 0.7 seconds, and the last key at 1.4 equals the first, so a repeat joins without a
  // jump.
  const double x = arrow.x(), y = arrow.y(), a = arrow.angle();
  const double half = ARROW_PERIOD / 2;
  arrow.animate(eng::ch::kPos,
                {{0, 3, {x, y}},
                 {half, 3, {x + ARROW_STEP * std::sin(a), y + ARROW_STEP * std::cos(a)}},
                 {ARROW_PERIOD, 3, {x, y}}},
                {}, eng::AnimOptions{true, false});
}

void IntTutorialImpl::ArrowHide(int n) {
  const std::string name = kArrowPrefix + std::to_string(n);
  if (!eng::Exists(name)) return;
  // The arrow is deleted when the fade ends, after a second check, as it may already have been
  // removed by then.
  FadeFixed(name, 1, 0, SHOW_ANIM_TIME, [name] {
    if (eng::Exists(name)) eng::O(name).del();
  }, 2);
}

}  // namespace game
