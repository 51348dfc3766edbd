// Pick-up effects of finds, the sparkle over a found piece, and the zoom of
// small games that lie inside a zoom-in.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/services_common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/names.h"

namespace game {

namespace {

constexpr const char* kTop = "int_top";
constexpr const char* kHideSound = "reserved/aud_hide";
constexpr double kZoomTime = 0.5;
constexpr const char* kZoomLock = "mmgzoom";

// One sound per frame per kind: a zero-length timer stands guard.
void GuardedHideSound(CommonImpl& impl, const char* guard) {
  if (eng::Exists(guard)) return;
  svc::Sfx(kHideSound);
  impl.StartTimer(guard, 0, {}, false);
}

// A particle system that replaces the one of the same name; its removal
// timer leaves a newer system of that name alone.
eng::Obj NewParticles(const std::string& name, const eng::Obj& parent) {
  if (eng::Exists(name)) eng::O(name).del();
  return eng::Create(eng::Kind::Particles, name, parent);
}

// Remembers the serial instead of the pointer, which could dangle by the time the timer fires. A
// system that has been replaced under the same name has another serial and is kept.
void DeleteLater(CommonImpl& impl, const std::string& name, double time) {
  eng::Object* made = eng::O(name).get();
  if (!made) return;
  const uint64_t serial = made->serial;
  impl.StartTimer("", time, [name, serial] {
    eng::Object* o = eng::O(name).get();
    if (o && o->serial == serial) eng::O(name).del();
  }, false);
}

struct ZoomNames {
  std::string overlay, zone, room;
};

// For a record with zz "zz_attic" and prg "win_lock", the middle is "attic_win_lock", giving
// "obj_attic_win_lock_zoom" and "gfx_attic_win_lock_zone". Without a record, or with a place that
// is no zoom-in, there are no names and the callers give up.
std::optional<ZoomNames> NamesOf(const CommonImpl& impl, const std::string& prg) {
  const HintRecord* rec = impl.Hint(prg);
  if (!rec || !StartsWith(rec->zz, "zz_")) {
    eng::Log("mmgZoom: no zoom-in record for " + prg);
    return {};
  }
  const std::string middle = rec->zz.substr(3) + "_" + prg;
  return ZoomNames{"obj_" + middle + "_zoom", "gfx_" + middle + "_zone", rec->room};
}

// Lets the room react to a stage of the zoom, for example through "win_lock_preopen". The "pre"
// stages are called as the fade starts, "open" and "close" when it ends.
void OwnerHook(const ZoomNames& n, const std::string& prg, const char* moment) {
  if (!n.room.empty()) eng::CallIf(n.room, prg + "_" + moment);
}

std::string GameOf(const std::string& prg) { return StartsWith(prg, "win_") ? prg.substr(4) : prg; }

}  // namespace

// Moves a visible, active find to the top layer, plays particles masked by it and fades it out.
// Hidden or inactive objects are left alone, which also stops a repeat on one that has already
// been put away.
void CommonImpl::FxAnmObj(const std::string& name, bool with_no_delete, const eng::KeyList& anim_table) {
  eng::Obj obj(name);
  if (!obj.exists() || !obj.visible() || !obj.active()) return;
  if (!eng::Exists(kTop)) {
    eng::Log("FxAnmObj: no " + std::string(kTop));
    return;
  }
  eng::Obj top(kTop);
  obj.z(1).input(false);
  // The position must be worked out in the top layer's terms before the attach below; afterwards
  // the old parent is gone and the object could not be put back on the same spot.
  const eng::Point2 at = obj.pos_in(top);
  const double off_x = obj.off_x(), off_y = obj.off_y();
  GuardedHideSound(*this, "tmr_common_impl_fx_anm_obj");
  obj.attach(top);
  obj.pos(at.x, at.y).input(false);

  const std::string fx = "fx_item_name_collect_" + name;
  eng::Obj ps = NewParticles(fx, top);
  ps.res("assets/interface/resources/effects_ho").pos(off_x, off_y).active(true).visible(true).input(false).z(10);
  ps.blend(2).z(50);
  // Has to follow the creation, since it notes the serial of the system that bears the name now.
  DeleteLater(*this, fx, 5);
  ps.fx_mask(name);
  ps.fx_start();

  // Without keys from the caller, the object holds full alpha up to the 0.3 key and reaches 0 at
  // the 0.6 key.
  eng::KeyList keys = anim_table.empty() ? eng::KeyList{{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}} : anim_table;
  obj.animate(eng::ch::kAlpha, keys, [name, with_no_delete] {
    // The find is not deleted, only hidden and switched off; with_no_delete skips even that.
    if (!with_no_delete && eng::Exists(name)) eng::O(name).input(false).visible(false).active(false);
  });
}

// Plays particles over the object without moving or hiding it. The system's name is returned only
// with dont_clear_particle, when its removal is left to the caller; otherwise the result is "".
std::string CommonImpl::FxBlickAnmObj(const std::string& name, bool with_sound, const std::string& resource,
                                      bool dont_clear_particle) {
  eng::Obj obj(name);
  if (!obj.exists()) return "";
  if (with_sound) GuardedHideSound(*this, "tmr_common_impl_fxblick_anm_obj");
  const std::string fx = "fx_item_name_collectblick_" + name;
  eng::Obj ps = NewParticles(fx, obj.parent());
  ps.res(resource.empty() ? "assets/interface/resources/effects_ho_fly" : resource)
      .pos(obj.off_x(), obj.off_y())
      .active(true)
      .visible(true)
      .input(false)
      .z(obj.z() + 1)
      .blend(2);
  const std::string timer = "tmr_item_name_collectblick_" + name;
  // A timer from an earlier call carries the same name and would remove the new system too early.
  // It goes even when no new timer follows, so a system that is to stay is not cut off.
  if (eng::Exists(timer)) eng::O(timer).del();
  if (!dont_clear_particle)
    StartTimer(timer, 5, [fx] {
      if (eng::Exists(fx)) eng::O(fx).del();
    }, false);
  ps.fx_mask(name);
  ps.fx_start();
  return dont_clear_particle ? fx : "";
}

void CommonImpl::mmgZoomInit(const std::string& prg, const std::string& sfx_zoom_in, const std::string& sfx_zoom_out,
                             const std::string& prg_off_init) {
  // When CheckRequirements answers true, nothing is wired up. prg_off_init replaces prg in this
  // test only; the names still come from prg.
  if (CheckRequirements(Requirements(prg_off_init.empty() ? prg : prg_off_init))) return;
  auto names = NamesOf(*this, prg);
  if (!names) return;
  if (!eng::Exists(names->overlay) || !eng::Exists(names->zone)) {
    eng::Log("mmgZoomInit: no object " + (eng::Exists(names->zone) ? names->overlay : names->zone));
    return;
  }
  // This entry also marks the zoom as set up: mmgZoomShow ignores a prg that is not in the map.
  // Empty sound names are allowed and play nothing.
  mmgZoomInitSfx[prg] = {sfx_zoom_in, sfx_zoom_out};
  eng::Obj overlay(names->overlay);
  overlay.on(eng::Ev::Enter, [this] { ShCur(CURSOR_DOWN); });
  overlay.on(eng::Ev::Leave, [this] { ShCur(CURSOR_DEFAULT); });
  overlay.on(eng::Ev::Down, [this, prg] { mmgZoomShow(prg); });
  // The overlay starts closed. Its input flag is the zoom's state, which mmgZoomShow and
  // mmgZoomReset read to tell open from closed.
  overlay.rect(-1024, -1024, 2048, 2048).input(false).visible(false).alpha(0);
  ZRMeventAdd("CloseAfter", Hint(prg)->zz, [this, prg] { mmgZoomReset(prg); });
  eng::Obj zone(names->zone);
  zone.on(eng::Ev::Enter, [this] { ShCur(CURSOR_LOUPE); });
  zone.on(eng::Ev::Leave, [this] { ShCur(CURSOR_DEFAULT); });
  zone.on(eng::Ev::Down, [this, prg] { mmgZoomShow(prg); });
}

// A toggle, called by a click on the zone to open and by a click on the open overlay to close. The
// state flips at once while the fade runs on; the lock holds until the end handler frees it.
void CommonImpl::mmgZoomShow(const std::string& prg) {
  auto sfx = mmgZoomInitSfx.find(prg);
  if (sfx == mmgZoomInitSfx.end()) return;
  auto names = NamesOf(*this, prg);
  // The owner's win removes the zone before it closes the zoom.
  if (!names || !eng::Exists(names->overlay)) return;
  const ZoomNames n = *names;
  LockCustom(kZoomLock, 1);
  eng::Obj overlay(n.overlay), zone(n.zone);
  const bool done = IsEventDone(prg).value_or(false);
  if (!overlay.input()) {
    // The fade starts from the present alpha, so turning round partway makes no jump, though it
    // takes the full 0.5 either way.
    overlay.animate(eng::ch::kAlpha, {{0, 0, {overlay.alpha()}}, {kZoomTime, 0, {1}}}, [this, n, prg] {
      OwnerHook(n, prg, "open");
      LockCustom(kZoomLock, 0);
      // The overlay may have been removed during the fade, so it is looked up again by name.
      if (eng::Exists(n.overlay)) eng::O(n.overlay).baked(false);
    });
    overlay.input(true).visible(true).baked(true);
    if (zone.exists()) zone.input(false);
    UseItemLock = true;
    if (!sfx->second.in.empty()) svc::Sfx(sfx->second.in);
    // A game that is already done is only shown, not started. "win_lock" is passed on as "lock".
    if (!done) eng::Call("common_impl", "MiniGameShow", {GameOf(prg)});
    OwnerHook(n, prg, "preopen");
  } else {
    overlay.animate(eng::ch::kAlpha, {{0, 0, {overlay.alpha()}}, {kZoomTime, 0, {0}}}, [this, n, prg] {
      OwnerHook(n, prg, "close");
      LockCustom(kZoomLock, 0);
      // It is hidden only now; doing so with the input flag would cut the fade-out from view.
      if (eng::Exists(n.overlay)) eng::O(n.overlay).visible(false).baked(false);
    });
    overlay.input(false).baked(true);
    if (zone.exists()) zone.input(true);
    UseItemLock = false;
    if (!sfx->second.out.empty()) svc::Sfx(sfx->second.out);
    if (!done) eng::Call("common_impl", "MiniGameHide", {GameOf(prg)});
    OwnerHook(n, prg, "preclose");
  }
}

// Closes an open zoom at once when its zoom-in closes, without sounds, room hooks or MiniGameHide.
// A closed one returns early, so UseItemLock is not touched needlessly.
void CommonImpl::mmgZoomReset(const std::string& prg) {
  auto names = NamesOf(*this, prg);
  if (!names || !eng::Exists(names->overlay)) return;
  eng::Obj overlay(names->overlay);
  if (!overlay.input()) return;
  // A fade cut short never reaches its end, which would free the clicks.
  overlay.stop_animation(eng::ch::kAlpha);
  LockCustom(kZoomLock, 0);
  overlay.alpha(0).input(false).baked(false);
  if (eng::Exists(names->zone)) eng::O(names->zone).input(true);
  UseItemLock = false;
}

void CommonImpl::DefineFxOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("FxAnmObj", [this](const Args& a) -> Value {
    eng::KeyList keys;
    const eng::Json& t = Arg(a, 2).json();
    if (t.is_array())
      for (const eng::Json& k : t)
        if (k.is_array() && k.size() == 3 && k[0].is_number() && k[1].is_number() && k[2].is_number())
          keys.push_back({k[0].get<double>(), k[1].get<int>(), {k[2].get<double>()}});
    FxAnmObj(Arg(a, 0).str(), Arg(a, 1).truthy(), keys);
    return {};
  });
  Def("FxBlickAnmObj", [this](const Args& a) -> Value {
    std::string fx = FxBlickAnmObj(Arg(a, 0).str(), Arg(a, 1).truthy(), Arg(a, 2).str(), Arg(a, 3).truthy());
    // Scripts get nil instead of an empty name.
    return fx.empty() ? Value() : Value(fx);
  });
  Def("mmgZoomInit", [this](const Args& a) -> Value {
    mmgZoomInit(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).str(), Arg(a, 3).str());
    return {};
  });
  Def("mmgZoomMenter", [this](const Args&) -> Value { return ShCur(CURSOR_DOWN), Value(); });
  Def("mmgZoomMleave", [this](const Args&) -> Value { return ShCur(CURSOR_DEFAULT), Value(); });
  Def("mmgZoomMdown", [this](const Args& a) -> Value { return mmgZoomShow(Arg(a, 0).str()), Value(); });
  Def("mmgZoomShow", [this](const Args& a) -> Value { return mmgZoomShow(Arg(a, 0).str()), Value(); });
  Def("mmgZoomReset", [this](const Args& a) -> Value { return mmgZoomReset(Arg(a, 0).str()), Value(); });
}

}  // namespace game
