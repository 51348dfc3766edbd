// The room kit's small helpers, lasting looks and scenery.
#include "game/levels/common/room_kit_helpers.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/kept_text.h"
#include "engine/kept_value.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/common_impl_hints.h"
#include "game/levels/common/sound.h"
#include "game/levels/common/story_order.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/subroom/subroom.h"

namespace game::kit {

namespace {

using eng::Args;
using eng::Value;

}  // namespace

// The answer is a view into `s`, so it's valid only as long as the text behind `s`. One prefix at
// most comes off: "aab" without "a" gives "ab", and a text that lacks the prefix comes back whole.
std::string_view WithoutPrefix(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix) ? s.substr(prefix.size()) : s;
}

// The run's copy of the parts joined, built in a buffer kept for the run.
Name Joined(std::initializer_list<std::string_view> parts) {
  // The next call overwrites this buffer, so only the Name made from it may leave the function,
  // not a view of it.
  static std::string buf;
  buf.clear();
  for (std::string_view p : parts) buf.append(p);
  return Name(buf);
}

void Lock(int on) {
  if (CommonImpl* impl = CommonImpl::Get()) impl->Lock(on);
}

void Sfx(const std::string& name) { eng::CallIf("common_impl", "SoundSfx", {name}); }

// With no CommonImpl, or with an empty answer from IsEventDone, the event reads as not done.
bool Done(const std::string& event) {
  CommonImpl* impl = CommonImpl::Get();
  return impl && impl->IsEventDone(event).value_or(false);
}

// With no CommonImpl the callback is dropped and never runs. That also covers Later, and the `end`
// that Fade and LeanIn pass here when their object is missing.
void After(double time, std::function<void()> f) {
  if (CommonImpl* impl = CommonImpl::Get()) impl->StartTimer("", time, std::move(f), false);
}

void Later(std::function<void()> f) { After(0, std::move(f)); }

void Tip(const std::string& tutorial) { eng::CallIf("level", tutorial + ".first"); }

void Attach(const std::string& obj, const std::string& parent) {
  if (eng::Exists(obj) && eng::Exists(parent)) eng::O(obj).attach(eng::O(parent));
}

void LightOn(const std::string& glow) { eng::CallIf("port", "GrmEventLightOn", {glow}); }

void Loop(const std::string& obj, const std::string& seq) {
  if (eng::Exists(obj)) eng::O(obj).play(seq, {}, true);
}

// Sets the x scale to -1 instead of flipping its sign, so a second call leaves the object
// mirrored. The y scale is read back and kept.
void Mirror(const std::string& obj) {
  if (eng::Exists(obj)) eng::O(obj).scale(-1, eng::O(obj).scale_y());
}

void Del(const std::string& obj) {
  if (eng::Exists(obj)) eng::O(obj).del();
}

void Press(const std::string& obj) {
  if (eng::Object* o = eng::Obj(obj).get()) eng::E().input().Fire(*o, eng::Ev::Down);
}

// The overlay taking input is the sign that the zoom-in is open.
void CloseGameZoom(const std::string& overlay) {
  if (eng::Exists(overlay) && eng::O(overlay).input()) Press(overlay);
}

void WinButtons(const std::string& game, bool muted, const std::string& overlay) {
  if (muted)
    cmn().MiniGameHide({game, "mute_win"});
  else
    cmn().MiniGameHide({game, true});
  if (!overlay.empty()) CloseGameZoom(overlay);
}

void Collected(Step& s, const std::string& collector) {
  // The event's text and the collector are captured by value, because this runs at the flight's
  // end and must not depend on `s` still being there.
  s.flight_end = Value([ev = s.event.str(), collector] { eng::CallIf("level_inv", collector, {ev}); });
}

SubroomTable* ZoomIn(const std::string& zz) {
  Subroom* layer = Subroom::Get();
  if (!layer) {
    eng::Log("kit: no zoom-in layer for " + zz);
    return nullptr;
  }
  SubroomTable* t = layer->Define(zz);
  // Only a hook the table lacks gets the empty one; a hook already defined stays as it is.
  for (const char* op : {"PreOpen", "Open", "PreClose", "Close"})
    if (!t->Has(op)) t->Def(op, [](const Args&) -> Value { return {}; });
  return t;
}

void BareZoomIns(std::initializer_list<const char*> zzs) {
  for (const char* zz : zzs) ZoomIn(zz);
}

void CloseZoom(const std::string& zz, const std::string& gate) {
  if (!gate.empty() && eng::Exists(gate)) eng::O(gate).visible(false).input(false);
  Common* c = Common::Get();
  // An empty `zz` matches whichever zoom-in is shown. With "a" named while "b" is shown, nothing
  // closes, though the gate above is already hidden.
  if (!c || !c->IsInSubRoom() || (!zz.empty() && c->GetCurrentSubRoom() != zz)) return;
  if (CommonImpl* impl = CommonImpl::Get())
    impl->CloseSubRoom();
  else
    c->CloseSubRoom();
}

void TurnAsIn(const std::string& obj, const std::string& place) {
  // The difference of the two world angles is the object's angle relative to `place`: 1.2 and 0.5
  // radians give 0.7.
  if (eng::Exists(obj) && eng::Exists(place)) eng::O(obj).angle(eng::O(obj).world_angle() - eng::O(place).world_angle());
}

void SetAlpha(const std::string& obj, double a) {
  if (eng::Exists(obj)) eng::O(obj).alpha(a);
}

void NotDraggable(const std::string& item, const std::string& from) {
  eng::CallIf("interface", "InventoryItemAdd", {item, from});
  // Comes after the add, and applies only if the item exists by then.
  if (eng::Exists(item)) eng::O(item).drag(false);
}

namespace {
eng::Json Strings(const std::vector<std::string>& list) {
  eng::Json out = eng::Json::array();
  for (const std::string& v : list) out.push_back(v);
  return out;
}
}  // namespace

// Built afresh on each call, in the order the videos were given. Declare and the operations below
// all pass the set in this form.
eng::Value VideoSet::Key() const { return Value(Strings(videos_)); }
void VideoSet::Play(bool keep_current) const { ld().VidStaticPlay(Key(), {}, {}, keep_current); }
void VideoSet::Pause() const { ld().VidStaticPause(Key()); }
void VideoSet::Continue() const { ld().VidStaticContinue(Key()); }
void VideoSet::Detach() const { ld().VidStaticDetach(Key()); }
void VideoSet::Hide(double time) const { ld().VidStaticHide(Key(), time); }
void VideoSet::Show(double time, std::optional<double> alpha) const { ld().VidStaticShow(Key(), time, alpha); }

void Declare(const Scenery& sc) {
  // A video without a sound of its own is passed as false, as the service
  // reads a sound list.
  eng::Json sounds = eng::Json::array();
  // The sounds {"", "rain"} go out as [false, "rain"], so each entry keeps its position.
  for (const std::string& v : sc.sounds) sounds.push_back(v.empty() ? eng::Json(false) : eng::Json(v));
  // An empty `until` or `random_sounds` is passed as false, while an empty `after` still goes out
  // as an empty list.
  auto listed = [](const std::vector<std::string>& l) { return l.empty() ? Value(false) : Value(Strings(l)); };
  ld().VidStaticInit(sc.set.Key(), Value(sc.owner.str()), sc.sounds.empty() ? Value(false) : Value(sounds),
                     Value(eng::Json::array({sc.gap_min, sc.gap_max})), Value(Strings(sc.after)), listed(sc.until),
                     listed(sc.random_sounds), sc.root.empty() ? sc.owner.str() : sc.root.str());
}

void Fade(const std::string& obj, double from, double to, double time, std::function<void()> end) {
  if (!eng::Exists(obj)) {
    if (end) After(0, std::move(end));
    return;
  }
  // A switched-off object runs no animation: its fade would never end.
  if (!eng::E().scene().Running(*eng::O(obj).get())) {
    // Jumps straight to the final alpha, so the object ends as it would after a full fade; `end`
    // still waits for a timer and isn't called from inside Fade.
    eng::O(obj).alpha(to);
    if (end) After(0, std::move(end));
    return;
  }
  eng::O(obj).alpha(from).animate(eng::ch::kAlpha, {{0, 0, {from}}, {time, 0, {to}}}, end ? eng::Handler(std::move(end)) : eng::Handler());
}

void LeanIn(const std::string& room, Lean lean, std::function<void()> end) {
  if (!eng::Exists(room)) {
    if (end) After(0, std::move(end));
    return;
  }
  // The moment the return starts: a hold of 1.0 gives 1.4, and the move is over at 1.8.
  const double back = 0.4 + lean.hold;
  eng::Obj o(room);
  // The shift goes with the growth, so that the spot stays where it leans.
  if (lean.dx != 0 || lean.dy != 0)
    o.animate(eng::ch::kPos, {{0, 2, {0, 0}}, {0.4, 0, {lean.dx, lean.dy}}, {back, 0, {lean.dx, lean.dy}}, {back + 0.4, 1, {0, 0}}},
              {}, {.relative = true});
  // `end` hangs on the scale animation because that one runs in every case, while the shift is
  // skipped when dx and dy are both 0. Both finish at the same moment, so `end` doesn't cut the
  // shift short.
  o.animate(eng::ch::kScale, {{0, 2, {1, 1}}, {0.4, 0, {lean.scale, lean.scale}}, {back, 0, {lean.scale, lean.scale}}, {back + 0.4, 1, {1, 1}}},
            end ? eng::Handler(std::move(end)) : eng::Handler());
}

void DefLifecycle(eng::Module& room, Lifecycle ops) {
  std::pair<const char*, std::function<void()>> defs[] = {
      {"Init", std::move(ops.init)},          {"Load", {}},
      {"PreOpen", std::move(ops.pre_open)},   {"Open", std::move(ops.open)},
      {"PreClose", std::move(ops.pre_close)}, {"Close", std::move(ops.close)},
  };
  for (auto& def : defs) {
    // An operation not given holds nothing: no block for an empty callback.
    if (!def.second) {
      room.Def(def.first, [](const eng::Args&) -> eng::Value { return {}; });
      continue;
    }
    // The callback is moved into the room's own definition, since `defs` is gone when this
    // function returns.
    room.Def(def.first, [op = std::move(def.second)](const eng::Args&) -> eng::Value {
      op();
      return {};
    });
  }
}

std::string ShownPlace() {
  Common* c = Common::Get();
  if (!c) return "";
  const std::string zz = c->GetCurrentSubRoom();
  return zz.empty() ? c->GetCurrentRoom() : zz;
}

// With a count of 3 the calls run show(1), show(2), show(3), then `end`. Step 1 is shown even for
// a count of 0. `before` may be empty, but `end` must be set, as it's called unchecked.
std::shared_ptr<void> FlashbackSteps(int count, std::function<void()> end, std::function<void(int)> before) {
  auto show = std::make_shared<std::function<void(int)>>();
  // The function is owned by `show`; capturing `show` itself inside it would make a cycle that is
  // never freed.
  std::weak_ptr<std::function<void(int)>> weak = show;
  *show = [weak, count, end, before](int n) {
    if (before) before(n);
    eng::Call("common_impl", "FlashbackShow", {n, Value([weak, n, count, end] {
                                                 if (n >= count) {
                                                   end();
                                                   return;
                                                 }
                                                 // Once the caller has let go of the answer, the lock
                                                 // fails and no further step is shown.
                                                 if (auto f = weak.lock()) (*f)(n + 1);
                                               })});
  };
  (*show)(1);
  return show;
}

bool Due(const Requirements& when, const Requirements& unless) {
  // A look without conditions is due even when there is no CommonImpl; one with conditions is not,
  // as they can't be checked.
  if (when.events.empty() && unless.events.empty()) return true;
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return false;
  if (!when.events.empty() && !impl->CheckRequirements(when)) return false;
  // With `when` {A} and `unless` {B}, the look is due after A and stops being due once B is done
  // too.
  return unless.events.empty() || !impl->CheckRequirements(unless);
}

void Apply(const Look& look) {
  // Conditions are checked at the moment of applying, not when the look was built, so the same
  // list can give different results as the story advances.
  if (!Due(look.when, look.unless)) return;
  eng::Obj o(look.obj);
  switch (look.kind) {
    case Look::On: o.enable(true); break;
    case Look::Off: o.enable(false); break;
    case Look::Show: o.visible(true); break;
    case Look::Hide: o.visible(false); break;
    case Look::Appear: o.visible(true).active(true); break;
    case Look::Delete:
      // A lasting look is set again by every replay: gone stays gone.
      if (o.exists()) o.del();
      return;
    case Look::Frame: o.set_frame(look.text, int(look.value)); break;
    case Look::Tag: o.tag(look.text); break;
    case Look::Alpha: o.alpha(look.value); break;
    case Look::Z: o.z(look.value); break;
    case Look::Input: o.input(look.value != 0); break;
    case Look::Angle: o.angle(look.value); break;
    case Look::Exit:
      o.enable(true);
      // An exit named "gate" lights "gate_focus".
      LightOn(look.obj + "_focus");
      break;
  }
}

// Looks go on in list order, so of two that set the same property of one object, the later one
// wins.
void Apply(const std::vector<Look>& looks) {
  for (const Look& l : looks) Apply(l);
}

Looks When(const Requirements& when, Looks looks) {
  // Replaces a condition the look already had: a When around another When keeps only the outer
  // one. `unless` is untouched, so When and Unless can be nested to set both.
  for (Look& l : looks) l.when = when;
  return looks;
}

Looks Unless(const Requirements& unless, Looks looks) {
  // Likewise replaces an earlier `unless` and leaves `when` alone.
  for (Look& l : looks) l.unless = unless;
  return looks;
}

// `a` is taken by value, so a named list on the left side stays unchanged and the sum is a new
// list.
Looks operator+(Looks a, const std::vector<Look>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Chosen when the right side is a temporary list: its looks are moved out, so `b` must not be read
// for its contents afterwards.
Looks operator+(Looks a, Looks&& b) {
  a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
  return a;
}

}  // namespace game::kit
