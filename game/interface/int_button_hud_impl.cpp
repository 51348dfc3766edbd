/*
 * Gives the guide, map and menu buttons their hover looks, screen anchors and click areas.
 * HudButtonImpl does the shared work in Init from the base name, direction and look that each
 * subclass passes to its constructor. The map button adds a padlock that also switches its input,
 * and the menu button adds a backing piece that depends on the widescreen offset.
 */
#include "game/interface/int_button_hud_impl.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {
constexpr const char* kMapClick = "obj_int_button_map";
constexpr const char* kMapGlint = "anm_int_button_map_anim_blick";
constexpr const char* kPadlock = "spr_int_button_map_button_lock";

// Input is switched both on the widget, through the interface module, and on the object of its
// look; Lock and UnLock go through here so that the two stay in step.
void MapInput(bool on) {
  eng::CallIf("interface", "WidgetSetInput", {InterfaceWidget_BtnMap, on});
  eng::Obj look("int_button_map_impl");
  if (look.exists()) look.input(on);
}

// The buttons' looks, made once for the run.
const HoverLook& GuideLook() {
  static const HoverLook look{{"spr_int_button_guide_focus"}, "txt_int_button_guide", ""};
  return look;
}
const HoverLook& MapLook() {
  static const HoverLook look{
      {"spr_int_button_map_focus", "spr_int_button_map_button_txt_focus"}, "", "reserved/aud_guidance"};
  return look;
}
const HoverLook& MenuLook() {
  static const HoverLook look{{"spr_int_button_menu_focus"}, "txt_int_button_menu", ""};
  return look;
}
}  // namespace

// The base name yields the others: "int_button_map" makes the module "int_button_map_impl" and, in
// Init, the click area "obj_int_button_map".
HudButtonImpl::HudButtonImpl(const std::string& base, double direction, const HoverLook& hover)
    : WidgetImpl(base + "_impl"), base_(base), direction_(direction), hover_(Kept(hover)) {
  Const("MOUSE_OVER_ANIM_TIME", kHoverFadeTime);
  Def("WideScreenUpdate", eng::Fn([](const eng::Args&) -> eng::Value { return {}; }));
}

void HudButtonImpl::Init() {
  Anchor(direction_, 0);
  BindButton(KeptFor<std::string>(base_, [this] { return "obj_" + base_; }), base_, hover_);
}

IntButtonGuideImpl::IntButtonGuideImpl()
    : HudButtonImpl("int_button_guide", 1, GuideLook()) {}

IntButtonMapImpl::IntButtonMapImpl()
    : HudButtonImpl("int_button_map", -1, MapLook()) {
  Def("Lock", this, &IntButtonMapImpl::Lock);
  Def("UnLock", this, &IntButtonMapImpl::UnLock);
}

void IntButtonMapImpl::Lock() {
  if (eng::Exists(kMapGlint)) eng::O(kMapGlint).visible(false);
  eng::Obj padlock(kPadlock);
  // The padlock hangs on the click area, so it is shown only when both objects exist; the input
  // below is turned off either way.
  if (padlock.exists() && eng::Exists(kMapClick)) {
    padlock.attach(eng::O(kMapClick));
    padlock.alpha(0).animate(eng::ch::kAlpha, {{0, 0, {0}}, {LOCK_ANIM_TIME, 2, {1}}});
  }
  MapInput(false);
}

void IntButtonMapImpl::UnLock() {
  if (eng::Exists(kMapGlint)) eng::O(kMapGlint).visible(true);
  eng::Obj padlock(kPadlock);
  // Fades from the alpha reached so far, so unlocking halfway through the locking fade does not
  // flash, and detaches the padlock only once it is invisible. Input returns at once, without
  // waiting for this.
  if (padlock.exists())
    padlock.animate(eng::ch::kAlpha, {{0, 0, {padlock.alpha()}}, {LOCK_ANIM_TIME, 1, {0}}}, [] {
      if (eng::Exists(kPadlock)) eng::O(kPadlock).detach();
    });
  MapInput(true);
}

IntButtonMenuImpl::IntButtonMenuImpl()
    : HudButtonImpl("int_button_menu", -1, MenuLook()) {
  Def("WideScreenUpdate", this, &IntButtonMenuImpl::WideScreenUpdate);
  Def("Destroy", eng::Fn([](const eng::Args&) -> eng::Value { return {}; }));
}

void IntButtonMenuImpl::WideScreenUpdate() {
  eng::Obj back("spr_int_button_menu_back_add");
  // An offset of exactly 0 hides the backing.
  if (back.exists()) back.visible(WideScreenOffset() > 0).active(false);
}

}  // namespace game
