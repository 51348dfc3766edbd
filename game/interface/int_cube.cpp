/*
 * Shows on the casket item whether the next task lies inside it, and carries the player into its
 * place and back. When a level has loaded, Load asks the hint logic for the next event and turns
 * the answer into one of three states, which picks the button's picture and the plus mark. Hover
 * glow works in two of those states, while a click goes to GoIn whatever the state. The flag
 * in_cube_ decides which way a click leads, and short timers swallow repeated calls.
 */
#include "game/interface/int_cube.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
constexpr const char* kButton = "anm_int_cube_button";
constexpr const char* kLight = "anm_int_cube_button_light";
constexpr const char* kItem = "inv_casket";
constexpr double kLockTime = 0.05;
}  // namespace

IntCube::IntCube() : WidgetCore("int_cube") {
  Def("MouseDown", this, &IntCube::MouseDown);
  Def("MouseEnterAnim", this, &IntCube::MouseEnterAnim);
  Def("MouseLeaveAnim", this, &IntCube::MouseLeaveAnim);
  Def("Load", this, &IntCube::Load);
  Def("MakeActive", this, &IntCube::MakeActive);
  Def("MakeOpened", this, &IntCube::MakeOpened);
  Def("MakePasive", this, &IntCube::MakePasive);
  Def("GoIn", this, &IntCube::GoIn);
  Def("GoOut", this, &IntCube::GoOut);
  Def("Return", this, &IntCube::Return);
  Def("LockAnim", eng::Fn([](const eng::Args&) { return eng::Value(); }));
  Def("GetState", eng::Fn([this](const eng::Args&) {
        return eng::Value(eng::Json{{"Active", state_ == State::Active},
                                    {"Opened", state_ == State::Opened},
                                    {"Pasive", state_ == State::Pasive}});
      }));
  DefField(
      "InCube", [this] { return eng::Value(in_cube_); }, [this](const eng::Value& v) { in_cube_ = v.truthy(); });
}

void IntCube::Init(const eng::Value&) {
  in_cube_ = false;
  if (root().exists() && eng::Exists(kItem))
    root().attach(eng::O(kItem));
  else
    eng::Log("int_cube: no " + std::string(kItem) + " to sit on");
  // The handler reaches the widget by module name and holds no pointer to it.
  cmn().AddSubscriber("LevelLoaded", [] { eng::CallIf("int_cube", "Load"); });
}

void IntCube::Load() {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  eng::Value next = eng::Call("common_impl", "SmartHint_GetNearestPrg_InMgHo", {kPlace});
  const std::string event = next.is_string() ? next.str() : "";
  if (event.empty() || event == "win_casket") {
    MakePasive();
  } else if (event.rfind("use", 0) == 0) {
    // An event without a hint record counts as not usable; the test against end() comes first, so
    // the record is read only when there is one.
    auto rec = impl->hint.find(event);
    const bool usable = rec != impl->hint.end() &&
                        eng::Call("common_impl", "SmartHint_IsInvItemUsable", {rec->second.inv_obj}).truthy();
    if (usable)
      MakeActive();
    else
      MakePasive();
  } else {
    // Any other non-empty event, neither "win_casket" nor one starting with "use", shows the
    // casket as opened.
    MakeOpened();
  }
}

void IntCube::Enter(State s, const char* seq, bool plus) {
  // Entering the same state again neither restarts the animation nor resends the plus mark. The
  // first call gets through because state_ starts as None.
  if (state_ == s) return;
  state_ = s;
  eng::CallIf("interface", "CheckInvPlusOnOff", {"casket", plus});
  // Pasive stands still on the first frame of its sequence; the other two states play theirs.
  if (s == State::Pasive)
    eng::O(kButton).set_frame(seq, 0);
  else
    eng::O(kButton).play(seq);
}

void IntCube::MakeActive() { Enter(State::Active, "cube_active", true); }
void IntCube::MakeOpened() { Enter(State::Opened, "cube_opened", true); }
void IntCube::MakePasive() { Enter(State::Pasive, "cube_pasive", false); }

void IntCube::MouseEnterAnim() {
  if (!enabled()) return;
  SetCursor(CURSOR_HAND);
  eng::Obj light(kLight);
  light.play("DoAnim", {}, true);
  const double a = light.alpha();
  // The time shrinks with the distance left, so the glow keeps one speed: from alpha 0.4 it needs
  // 0.6 * 0.3 = 0.18.
  light.animate(eng::ch::kAlpha, {{0, 2, {a}}, {(1 - a) * kHoverTime, 2, {1}}});
}

void IntCube::MouseLeaveAnim() {
  // Resetting the cursor comes before the state check, or the hand would stay if the casket turned
  // pasive under the mouse.
  SetCursor(CURSOR_DEFAULT);
  if (!enabled()) return;
  eng::Obj light(kLight);
  const double a = light.alpha();
  // Fading out from alpha 0.4 takes 0.4 * 0.3 = 0.12; the light's animation is stopped only once
  // it is unseen.
  light.animate(eng::ch::kAlpha, {{0, 1, {a}}, {a * kHoverTime, 1, {0}}}, [] { eng::O(kLight).stop(); });
}

void IntCube::MouseDown() {
  eng::CallIf("common_impl", "SoundSfx", {"aud_clk_menu"});
  GoIn();
  eng::Log("Cube mdown");
}

// Asking also takes the lock: the timer object's existence is the lock, and the timer deletes
// itself after kLockTime. The name is copied for the callback, which runs later.
bool IntCube::Locked(const char* timer) {
  if (eng::Exists(timer)) return true;
  eng::Obj t = eng::Create(eng::Kind::Timer, timer, eng::LevelRoot());
  const std::string name = timer;
  t.timer_start(kLockTime, [name] { eng::O(name).del(); });
  return false;
}

void IntCube::GoIn() {
  if (Locked("int_cube_go_in_lock")) return;
  // A click while inside means leaving. GoOut has a lock name of its own; with a shared one it
  // would find GoIn's fresh lock and do nothing.
  if (in_cube_) {
    GoOut();
    return;
  }
  Common* c = Common::Get();
  if (!c) return;
  // Whatever lies open over the room, a subroom or else a complex item, is closed before the move.
  if (!c->GetCurrentSubRoom().empty()) {
    if (CommonImpl* impl = CommonImpl::Get()) impl->CloseSubRoom();
  } else
    eng::CallIf("common_impl", "HideComplexItem");
  c->CallRoomEventHandlers(kPlace);
  c->GotoRoom(kPlace, false, true);
  in_cube_ = true;
}

void IntCube::GoOut() {
  if (Locked("int_cube_go_out_lock")) return;
  // Cleared before the lookups, so the flag is down even when no room is found to return to.
  in_cube_ = false;
  Common* c = Common::Get();
  if (!c) return;
  const eng::Json* common = ProgressCommon(CurrentProgress());
  // The way back is the room named in the saved progress, so it depends on that entry still naming
  // the room the player came from.
  const std::string room = Text(common, "currentroom");
  if (room.empty()) {
    eng::Log("int_cube: no saved current room to go back to");
    return;
  }
  c->GotoRoom(room);
}

}  // namespace game
