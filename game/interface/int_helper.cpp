/*
 * Runs an animated companion that the player can drag onto targets. Its clips are separate video
 * objects moved between a display node and a parking node: an operation parks the old clip,
 * displays its own and often uses the end callback to go on to the next clip or back to the idle
 * loop. Shared state ties the operations together: loop_ numbers the idle cycle, drag_helper_
 * marks a drag, attention_ the held pose and clip_ the current voice clip. Init_Helper exposes the
 * operations on the interface module, where HelperAdd must come before the zone calls take effect.
 */
#include "game/interface/int_helper.h"

#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/item_flight.h"
#include "game/shared/room/room.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kStatic1 = "vid_helper_vid_static_1";
// StartVariation picks from these by a number from 1 to 3, so the order matters.
constexpr const char* kIdleVariations[] = {"vid_helper_vid_static_2", "vid_helper_vid_static_3",
                                           "vid_helper_vid_static_4"};
constexpr const char* kStart = "vid_helper_start";
constexpr const char* kPose = "vid_helper_static";
constexpr const char* kEnd = "vid_helper_end";
constexpr const char* kReady = "vid_helper_vid_doready";
constexpr const char* kBackReady = "vid_helper_vid_dobackready";
constexpr const char* kJump = "vid_helper_vid_dojump";
constexpr const char* kReturn = "vid_helper_vid_doreturn";
constexpr const char* kFirst = "vid_helper_vid_first";
constexpr const char* kFlyTarget = "obj_int_button_map_point_for_cube";

// Per progress type, the characters by number from 1.
const eng::Json& HelperParams() {
  static const eng::Json params = {
      {"std", eng::Json::array({{{"prg_true", nullptr}, {"prg_false", nullptr}, {"drawoff", {0, 0}}}})},
      {"ext", eng::Json::array({{{"prg_true", nullptr}, {"prg_false", nullptr}, {"drawoff", {0, 0}}}})},
  };
  return params;
}

// Video callbacks find the widget through this instead of holding a pointer to it, so a clip that
// ends after the widget is gone does nothing. Null without an engine or without the module.
IntHelper* Self() { return eng::Engine::current() ? eng::E().modules().Find<IntHelper>("int_helper") : nullptr; }

// Moves the clip without stopping it; callers that want it stopped call video_stop themselves.
void Park(const char* video) { eng::O(video).attach(eng::O(IntHelper::kParking)); }
void Display(const char* video) { eng::O(video).attach(eng::O(IntHelper::kDisplay)); }
void Cursor(int id) { eng::CallIf("common_impl", "ShCur", {id}); }
bool Ext() { return CurrentProgress() == "ext"; }
void Sfx(const std::string& name) { eng::CallIf("common_impl", "SoundSfx", {name}); }
// The bonus chapter's character speaks with sounds of its own.
void CharacterSfx(const std::string& name) { Sfx(Ext() ? name + "2" : name); }

// An empty name counts as no target, so unset fields of a hint record fail here.
bool TakesInput(const std::string& name) { return !name.empty() && eng::Exists(name) && eng::O(name).input(); }

// An event list of a character entry: none, one name or a list.
bool AllDone(const eng::Json& list) {
  // No condition is met by definition, even without a CommonImpl; a name or a list fails when
  // there is none to ask.
  if (list.is_null()) return true;
  Requirements r;
  if (list.is_string()) r.events.push_back(list.get<std::string>());
  if (list.is_array())
    for (const eng::Json& e : list)
      if (e.is_string()) r.events.push_back(e.get<std::string>());
  CommonImpl* impl = CommonImpl::Get();
  return impl && impl->CheckRequirements(r);
}

// The companion's type stays defined from the first add for the rest of the run.
struct HelperType : eng::Module {
  HelperType() : eng::Module("__helper_type") {}
  bool defined = false;
};
bool TypeDefined() { return eng::E().modules().Obtain<HelperType>("__helper_type").defined; }

}  // namespace

// LoadAnotherPrg walks this list to switch character, so a clip left out of it would keep the
// resource of the earlier one.
const char* const IntHelper::kVideos[12] = {
    "vid_helper_static",       "vid_helper_end",          "vid_helper_start",
    "vid_helper_vid_dojump",   "vid_helper_vid_doreturn", "vid_helper_vid_first",
    "vid_helper_vid_dobackready", "vid_helper_vid_static_3", "vid_helper_vid_static_4",
    "vid_helper_vid_static_2", "vid_helper_vid_doready",  "vid_helper_vid_static_1",
};

IntHelper::IntHelper() : WidgetCore("int_helper") {
  Def("ShowAnim", this, &IntHelper::ShowAnim);
  Def("HideAnim", this, &IntHelper::HideAnim);
  Def("HelperGet", this, &IntHelper::HelperGet);
  Def("HelperFirstVid", this, &IntHelper::HelperFirstVid);
  Def("HelperActiveCursor", this, &IntHelper::HelperActiveCursor);
  Def("HelperDrag", this, &IntHelper::HelperDrag);
  Def("HelperCursorEnterZone", this, &IntHelper::HelperCursorEnterZone);
  Def("HelperCursorLeaveZone", this, &IntHelper::HelperCursorLeaveZone);
  // Does nothing, but lets a call by this name find an operation.
  Def("HelperCursorLoop", eng::Fn([](const Args&) { return Value(); }));
  Def("HelperDeActiveCursor", this, &IntHelper::HelperDeActiveCursor);
  Def("HelperJump", this, &IntHelper::HelperJump);
  Def("HelperReturn", this, &IntHelper::HelperReturn);
  Def("HelperFlyReturn", this, &IntHelper::HelperFlyReturn);
  Def("HelperSetVisible", this, &IntHelper::HelperSetVisible);
  Def("HelperVidStart", this, &IntHelper::HelperVidStart);
  Def("HelperVidEnd", this, &IntHelper::HelperVidEnd);
  Def("HelperStaticStart", this, &IntHelper::HelperStaticStart);
  Def("HelperStaticStop", this, &IntHelper::HelperStaticStop);
  Def("HelperVoc", this, &IntHelper::HelperVoc);
  Def("HelperVocStop", this, &IntHelper::HelperVocStop);
  Def("LoadAnotherPrg", this, &IntHelper::LoadAnotherPrg);
  // Worked out at each read, so the zone operations below see the current drag state.
  DefField("drag_helper", [this] { return Value(drag_helper_); });
  DefField("attention", [this] { return Value(attention_); });
  DefField("DIRECTION", [] { return Value(-1); });
  DefField("POSITION", [this] { return Value(position_); });
  DefField("MOUSE_OVER_ANIM_TIME", [] { return Value(MOUSE_OVER_ANIM_TIME); });
  DefField("helper_params", [] { return Value(HelperParams()); });
}

// --- set-up ------------------------------------------------------------------------

void IntHelper::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  const std::string self = name();
  Listen(eng::msg::kTextureUpdate, [this](eng::Json&) { Anchor(); });
  // A payload of the wrong shape counts as no pause.
  Listen(eng::msg::kLevelPause, [this](eng::Json& p) { root().active(Num(&p, "pause", 0) != 1); });
  // The base x has to be read before Anchor shifts the root, since every later shift starts from
  // it.
  position_ = root().x();
  drag_helper_ = attention_ = 0;
  if (eng::Exists("obj_int_helper")) eng::O("obj_int_helper").on(eng::Ev::Down, [] {});
  Anchor();
}

// Works from the stored base, so it can run on each texture update without drifting: a base of 500
// and an offset of 80 give 420 every time.
void IntHelper::Anchor() { root().x(position_ - WideScreenOffset()); }

void IntHelper::ShowAnim(const std::string& id) {
  Record(id);
  // Visible before the scale grows from 0, or the growth would not be seen.
  root().visible(true);
  const std::string self = name();
  root().animate(eng::ch::kScale, {{0, 0, {0, 0}}, {MOUSE_OVER_ANIM_TIME, 0, {1, 1}}},
                 [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
}

void IntHelper::HideAnim(const std::string& id) {
  Record(id);
  const std::string self = name();
  root().animate(eng::ch::kScale, {{0, 0, {1, 1}}, {MOUSE_OVER_ANIM_TIME, 0, {0, 0}}},
                 [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
  // Closes the attention pose if it is held and returns at once if not.
  HelperVidEnd();
}

// The id chooses the final state: "show" opens input once the growth is over, "hide" makes the
// root invisible once it has shrunk, and another id changes nothing.
void IntHelper::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show") root().visible(true).input(true);
  if (id == "hide") root().visible(false).input(false);
}

void IntHelper::HelperGet() { root().visible(true).input(true); }

void IntHelper::HelperFirstVid() {
  HelperGet();
  Display(kFirst);
  eng::O(kFirst).alpha(1);
  Park(kReady);
  eng::O(kFirst).video_play([] {
    // The next clip goes up before the old one is parked, so the display isn't left empty in
    // between.
    Display(kReady);
    Park(kFirst);
    eng::O(kFirst).video_stop();
  });
}

// --- the idle loop -------------------------------------------------------------------

void IntHelper::StartCycle(std::optional<int> number) {
  // A call without a number always starts a new cycle; one with a number must belong to the
  // current cycle. If cycle 4 was replaced by cycle 5, a late callback from 4 asks for
  // StartCycle(4) and is turned away here.
  if (number && *number != loop_) return;
  const int me = ++loop_;
  reentry_ = false;
  StopLoop(true);
  Display(kStatic1);
  eng::O(kStatic1).video_play([me] {
    if (IntHelper* h = Self()) h->BaseEnd(me);
  });
  // The idle loop never ends by itself: nothing waits for it.
  eng::O(kStatic1).video_background();
}

// The base clip has played through once, so it makes room for one variation, which in turn leads
// back to StartCycle.
void IntHelper::BaseEnd(int number) {
  eng::O(kStatic1).video_stop();
  Park(kStatic1);
  StartVariation(number);
}

void IntHelper::StartVariation(int number) {
  // Lets one variation start per cycle, even if the base clip reports its end twice. StartCycle,
  // StopLoop and the end of a variation open the guard again.
  if (reentry_) return;
  reentry_ = true;
  if (number != loop_) return;
  const int pick = ld().Math.CustomRandom(3, {2, 3, 1});
  // The pick counts from 1 and is clamped to the table: 1 gives vid_helper_vid_static_2, and 3 or
  // more gives vid_helper_vid_static_4.
  const char* video = kIdleVariations[std::clamp(pick, 1, 3) - 1];
  Display(video);
  eng::O(video).video_play([number] {
    if (IntHelper* h = Self()) {
      // Cleared here because StartCycle returns before its own reset when the number is out of
      // date.
      h->reentry_ = false;
      h->StartCycle(number);
    }
  });
  eng::O(video).video_background();
}

void IntHelper::StopLoop(bool inside_cycle) {
  reentry_ = false;
  for (const char* v : kIdleVariations) {
    eng::O(v).video_stop();
    Park(v);
  }
  eng::O(kStatic1).video_stop();
  // Inside a cycle the base clip stays where it is, since StartCycle displays and plays it
  // straight after.
  if (!inside_cycle) Park(kStatic1);
}

void IntHelper::HelperStaticStop() { StopLoop(); }

// --- dragging ------------------------------------------------------------------------

void IntHelper::DragToRest() {
  // Undoes the lift made by HelperActiveCursor: the drag object goes back under the display node,
  // to its origin, with its full rect instead of the tiny one used on the cursor.
  eng::Obj drag(kDrag);
  drag.attach(eng::O(kDisplay));
  drag.pos(0, 0).rect(-77, -89, 115, 171);
}

void IntHelper::HelperActiveCursor() {
  StopLoop();
  // HelperVidStart sets this clip to alpha 0, so it has to be made opaque again before it plays.
  eng::O(kReady).alpha(1);
  // The drag can begin in the middle of the attention pose or the first clip, so all of these are
  // hidden and stopped.
  for (const char* v : {kStart, kPose, kEnd, kFirst}) eng::O(v).alpha(0).video_stop();
  for (const char* v : {kFirst, kStart, kPose, kEnd, kReturn}) Park(v);
  drag_helper_ = 1;
  Park(kBackReady);
  Display(kReady);
  eng::O(kReady).video_play();
  CharacterSfx("aud_doready");
  eng::Obj drag(kDrag);
  eng::O(kPicture).attach(drag);
  // Lifted above every panel where the cursor holds it.
  eng::Obj top(InterfaceWidget_Top_Name);
  // Measured before the attach, because afterwards the old local position would be read in the new
  // parent's space and the object would jump.
  const eng::Point2 local = drag.pos_in(top);
  drag.attach(top);
  drag.pos(local.x, local.y).rect(-1, -1, 2, 2);
  // Both keys are 1, so the picture ends up opaque; HelperVidStart takes that alpha as the sign
  // that the companion is being held.
  eng::O(kPicture).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.01, 0, {1}}});
  target_.clear();
}

// Works in two steps: first it finds an open hint for the dragged object in the current place,
// then it decides which object the arrow should point at from where the player stands. An empty
// result means no target, and HelperDrag then hides the arrow.
std::string IntHelper::FindTarget(const std::string& dragged) {
  CommonImpl* impl = CommonImpl::Get();
  Common* common = Common::Get();
  if (!impl || !common || impl->UseItemLock) return "";
  const std::string view = eng::CallIf("interface", "GetCurrentComplexInv").str();
  const std::string shown = Room::Get() ? Room::Get()->GetCurrent() : "";
  // An open complex inventory view takes the place of the room in the search.
  const std::string place = view.empty() ? shown : "inv_complex_inv";
  const HintRecord* rec = nullptr;
  for (const std::string& event : G().progress_names) {
    if (event.find("use_helper") == std::string::npos) continue;
    // Events whose requirements already hold are passed over, as their hint is no longer needed.
    if (impl->CheckRequirements(Requirements(event))) continue;
    auto it = impl->hint.find(event);
    if (it == impl->hint.end() || it->second.inv_obj != dragged) continue;
    const HintRecord& r = it->second;
    // With a gate, both the gate and the place behind it must take input; without one, the place
    // alone decides.
    const bool usable = r.zz_gate.empty() ? TakesInput(r.use_place) : TakesInput(r.zz_gate) && TakesInput(r.use_place);
    if (!usable) continue;
    if (r.room == place || r.zz == place) {
      // The first match in the order of progress_names wins.
      rec = &r;
      break;
    }
  }
  if (!rec) return "";
  const std::string sub = common->GetCurrentSubRoom();
  const std::string current = sub.empty() ? shown : sub;
  // The part before the first underscore tells rooms from zooms: "zz_table" gives "zz". A name
  // without an underscore is kept whole.
  const std::string kind = current.substr(0, current.find('_'));
  const bool right = (kind == "rm" && current == rec->room) || ((kind == "zz" || kind == "mg") && current == rec->zz);
  if (right && kind == "rm") {
    // From the room the place inside a zoom can't be reached directly, so the arrow points at the
    // gate. If the gate doesn't take input, the place itself is tried.
    if (!rec->zz.empty() && TakesInput(rec->zz_gate) && TakesInput(rec->use_place)) return rec->zz_gate;
    return TakesInput(rec->use_place) ? rec->use_place : "";
  }
  if (right) return TakesInput(rec->use_place) ? rec->use_place : "";
  // Last resort while a complex view is open: the zoom counts as reachable if it hangs directly
  // under int_complex_inv_impl.
  if (!view.empty() && eng::Exists(rec->zz) && eng::O(rec->zz).parent().name() == "int_complex_inv_impl" &&
      TakesInput(rec->use_place))
    return rec->use_place;
  return "";
}

void IntHelper::HelperDrag(const std::string& dragged) {
  // Searched afresh on each call, so the arrow follows changes in the hints or the place during a
  // drag.
  target_ = FindTarget(dragged);
  eng::Obj arrow(kArrow);
  if (target_.empty()) {
    arrow.alpha(0);
    return;
  }
  const eng::Point2 c = eng::Cursor();
  const eng::Point2 t = eng::O(target_).world();
  // Angle 0 means the target lies to the left of the cursor. With the cursor at 100, 100, a target
  // at 40, 100 gives 0, one at 160, 100 gives pi, and one at 100, 40 gives -pi/2, which the next
  // line turns into 3pi/2.
  double a = std::atan2(t.y - c.y, c.x - t.x);
  if (a < 0) a += 2 * std::numbers::pi;
  arrow.angle(a).alpha(1);
}

void IntHelper::HelperCursorEnterZone() {
  Cursor(CURSOR_HELPER1_HOWER);
  // Uses the visible flag, while HelperDrag sets alpha, so a drag update inside the zone doesn't
  // bring the arrow back.
  eng::O(kArrow).visible(false);
}

void IntHelper::HelperCursorLeaveZone() {
  Cursor(CURSOR_HELPER1_DRAG);
  eng::O(kArrow).visible(true);
}

// Ends a drag without a use: the companion plays its step back and then idles again. The interface
// offers this as HelperWrongApply.
void IntHelper::HelperDeActiveCursor() {
  drag_helper_ = 0;
  Cursor(CURSOR_DEFAULT);
  // Besides hiding the picture, this lets HelperVidStart work again, as it refuses while the alpha
  // is 1.
  eng::O(kPicture).alpha(0);
  Park(kReady);
  eng::O(kReady).video_stop();
  eng::O(kBackReady).video_stop();
  Display(kBackReady);
  if (Ext()) {
    Sfx("aud_dobackready2");
  } else {
    // The ready sound may still be playing after a short drag, so it is stopped before the next
    // one starts.
    eng::CallIf("common_impl", "SoundSfxStop", {"aud_doready", 0});
    Sfx("aud_dobackready");
  }
  eng::O(kBackReady).video_play([] {
    if (IntHelper* h = Self()) h->StartCycle({});
    Park(kBackReady);
  });
  DragToRest();
  Park(kPicture);
  // With the mark cleared, a later HelperVidEnd returns at once instead of playing the closing
  // clip over the idle loop.
  attention_ = 0;
}

// --- acting and coming back -----------------------------------------------------------

void IntHelper::HelperJump(const eng::Value& fn) {
  drag_helper_ = 0;
  // In test mode every companion clip found on the display is parked, not just the ready clip.
  if (eng::E().platform().facts.test_mode) {
    for (const eng::Obj& child : eng::O(kDisplay).children())
      if (child.name().rfind("vid_helper_", 0) == 0) child.attach(eng::O(kParking));
  } else {
    Park(kReady);
  }
  // The jump can start inside a zone, where HelperCursorEnterZone has hidden the arrow, so the
  // flag is restored for the next drag.
  eng::O(kArrow).visible(true);
  Display(kJump);
  // The caller's function runs when the clip ends. The idle loop isn't resumed here; HelperReturn
  // does that.
  eng::O(kJump).video_play(HandlerOf(fn));
  CharacterSfx("aud_dojump");
  DragToRest();
  eng::O(kPicture).alpha(0);
  Park(kPicture);
  eng::O(kPicture).set_frame(eng::O(kPicture).seq(), 0);
}

void IntHelper::HelperReturn() {
  drag_helper_ = 0;
  Cursor(CURSOR_DEFAULT);
  // Swaps the placeholder back for the drag object, the reverse of HelperSetVisible with 0.
  eng::O(kDrag).visible(true).input(true);
  eng::O(kPlaceholder).visible(false).input(false);
  StopLoop();
  Park(kJump);
  Park(kReady);
  // Stopped as well as parked, since parking alone would leave them playing.
  for (const char* v : {kJump, kReady, kReturn}) eng::O(v).video_stop();
  Display(kReturn);
  eng::O(kReturn).video_play([] {
    eng::O(kDrag).input(true);
    if (IntHelper* h = Self()) h->StartCycle({});
    Park(kReturn);
  });
  CharacterSfx("aud_doreturn");
  eng::O(kPicture).alpha(0);
  Park(kPicture);
}

void IntHelper::HelperFlyReturn(const std::string& obj, const eng::Value& fn) {
  // Input is off so that the object can't be clicked during its flight.
  eng::O(obj).active(true).visible(true).alpha(1).input(false);
  StdItemFly(obj, kFlyTarget, Value([obj, fn] {
               // The caller's function runs first, while the object still exists. As it may delete
               // the object itself, existence is checked before the deletion, and the companion
               // returns last.
               if (fn.is_fn()) fn();
               if (eng::Exists(obj)) eng::O(obj).del();
               eng::CallIf("interface", "HelperReturn");
             }));
}

void IntHelper::HelperSetVisible(const eng::Value& v) {
  // Just 0 and 1 have an effect; another number leaves everything as it is.
  const double n = v.num(-1);
  if (n == 0) {
    StopLoop();
    eng::O(kReady).visible(false);
    eng::O(kDrag).visible(false).input(false);
    // The placeholder takes over the input, and its click handler is the one bound by
    // LoadAnotherPrg.
    eng::O(kPlaceholder).visible(true).input(true);
    attention_ = 0;
  } else if (n == 1) {
    StartCycle({});
    eng::O(kReady).video_stop();
    eng::O(kReady).visible(true);
    eng::O(kDrag).visible(true).input(true);
    eng::O(kPlaceholder).visible(false).input(false);
  }
}

// --- the attention pose and voice clips -------------------------------------------------

void IntHelper::HelperVidStart() {
  // While the picture is held on the cursor, the attention pose must not replace the ready clip.
  if (eng::O(kPicture).alpha() == 1) return;
  attention_ = 1;
  eng::O(kFirst).alpha(0).video_stop();
  Park(kFirst);
  eng::O(kReady).alpha(0);
  Park(kReady);
  Park(kBackReady);
  Display(kStart);
  Park(kPose);
  eng::O(kStart).video_stop();
  eng::O(kStart).alpha(1);
  // First link of a chain: the start clip hands over to the pose, which stays until HelperVidEnd
  // plays the end clip and returns to the idle loop.
  eng::O(kStart).video_play([] {
    eng::O(kPose).video_stop();
    eng::O(kPose).alpha(1);
    Park(kStart);
    eng::O(kStart).alpha(0);
    Display(kPose);
    eng::O(kPose).video_play({}, true);
  });
  eng::O(kPose).video_loop(true);
}

void IntHelper::HelperVidEnd() {
  // Makes the call harmless when no pose is held, which HideAnim relies on.
  if (attention_ != 1) return;
  attention_ = 0;
  eng::O(kPose).video_loop(false);
  Park(kPose);
  eng::O(kPose).alpha(0);
  Park(kStart);
  eng::O(kEnd).video_stop();
  eng::O(kEnd).alpha(1);
  Display(kEnd);
  eng::O(kEnd).video_play([] {
    eng::O(kEnd).alpha(0);
    Park(kEnd);
    // Restores the alpha that HelperVidStart took away, so the ready clip can be seen when it is
    // next displayed.
    eng::O(kReady).alpha(1);
    if (IntHelper* h = Self()) h->StartCycle({});
  });
}

void IntHelper::HelperVoc(const std::string& video) {
  // If a voice clip is already up, it is detached and the idle loop is already stopped; otherwise
  // the loop has to stop now.
  if (!clip_.empty() && eng::Exists(clip_))
    eng::O(clip_).detach();
  else
    StopLoop();
  // The companion can't be picked up while it speaks; HelperVocStop opens input again.
  root().input(false);
  clip_ = video;
  eng::Obj v(video);
  v.attach(eng::O(kDisplay));
  v.video_play([] {
    if (IntHelper* h = Self()) h->HelperVocStop();
  });
}

void IntHelper::HelperVocStop() {
  // A second call, such as a manual stop followed by the clip's own end, finds the name empty and
  // doesn't restart the idle loop.
  if (clip_.empty()) return;
  root().input(true);
  if (eng::Exists(clip_)) eng::O(clip_).detach();
  clip_.clear();
  StartCycle({});
}

// --- the character ----------------------------------------------------------------------

void IntHelper::LoadAnotherPrg(const eng::Value& number) {
  if (!number.is_number()) {
    eng::Log("Error: 1 in LoadAnotherPrg helper");
    return;
  }
  const int n = number.integer(0);
  const std::string type = CurrentProgress();
  const eng::Json* list = HelperParams().contains(type) ? &HelperParams()[type] : nullptr;
  // An unknown progress type or a number outside the list leaves the present character in place.
  // Numbers count from 1.
  if (!list || n < 1 || n > static_cast<int>(list->size())) return;
  const eng::Json& entry = (*list)[n - 1];
  if (n > 1) {
    const eng::Json& pf = entry.value("prg_false", eng::Json());
    // Null means that nothing rules the character out. It needs its own test, because AllDone
    // returns true for null and would otherwise bar every such entry.
    const bool false_all = !pf.is_null() && AllDone(pf);
    if (!AllDone(entry.value("prg_true", eng::Json())) || false_all) return;
  }
  // The folders of "ext" come after those of "std": with one "std" entry, "ext" number 1 uses
  // folder 2.
  const int folder = n + (type == "ext" ? static_cast<int>(HelperParams()["std"].size()) : 0);
  const eng::Json off = entry.value("drawoff", eng::Json::array({0, 0}));
  const double ox = off.is_array() && off.size() == 2 && off[0].is_number() ? off[0].get<double>() : 0;
  const double oy = off.is_array() && off.size() == 2 && off[1].is_number() ? off[1].get<double>() : 0;
  for (const char* v : kVideos) {
    eng::Obj video(v);
    std::string res = video.res();
    const std::string mark = "/helper/helper";
    size_t at = res.find(mark);
    // Swaps the number in the path: with folder 2, a part "/helper/helper1/vid" becomes
    // "/helper/helper2/vid". The old number is taken to be one digit, and a path of another form
    // stays unchanged.
    if (at != std::string::npos && res.compare(at + mark.size() + 1, 4, "/vid") == 0)
      video.res(res.substr(0, at + mark.size()) + std::to_string(folder) + res.substr(at + mark.size() + 1));
    video.offset(ox, oy);
    video.video_seek(0);
  }
  // The text's name is built from type and number, for example "no_helper_std_1_bbt", so each
  // character needs a text of that name.
  const std::string bbt = "no_helper_" + type + "_" + std::to_string(n) + "_bbt";
  eng::O(kPlaceholder).on(eng::Ev::Down, [bbt] { eng::CallIf("common_impl", "ShowBbt", {bbt}); });
}

// --- facades ------------------------------------------------------------------------------

void Init_Helper() {
  eng::Module* itf = eng::Mod("interface");
  // Without the interface module there is nowhere to define the operations, so this has to run
  // after that module exists.
  if (!itf) return;
  auto put = [itf](const char* op, std::function<Value(const Args&)> f) { itf->Def(op, eng::Fn(std::move(f))); };
  auto forward = [](const char* op) {
    // The result of the forwarded call is dropped; callers get an empty value.
    return [op](const Args& a) -> Value { return Interface::Forward("int_helper", op, a), Value(); };
  };
  put("HelperAdd", [](const Args& a) -> Value {
    // Opens the zone operations, which do nothing until this is set.
    eng::E().modules().Obtain<HelperType>("__helper_type").defined = true;
    eng::Call("interface", "CustomWidgetAdd",
              {InterfaceWidget_Helper, "assets/interface/int_helper", "int_helper", Arg(a, 0).is_nil() ? Value(0) : Arg(a, 0)});
    // Must follow the add, since CallIf has nothing to call until the widget exists.
    eng::CallIf("int_helper", "HelperStaticStart");
    for (const char* v : IntHelper::kVideos) eng::E().platform().DebugVideoAdd(v);
    return {};
  });
  put("HelperSetVisible", forward("HelperSetVisible"));
  put("HelperGet", forward("HelperGet"));
  put("HelperWrongApply", forward("HelperDeActiveCursor"));
  put("HelperFirstVid", forward("HelperFirstVid"));
  put("HelperReturn", forward("HelperReturn"));
  put("HelperVidStart", forward("HelperVidStart"));
  put("HelperVidEnd", forward("HelperVidEnd"));
  put("HelperJump", [](const Args& a) -> Value {
    // Without a companion to jump, the story goes on at once.
    if (!Interface::Present("int_helper")) {
      if (Arg(a, 0).is_fn()) Arg(a, 0)();
      return {};
    }
    return eng::Call("int_helper", "HelperJump", a), Value();
  });
  put("HelperEnterZone", [](const Args& a) -> Value {
    if (!TypeDefined()) return {};
    if (Arg(a, 0).is_string() && !Arg(a, 0).str().empty()) {
      CommonImpl* impl = CommonImpl::Get();
      if (!impl) return {};
      // A zone name is given without its prefix: "table" is compared as "zz_table". An empty or
      // missing name skips this check altogether.
      const std::string zz = "zz_" + Arg(a, 0).str();
      bool counts = false;
      // The zone counts if at least one use of the companion there is still to be done; an event
      // whose state is unknown counts as not done.
      for (const auto& [event, rec] : impl->hint)
        if (rec.type == "use" && rec.inv_obj == IntHelper::kDrag && rec.zz == zz &&
            !impl->IsEventDone(event).value_or(false))
          counts = true;
      if (!counts) return {};
    }
    // The pointer changes during a drag alone, so merely passing over a zone has no effect.
    if (eng::CallIf("int_helper", "drag_helper").num(0) == 1) eng::CallIf("int_helper", "HelperCursorEnterZone");
    return {};
  });
  put("HelperLeaveZone", [](const Args&) -> Value {
    if (!TypeDefined()) return {};
    // Takes no zone name: leaving puts the drag cursor and arrow back even for a zone that
    // HelperEnterZone passed over.
    if (eng::CallIf("int_helper", "drag_helper").num(0) == 1) eng::CallIf("int_helper", "HelperCursorLeaveZone");
    return {};
  });
}

}  // namespace game
