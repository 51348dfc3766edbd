/*
 * Presents the room a hint points to and travels there on a click. Show picks the miniature from
 * the saved chapter, binds the room to both click areas and fades the dialog in. MouseDown does
 * the travelling, by one of two routes depending on the running game, then has the interface put
 * the dialog away. Hide fades out and resets the hint display once the fade is over.
 */
#include "game/interface/int_dialog_hint.h"

#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kInner = "int_dialog_hint_impl";
constexpr const char* kHub = "obj_int_dialog_hint_hub";
constexpr const char* kMiniature = "spr_int_dialog_hint";
constexpr const char* kTeleport = "obj_int_dialog_hint_teleport";
constexpr const char* kLabel = "txt_int_dialog_hint_teleport";
constexpr const char* kRoomName = "txt_int_dialog_hint_room_name";

// Both fades turn this on before they start and off when they end, so the hub is baked only while
// its alpha is changing.
void Bake(bool on) {
  if (eng::Exists(kHub)) eng::O(kHub).baked(on);
}
}  // namespace

IntDialogHint::IntDialogHint() : WidgetCore("int_dialog_hint") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).str());
        return {};
      }));
  Def("Hide", this, &IntDialogHint::Hide);
  Def("MouseDown", this, &IntDialogHint::MouseDown);
}

void IntDialogHint::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  static const HoverLook look{{"spr_int_dialog_hint_teleport_focus"}, kLabel, ""};
  BindHover(kTeleport, look);
  eng::Obj mini(kMiniature);
  // Read before any Show replaces it; afterwards the scene's own picture could no longer be had
  // from the object.
  scene_picture_ = mini.exists() ? mini.res() : "";
  if (mini.exists()) {
    mini.on(eng::Ev::Enter, [] { SetCursor(CURSOR_HAND); });
    mini.on(eng::Ev::Leave, [] { SetCursor(CURSOR_DEFAULT); });
  }
  // The caption's look, as the arguments of its call: made once for the run.
  static const auto* caption = new eng::Args{eng::Json::array({kLabel}), 20, 2};
  eng::CallIf("common_impl", "SetButtonTextColor", *caption);
}

std::string IntDialogHint::MiniaturePath(const std::string& room) {
  const std::string type = prg().current;
  const std::string chapter = Text(ProgressCommon(type), "chapter");
  // Both come from the save record: the readers pass only a known chapter,
  // a place of it and a plain postfix (a bad one is traced and left out).
  const std::string postfix = eng::CallIf("common_impl", "GetMinibackPostfixForRoom", {room, type}).str();
  // The path without a postfix is worked out first, then handed to the postfixed lookup, which
  // comes last and gives the result.
  const std::string plain = SavedMinibackPath(chapter, room, "", "");
  return SavedMinibackPath(chapter, room, postfix, plain);
}

void IntDialogHint::Show(const std::string& room) {
  eng::Obj mini(kMiniature);
  mini.visible(true).input(true);
  const std::string picture = MiniaturePath(room);
  // Without one, the scene's own picture, not the room shown before.
  mini.res(picture.empty() ? scene_picture_ : picture);
  if (picture.empty()) eng::Log("int_dialog_hint: no miniature for " + room);
  // The teleport holds its room; nothing of the name becomes call text.
  const std::string self = name();
  // The room is captured by value because the click comes long after Show has returned. The
  // handlers are bound at each Show, since each may bring another room.
  auto teleport = [self, room] { eng::CallIf(self, "MouseDown", {room}); };
  for (const char* area : {kTeleport, kMiniature})
    if (eng::Exists(area)) eng::O(area).on(eng::Ev::Down, teleport);
  eng::Obj label(kRoomName);
  // A room "rm_hall" is captioned by the text "pop_hall"; a name without a prefix leaves just
  // "pop_".
  label.text("pop_" + NameAfterPrefix(room).value_or(""));

  root().active(true).visible(true).input(true).pos(512, 384);
  if (eng::Exists(kInner)) eng::O(kInner).pos(0, 0);
  Bake(true);
  // Input is already on at this point, so a click counts even while the dialog is still fading in.
  root().animate(eng::ch::kAlpha, {{0, 2, {0}}, {SHOW_ANIM_TIME, 2, {1}}}, [] { Bake(false); });
}

void IntDialogHint::MouseDown(const std::string& room) {
  // In the "sgm" game the rooms belong to rm_mastersgm, which has its own GotoRoom; elsewhere
  // Common does the travelling.
  if (prg().current == "sgm") {
    if (eng::Has("rm_mastersgm", "GotoRoom"))
      eng::Call("rm_mastersgm", "GotoRoom", {room});
    else
      eng::Log("int_dialog_hint: no secret game to travel with to " + room);
  } else if (Common* c = Common::Get()) {
    c->GotoRoom(room);
  }
  // These steps run whichever route was taken, and also when no travel was possible, so a click
  // still closes the dialog.
  eng::CallIf("interface", "DialogHintHide");
  eng::CallIf("common_impl", "show_hint", {"dialog", eng::Value()});
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_teleport"});
}

void IntDialogHint::Hide() {
  // Input goes off before the fade, or a click on the vanishing dialog could still teleport the
  // player.
  root().input(false);
  Bake(true);
  const std::string self = name();
  root().animate(eng::ch::kAlpha, {{0, 2, {1}}, {SHOW_ANIM_TIME, 2, {0}}}, [self] {
    Bake(false);
    eng::CallIf("common_impl", "show_hint", {"dialog", eng::Value()});
    eng::CallIf("common_impl", "DeleteHintFx");
    // The root is looked up by name again, since it may no longer exist when the fade ends. It is
    // switched off only now, because the fade needs it visible.
    if (eng::Exists(self)) eng::O(self).active(false).visible(false).input(false);
  });
}

}  // namespace game
