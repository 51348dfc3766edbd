/*
 * Runs the globe puzzle's board: which of the six objects are hidden, in the open or placed, how
 * many remain, and the sprites that show it. Build sets the board up once, from the saved record
 * when there is one. A press then starts a drag, and Drop sends the object either to its place
 * through Landed or back through FlyBack. The landing that brings the count to zero starts the
 * win, which OnWin plays and WinEnd records. Animations finish later than the calls that start
 * them, so their handlers test the state again before acting on it.
 */
#include "game/levels/levelext/rm_firstfloorext/globeext.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

constexpr const char* kWin = "win_globeext";
constexpr const char* kCompass = "use_compasext";
constexpr const char* kMiniho = "anm_globeext_anm_miniho";
constexpr const char* kPanel = "spr_globeext_task_panel";
constexpr const char* kCountText = "txt_globeext_task";
constexpr const char* kMiniglobe = "spr_globeext_miniho_miniglobe_tr";
constexpr const char* kFrame = "int_frame_subroom_impl";
// Seconds a rightly dropped object takes to reach its place.
constexpr double kLanding = 0.4;
constexpr double kFlyBackSpeed = 1000;  // px per second
constexpr double kCrossFade = 0.7;      // share of a fly-back before the cross-fade

// Names are put together from key and part: "aaa" and "drag" give spr_globeext_aaa_drag. A new key
// therefore needs level objects named to match.
std::string Spr(const std::string& key, const char* part) { return "spr_globeext_" + key + "_" + part; }
std::string Zone(const std::string& key) { return "obj_globeext_" + key + "_zone"; }

bool Known(const std::string& s) { return s == "hide" || s == "open" || s == "win"; }

// Position of obj in frame's coordinates, or a default point when either object is missing.
eng::Point2 In(const std::string& obj, const std::string& frame) {
  if (!eng::Exists(obj) || !eng::Exists(frame)) return {};
  return eng::O(obj).pos_in(eng::O(frame));
}

}  // namespace

// Refuses the whole record on the first mismatch instead of filling gaps. Count and statuses are
// checked separately and not against each other; Build deals with a board that has nothing left to
// place.
std::optional<GlobeState> ReadGlobe(const eng::Json& j) {
  if (!j.is_object() || !j.contains("count") || !j.contains("status")) return std::nullopt;
  const eng::Json& c = j["count"];
  const eng::Json& st = j["status"];
  const std::optional<int> n = SavedWhole(c, 0, 6);
  // Equal size plus a successful lookup of each key below rules out extra keys as well as missing
  // ones.
  if (!n || !st.is_object() || st.size() != kGlobeKeys.size()) return std::nullopt;
  GlobeState s;
  s.count = *n;
  for (const char* k : kGlobeKeys) {
    auto it = st.find(k);
    if (it == st.end() || !it->is_string() || !Known(it->get<std::string>())) return std::nullopt;
    s.status[k] = it->get<std::string>();
  }
  return s;
}

eng::Json WriteGlobe(const GlobeState& s) {
  eng::Json status = eng::Json::object();
  for (const auto& [k, v] : s.status) status[k] = v;
  return {{"count", s.count}, {"status", status}};
}

GlobeGame::GlobeGame(kit::RoomKit& kit) : MmgGame<GlobeState>("globeext", kWin), kit_(kit) {}

GlobeState GlobeGame::Start() const {
  GlobeState s;
  for (const char* k : kGlobeKeys) s.status[k] = "hide";
  return s;
}

bool GlobeGame::Running() {
  CommonImpl* impl = CommonImpl::Get();
  return impl && ld().CheckRequirements(Requirements{kCompass, kWin}, true) == 1;
}

void GlobeGame::Build() {
  // Once per level load: building is no step of the kit's to claim.
  if (built_) return;
  built_ = true;
  state = Start();
  // Bind comes before Load and ShowAll: it gives each object its hidden look, and ShowAll then
  // changes just those that are open or placed.
  Bind();
  const bool saved = SavedState() != nullptr;
  Load();
  if (!saved) Save();
  // A game left with nothing to place but not won: one object lies in the
  // open again, so its drop wins.
  bool all_won = true;
  // Both signs of an empty board are tested, as a record may hold a count of 0 with objects
  // unplaced, or six placed objects with a count above 0.
  for (const auto& [k, v] : state.status) all_won &= v == "win";
  if ((state.count == 0 || all_won) && !won()) {
    state.count = 1;
    state.status["aaa"] = "open";
  }
  if (eng::Exists(kCountText)) eng::O(kCountText).param(0, std::to_string(state.count));
  ShowAll();
}

void GlobeGame::Bind() {
  // Once per level load: binding is no step of the kit's to claim.
  if (bound_) return;
  bound_ = true;
  for (const char* key : kGlobeKeys) {
    const std::string k = key;
    for (const char* part : {"hide", "open"}) {
      const std::string name = Spr(k, part);
      if (!eng::Exists(name)) continue;
      eng::O(name)
          .on(eng::Ev::Down, [this, k, name] { Press(k, name); })
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_GET); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
    // Starting look for a "hide" status: the hidden sprite takes input, the open one is
    // transparent and deaf, the drag sprite is off.
    kit::Apply({kit::Appear(Spr(k, "hide")), kit::Alpha(Spr(k, "hide"), 1), kit::Input(Spr(k, "hide"), true),
           kit::Appear(Spr(k, "open")), kit::Alpha(Spr(k, "open"), 0), kit::Input(Spr(k, "open"), false),
           kit::Off(Spr(k, "drag")), kit::Alpha(Spr(k, "drag"), 1)});
    if (eng::Exists(Spr(k, "drag"))) eng::O(Spr(k, "drag")).active(true)
        .on(eng::Ev::DragStart, [this, k] { DragStart(k); })
        .on(eng::Ev::Drop, [this, k] { Drop(k); });
  }
}

// Has no branch for "hide", so it relies on Bind having set that look already.
void GlobeGame::ShowAll() {
  for (const auto& [k, v] : state.status) {
    if (v == "open")
      kit::Apply({kit::Off(Spr(k, "hide")), kit::Alpha(Spr(k, "hide"), 0), kit::On(Spr(k, "open")),
                  kit::Alpha(Spr(k, "open"), 1)});
    else if (v == "win")
      kit::Apply({kit::Off(Spr(k, "hide")), kit::Alpha(Spr(k, "hide"), 0), kit::Off(Spr(k, "open")),
                  kit::Alpha(Spr(k, "open"), 0), kit::Appear(Spr(k, "win")), kit::Alpha(Spr(k, "win"), 1),
                  kit::Input(Spr(k, "win"), false)});
  }
}

bool GlobeGame::flying_back(const std::string& key) const {
  if (!is_anim_) return false;
  auto it = is_anim_->find(key);
  return it != is_anim_->end() && it->second;
}

// Swaps the pressed sprite for the drag sprite, so that just one picture of the object is seen. A
// placed object, or a board not playable now, ignores the press.
void GlobeGame::Press(const std::string& key, const std::string& sprite) {
  if (!playable() || state.status[key] == "win" || !eng::Exists(Spr(key, "drag"))) return;
  // The object is taken up where it lies, hidden or in the open.
  eng::Obj drag(Spr(key, "drag"));
  if (eng::Exists(sprite) && drag.parent().exists()) {
    // Measured in the drag sprite's parent, because pos() is set in that frame; otherwise the
    // object would jump when picked up.
    const eng::Point2 at = eng::O(sprite).pos_in(drag.parent());
    drag.pos(at.x, at.y);
  }
  eng::StartDrag(drag);
  if (eng::Exists(sprite)) eng::O(sprite).visible(false).input(false);
}

void GlobeGame::DragStart(const std::string& key) {
  ld().ShCur(CURSOR_NULL);
  kit::Apply({kit::Show(Spr(key, "drag")), kit::Alpha(Spr(key, "drag"), 1)});
  if (eng::Exists(Spr(key, "drag"))) eng::O(Spr(key, "drag")).active(true);
  kit::Sfx("reserved/aud_take_inventory");
}

void GlobeGame::Drop(const std::string& key) {
  ld().ShCur(CURSOR_DEFAULT);
  const std::string drag = Spr(key, "drag"), zone = Zone(key);
  if (!eng::Exists(drag)) return;
  const eng::Point2 c = eng::Cursor();
  // Shifts the cursor into the frame the flights use: a cursor at (612, 484) becomes (100, 100).
  const eng::Point2 from{c.x - 512, c.y - 384};
  // A board that stopped being playable during the drag also counts as a miss, so the object still
  // flies back and is not left hanging at the cursor.
  const bool right = playable() && eng::Exists(zone) && eng::O(zone).input() &&
                     eng::DropTest(eng::O(drag), eng::O(zone), eng::O(zone).parent());
  if (!right) {
    FlyBack(key, from);
    return;
  }
  // The lock is held through the flight. Landed gives it back, or OnWin does when this was the
  // last object.
  LockInput();
  kit::Apply({kit::Off(Spr(key, "open")), kit::Alpha(Spr(key, "open"), 0)});
  // Count and status change at the drop, but the save waits for Landed.
  --state.count;
  kit::Sfx("aud_use_label");
  state.status[key] = "win";
  BeginMove();
  const eng::Point2 to = In(Spr(key, "win"), kMiniho);
  eng::Obj d(drag);
  // A quarter of the drawn height: a sprite 80 high at scale 0.5 starts 10 lower than the drop
  // point.
  const double lift = d.h() * std::abs(d.scale_y()) / 4;
  d.pos(from.x, from.y + lift)
      .animate(eng::ch::kPos, {{0, 0, {from.x, from.y + lift}}, {kLanding, 2, {to.x, to.y}}}, eng::Handler([this, key] {
                 Landed(key);
               }));
}

void GlobeGame::Landed(const std::string& key) {
  kit::Apply({kit::Off(Spr(key, "drag")), kit::Alpha(Spr(key, "drag"), 0), kit::Appear(Spr(key, "win")),
              kit::Alpha(Spr(key, "win"), 1), kit::Input(Spr(key, "win"), false)});
  EndMove();
  // A win already under way (the play bot's) owns the lock and the state.
  if (!playable()) return;
  // The lock is left in place here on purpose of the win: OnWin releases it once its own hold is
  // taken.
  if (state.count <= 0) {
    Win();
    return;
  }
  if (eng::Exists(kCountText)) eng::O(kCountText).param(0, std::to_string(state.count));
  UnlockInput();
  Save();
}

// Takes no lock, so several objects may be in flight together; is_anim_ therefore keeps one flag
// for each key.
void GlobeGame::FlyBack(const std::string& key, eng::Point2 from) {
  kit::Sfx("aud_mmg_wrong");
  if (!is_anim_) is_anim_.emplace();
  (*is_anim_)[key] = true;
  const eng::Point2 to = In(Spr(key, "open"), kMiniho);
  // A distance of 500 px takes 0.5 s, and the cross-fade then starts at 0.35 s. The floor of 0.01
  // keeps the time above zero when the object is dropped right on its open place.
  const double t = std::max(std::hypot(to.x - from.x, to.y - from.y) / kFlyBackSpeed, 0.01);
  eng::Obj d(Spr(key, "drag"));
  eng::Obj open(Spr(key, "open"));
  d.pos(from.x, from.y).alpha(1);
  d.animate(eng::ch::kAlpha, {{0, 0, {1}}, {kCrossFade * t, 0, {1}}, {t, 0, {0}}});
  open.visible(true).active(true).alpha(0);
  open.animate(eng::ch::kAlpha, {{0, 0, {0}}, {kCrossFade * t, 0, {0}}, {t, 0, {1}}});
  // The status turns to "open" before the flight ends, so a save made now already shows the object
  // as found.
  if (state.status[key] != "win") state.status[key] = "open";
  if (playable()) Save();
  // The open sprite gets its input back at the end of the flight, and just if the status is still
  // "open": a win may have placed the object meanwhile.
  d.animate(eng::ch::kPos, {{0, 0, {from.x, from.y}}, {t, 0, {to.x, to.y}}}, eng::Handler([this, key] {
              if (is_anim_) (*is_anim_)[key] = false;
              kit::Apply({kit::Off(Spr(key, "drag")), kit::Alpha(Spr(key, "drag"), 0)});
              if (eng::Exists(Spr(key, "drag"))) eng::O(Spr(key, "drag")).scale(1);
              if (eng::Exists(Spr(key, "open")) && state.status[key] == "open") eng::O(Spr(key, "open")).input(true);
            }));
}

void GlobeGame::PanelShow(std::function<void()> done, double time) {
  if (!eng::Exists(kPanel)) {
    // The callback is still delivered when there is no panel, since a caller may be waiting on it
    // to free the input.
    if (done) kit::Later(std::move(done));
    return;
  }
  eng::Obj p(kPanel);
  if (eng::Exists(kFrame)) p.attach(eng::O(kFrame));
  p.pos(0, -225).visible(true).active(true);
  kit::Fade(kPanel, 0, 1, time, std::move(done));
}

void GlobeGame::PanelHide(std::function<void()> done, double time) {
  if (!eng::Exists(kPanel)) {
    if (done) kit::Later(std::move(done));
    return;
  }
  // Fades from the present alpha, so hiding a panel that is still fading in causes no jump.
  kit::Fade(kPanel, eng::O(kPanel).alpha(), 0, time, [done] {
    if (eng::Exists(kPanel)) eng::O(kPanel).detach();
    if (done) done();
  });
}

void GlobeGame::PreOpen() {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  if (!impl->CheckRequirements(Requirements(kCompass))) {
    kit::SetAlpha("anm_globeext_anm_idle_global", 1);
    return;
  }
  Build();
  if (Running()) PanelShow();
}

void GlobeGame::PreClose() {
  if (Running()) PanelHide();
}

// Puts objects caught in flight into their final look: drag sprite transparent, open sprite
// opaque. The position animation is not stopped here, as its handler clears the flag and restores
// the input.
void GlobeGame::Close() {
  if (!Running()) return;
  if (!is_anim_) {
    is_anim_.emplace();
    return;
  }
  for (const auto& [k, flying] : *is_anim_) {
    if (!flying) continue;
    for (const char* part : {"drag", "open"}) {
      const std::string name = Spr(k, part);
      if (!eng::Exists(name)) continue;
      eng::O(name).stop_animation(eng::ch::kScale);
      eng::O(name).stop_animation(eng::ch::kAlpha);
      eng::O(name).scale(1).alpha(std::string(part) == "open" ? 1 : 0);
    }
  }
}

// The board as it plays, repaired or refused at its build; the record only
// before that.
void GlobeGame::Hint() const {
  // With no readable state each object counts as hidden, so the hint falls on the first key.
  const eng::Json* saved = built_ ? nullptr : SavedState();
  const std::optional<GlobeState> s = built_ ? std::optional<GlobeState>(state) : saved ? ReadGlobe(*saved) : std::nullopt;
  for (const char* k : kGlobeKeys) {
    std::string st = "hide";
    if (s)
      if (auto it = s->status.find(k); it != s->status.end()) st = it->second;
    if (st == "win") continue;
    // Shows the object and then its place. With "aaa" placed and "bbb" open, these are
    // spr_globeext_bbb_open and obj_globeext_bbb_zone.
    ld().HintShowAnm({Spr(k, st == "open" ? "open" : "hide")});
    ld().HintShowAnm({Zone(k)});
    return;
  }
}

void GlobeGame::WinNow() {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl || !impl->CheckRequirements(Requirements(kCompass))) {
    eng::Log("rm_firstfloorext: win_globeext before the compass opened the globe");
    return;
  }
  // The board has to be built first, as the player may not have opened the zoom-in yet.
  Build();
  Win();
}

void GlobeGame::OnWin() {
  // The claim lets the win play once, even if a landing and a direct call both ask for it.
  if (!kit_.Claim(kWin)) return;
  kit::Del("gfx_globeext_win_globeext_zone");
  cmn().CallEventHandler(std::string(kWin) + "_beg");
  // The win takes the input over from the move that won.
  kit_.Hold(kWin);
  UnlockInput();
  // The same second that the small globe takes to rise by 26 and fade out.
  ld().StartTimer(1.0, [this] { WinEnd(); });
  kit::Sfx("aud_opn_plastic2");
  if (eng::Exists(kMiniglobe)) {
    eng::O(kMiniglobe).y(0).alpha(1);
    eng::O(kMiniglobe).animate(eng::ch::kY, {{0, 0, {0}}, {1, 0, {-26}}});
    eng::O(kMiniglobe).animate(eng::ch::kAlpha, {{0, 0, {1}}, {1, 0, {0}}});
  }
  PanelHide();
}

void GlobeGame::WinEnd() {
  kit_.Finish(kWin);
  // All six are written as placed, because WinNow can win with objects still unfound. A count of 6
  // beside six wins is a record ReadGlobe accepts.
  state.count = 6;
  for (const char* k : kGlobeKeys) state.status[k] = "win";
  Save();
  WinEnded();
}

}  // namespace game
