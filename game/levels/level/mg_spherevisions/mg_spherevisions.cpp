/*
 * Lets the player move a sphere inside a disc and, with it, the scattered and squeezed fragments
 * of a picture. The input handlers put the cursor into state.pos through Clamp, Update tweens the
 * fragments to the views that ViewOf computes, and EventEnd tests the point with Solves. A hit
 * runs a chain of callbacks, Solve, Page and Step, which fades in the next vision or calls Win
 * after the third. These steps share state and solving_, which stays set from Solve until the next
 * vision has faded in.
 */
#include "game/levels/level/mg_spherevisions/mg_spherevisions.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/ld_toolkit.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/interface/widget_types.h"

namespace game::spherevisions {

namespace {

// Per vision, per fragment: shift divisor, scale divisor.
const std::array<std::vector<Coef>, kVisions> kCoef = {{
    {{-4, 50},    {1.0, 65},  {0.6, 80},   {0.2, 90},    {3.5, 100},  {0.5, 110}, {2.5, 200},
     {1.5, 30},   {-0.5, 20}, {-1.5, 10},  {0.75, 140},  {1.75, 180}, {2.75, 190}, {-0.75, 30},
     {-1.75, 45}, {3.5, 75},  {-3.5, 95},  {1.0, 105},   {-2.0, 165}, {2.0, 195}},
    {{0.3, 10},   {1.4, 20},  {-0.2, 30},  {14, 40},     {4.5, 50},   {0.9, 60},  {2.5, 70},
     {1.5, 80},   {-0.5, 90}, {-1.5, 100}, {0.75, 110},  {1.75, 120}, {2.75, 130}, {-0.75, 140},
     {-1.75, 150}, {3.5, 160}},
    {{0.1, 20},   {0.9, 70},  {0.2, 100},  {-0.1, 180},  {-0.7, 220}, {0.6, 320}, {1.0, 400},
     {-1.5, 60},  {0.2, 40},  {0.5, 20},   {0.8, 280},   {-2, 360},   {-2.5, 380}, {2, 60},
     {1.5, 90},   {-1.1, 150}, {1.7, 190}, {3, 210}},
}};

// Clamp and IndicatorOf take the angle and the distance of a point from the centre out of its
// AngGip.
const LdMath kMath;

}  // namespace

// Both numbers count from 1 and are not checked here, so callers stay within kVisions and
// kFragments. The rows of kCoef hold 20, 16 and 18 pairs and must keep matching kFragments, or the
// index runs past the end of a row.
const Coef& CoefOf(int vision, int fragment) { return kCoef[size_t(vision - 1)][size_t(fragment - 1)]; }

// Keeps the direction from the centre and cuts the distance to kRadius. The sine is subtracted
// because screen y grows downward. A point 400 to the right of the centre, (853, 342), comes back
// as (741, 342); a point inside the disc or on its rim comes back unchanged.
eng::Point2 Clamp(eng::Point2 p) {
  const auto [a, d] = kMath.AngGip(kCentre.x, kCentre.y, p.x, p.y);
  if (d <= kRadius) return p;
  return {kCentre.x + kRadius * std::cos(a), kCentre.y - kRadius * std::sin(a)};
}

// The offset from rest is the way to the target divided by shift, whose sign picks the direction.
// Fragment 1 of vision 1 (shift -4, scale 50) with the point at the centre: t - c is (-113, -132),
// so it stands 28.25 right of and 33 below its rest, scaled by 1 / 3.26 = 0.31 and 1 / 3.64 =
// 0.27. On the target the offset is 0 and both scales are 1. Shift must not be 0, and scale must
// be positive.
FragmentView ViewOf(int vision, int fragment, eng::Point2 rest, eng::Point2 c) {
  const Coef& k = CoefOf(vision, fragment);
  const eng::Point2 t = kTargets[size_t(vision - 1)];
  return {{rest.x + (t.x - c.x) / k.shift, rest.y + (t.y - c.y) / k.shift},
          1 / (1 + std::abs(c.x - t.x) / k.scale),
          1 / (1 + std::abs(c.y - t.y) / k.scale)};
}

// The frame grows in step with the distance: 0 at the centre, and 240 * 144 / 288 = 120 halfway to
// the rim. The angle is turned back by a quarter turn.
Indicator IndicatorOf(eng::Point2 p) {
  const auto [a, d] = kMath.AngGip(kCentre.x, kCentre.y, p.x, p.y);
  return {a - std::numbers::pi / 2, int(std::floor(kIndicatorFrames * d / kRadius))};
}

// A square with open edges, not a circle: for vision 1 an x of 336 is 4 off and passes, while 335
// is 5 off and fails. The three targets lie within 174 of the centre, well inside the disc, so
// Clamp does not keep the sphere from reaching them.
bool Solves(int vision, eng::Point2 p) {
  const eng::Point2 t = kTargets[size_t(vision - 1)];
  return std::abs(p.x - t.x) < kSolveBox && std::abs(p.y - t.y) < kSolveBox;
}

// A missing key or a wrong type refuses the whole record; no part of it is mended or filled in.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto lvl = j.find("lvl"), st = j.find("state");
  const std::optional<int> l = lvl == j.end() ? std::nullopt : SavedWhole(*lvl, 1, kVisions);
  if (!l || st == j.end() || !st->is_object()) return std::nullopt;
  auto x = st->find("pos_x"), y = st->find("pos_y");
  if (x == st->end() || y == st->end() || !x->is_number() || !y->is_number()) return std::nullopt;
  const eng::Point2 p{x->get<double>(), y->get<double>()};
  // A NaN fails the distance test in Clamp and would come out as NaN again, then spread to the
  // sphere and the fragments.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  // A point off the disc is held to it, as every move would.
  return State{*l, Clamp(p)};
}

// The keys and their nesting must match what Read looks up, or saved games are refused.
eng::Json Write(const State& s) { return {{"lvl", s.lvl}, {"state", {{"pos_x", s.pos.x}, {"pos_y", s.pos.y}}}}; }

namespace {

constexpr double kUpdateTime = 0.25;
constexpr const char* kSphere = "spr_spherevisions_sphere";
constexpr const char* kDrag = "obj_spherevisions_drag";
constexpr const char* kIndicatorObj = "anm_spherevisions_sphere";
constexpr const char* kIndicatorSeq = "sphere";
constexpr const char* kSphereFx = "fx_spherevisions_sphere_fx";
constexpr const char* kRoots = "obj_spherevisions_root";
constexpr const char* kLighting = "spr_spherevisions_spher_lighting";
constexpr const char* kTrSphere = "spr_spherevisions_tr_spher";
constexpr const char* kWidgets = "DialogStoryMG";

std::string N(int i) { return std::to_string(i); }
std::string Root(int i) { return std::string(kRoots) + "_" + N(i); }
std::string Picture(int i) { return "spr_spherevisions_part" + N(i); }
std::string Fragment(int i, int j) { return Picture(i) + "_" + N(j); }
std::string Mark(int i) { return "spr_spherevisions_state_" + N(i); }
std::string Emitter(int i) { return "fx_spherevisions_lighting_fx_" + N(i); }
std::string Piece(int i) { return "spr_spherevisions_" + N(i); }

// When the object is missing, `end` still runs. The chains in Solve, Step and WinAnimation
// continue through this callback, so dropping it would leave the game stuck with its input locked.
void Light(const std::string& obj, bool on, std::function<void()> end = {}) {
  if (!eng::Exists(obj)) {
    eng::Log("mg_spherevisions: no object " + obj);
    if (end) end();
    return;
  }
  ld().Anim.Light(obj, on, {}, {}, std::move(end));
}

void Show(const std::string& obj, bool on) {
  if (eng::Exists(obj)) eng::O(obj).visible(on).input(on).active(on);
}

// With a collector named, the step is also passed to kit::Collected; the empty default leaves it a
// plain pick-up.
kit::Step Pickup(const std::string& item, const std::string& reward, const std::string& collector = "") {
  kit::Step s = kit::PickUp("get_" + item, reward, "spherevisions",
                            {.looks = {kit::Delete("spr_spherevisions_" + item + "_sh_x2")}});
  if (!collector.empty()) kit::Collected(s, collector);
  return s;
}

MgRow Row() {
  MgRow r;
  r.name = "spherevisions";
  r.parent = "rm_tower";
  r.ambience = "aud_magic_env";
  r.followups = kit::Moved({Pickup("mosaicpart2", "inv_mosaicpart", "ProcessGetMosaicpartAll"),
                            Pickup("treasuremap", "inv_treasuremap")});
  return r;
}

class MgSpherevisions : public MgFrame, public MmgGame<State> {
 public:
  MgSpherevisions() : MgFrame(Row(), *this), MmgGame<State>("mg_spherevisions", "win_spherevisions") {
    // Both act only with a vision in play and the input free.
    Def("Reset", [this](const eng::Args&) -> eng::Value {
      if (Free()) MmgCore::Reset();
      return {};
    });
    Def("Skip", [this](const eng::Args&) -> eng::Value {
      if (Free()) MmgCore::Skip();
      return {};
    });
  }

 protected:
  State Start() const override { return {}; }
  std::optional<State> Read(const eng::Json& j) const override { return spherevisions::Read(j); }
  eng::Json Write(const State& s) const override { return spherevisions::Write(s); }

  // The base load comes first because RestoreAll draws from the state. Rest positions are read
  // next, while the fragments still stand where the scene put them: RestoreAll moves them, and a
  // later read would take a shifted place for the rest.
  void Load() override {
    MmgGame<State>::Load();
    for (int i = 1; i <= kVisions; ++i)
      for (int j = 1; j <= kFragments[size_t(i - 1)]; ++j) {
        const std::string f = Fragment(i, j);
        // For a missing fragment the centre just fills the slot; Update and ViewNow skip it.
        rest_[size_t(i - 1)][size_t(j - 1)] = eng::Exists(f) ? eng::Point2{eng::O(f).x(), eng::O(f).y()} : kCentre;
      }
    Bind();
    // The pieces stay transparent until WinAnimation lights them.
    for (int p = 1; p <= kPieces; ++p)
      if (eng::Exists(Piece(p))) eng::O(Piece(p)).alpha(0);
    RestoreAll();
  }

  // Turns back on what Shown turned off; the flag belongs to the platform, so it would otherwise
  // outlast this screen.
  void PreCloseDeparture() override { eng::E().platform().touch_drag = true; }
  void Shown() override { eng::E().platform().touch_drag = false; }

  void WonLook() override {
    for (const char* o : {kRoots, kDrag, kSphere}) Show(o, false);
    if (eng::Exists(kSphereFx)) eng::O(kSphereFx).del();
  }
  // These two sprites are the ones the follow-up pick-ups in Row refer to.
  void WonLogic() override {
    Show("spr_spherevisions_mosaicpart2", true);
    Show("spr_spherevisions_treasuremap", true);
  }

  // Shakes the current vision and leaves lvl as it is: the sphere and the fragments go to a random
  // point up to 50 from the centre on each axis, then back. state.pos is the centre throughout,
  // which is no target, so EventEnd saves and unlocks the input.
  void OnReset() override {
    LockInput();
    SoundSfx("aud_mmg_clk12");
    state.pos = kCentre;
    const eng::Point2 away{kCentre.x - 50 + 100 * eng::RandUniform(0, 1), kCentre.y - 50 + 100 * eng::RandUniform(0, 1)};
    Update(
        [this] {
          SoundSfx("aud_mmg_clk13");
          Update([this] { EventEnd(); }, kCentre, true);
        },
        away, true);
  }

  // Solves the current vision and, as skip_ stays set, Step then solves the following ones in
  // turn, with each page still shown. Clearing pages_ready_ makes the first of these pages set up
  // the flashback anew.
  void OnSkip() override {
    pages_ready_ = false;
    skip_ = true;
    Solve();
  }

  void OnWin() override { WinStep(); }

  void WinHide() override { kit::WinButtons("spherevisions", true); }

  // Runs as a chain: lighting on, a pause of 0.5 s, pieces on, sphere and lighting off, pieces
  // dropped, then `end`. The list and `end` are captured by value because the callbacks run after
  // this method has returned.
  void WinAnimation(std::function<void()> end) override {
    if (eng::Exists(kSphereFx)) eng::O(kSphereFx).fx_stop();
    std::vector<std::string> pieces;
    for (int p = 1; p <= kPieces; ++p) pieces.push_back(Piece(p));
    Light(kLighting, true, [pieces, end] {
      ld().StartTimer(0.5, [pieces, end] {
        ld().Anim.ObjsLight(pieces, true, [pieces, end] {
          Light(kTrSphere, false);
          Light(kLighting, false, [pieces, end] {
            DropParams fall;
            ld().Anim.ObjsDrop(pieces, end, 0.1, fall);
          });
        });
      });
    });
  }

 private:
  // A missing CommonImpl counts as not locked. lvl is 4 after the last vision, which also rules
  // out a reset or a skip.
  bool Free() const {
    const CommonImpl* impl = CommonImpl::Get();
    return !solving_ && state.lvl <= kVisions && !(impl && impl->LockStateNow());
  }

  void Bind() {
    if (eng::Exists(kSphere))
      eng::O(kSphere)
          .on(eng::Ev::Down, [this] { Press(); })
          .on(eng::Ev::Enter, [this] { Hover(true); })
          .on(eng::Ev::Leave, [this] { Hover(false); });
    if (eng::Exists(kDrag))
      eng::O(kDrag)
          .on(eng::Ev::DragStart, [] {})
          .on(eng::Ev::DragMove, [this] { DragMove(); })
          .on(eng::Ev::Drop, [this] { Drop(); });
  }

  // The hover glow: the sphere's own light or focus; never the sphere itself.
  static std::string Glow() {
    // The first name that exists wins, so a light is preferred to a focus; an empty result tells
    // Hover there is nothing to light.
    for (const char* suffix : {"_light", "_focus"})
      if (eng::Exists(std::string(kSphere) + suffix)) return std::string(kSphere) + suffix;
    return "";
  }

  void Hover(bool enter) {
    ld().ShCur(enter ? CURSOR_HAND : CURSOR_DEFAULT);
    const std::string glow = Glow();
    if (!glow.empty()) Light(glow, enter);
  }

  void Press() {
    if (!playable() || solving_) return;
    if (!eng::Exists(kDrag)) return;
    SoundSfx("aud_mmg_clk12");
    // The press starts the handle's drag: its moves and its drop follow.
    eng::StartDrag(eng::O(kDrag));
  }

  // The fragments follow the raw cursor, while the sphere, the indicator and the stored point use
  // the clamped one. With the cursor at (853, 342) the sphere stops at (741, 342), but the
  // fragments are computed for x = 853.
  void DragMove() {
    if (!playable() || solving_) return;
    const eng::Point2 cursor = eng::Cursor();
    state.pos = Clamp(cursor);
    Update({}, cursor, false);
  }

  // The input stays locked while the fragments settle; EventEnd either unlocks it or passes the
  // lock on to Solve.
  void Drop() {
    if (!playable() || solving_) return;
    LockInput();
    SoundSfx("aud_mmg_clk13");
    const eng::Point2 cursor = eng::Cursor();
    state.pos = Clamp(cursor);
    Update([this] { EventEnd(); }, cursor, false);
  }

  // A player action's end: the vision solved, else saved and free.
  void EventEnd() {
    if (Solves(state.lvl, state.pos)) {
      Solve();
      return;
    }
    // Reached after a drop, a reset and the fade-in of a new vision, so this is also where a new
    // lvl gets saved.
    Save();
    UnlockInput();
  }

  // Every fragment of the vision to its view of `point` over 0.25 s; `end`
  // runs once, after the last fragment's scale. With `fly` the sphere flies
  // to the point, else it stands at the model point at once.
  void Update(std::function<void()> end, eng::Point2 point, bool fly, int vision = 0) {
    // 0 stands for the vision in play, since real numbers start at 1.
    if (vision == 0) vision = state.lvl;
    // The present fragments are counted before a tween starts, because model_callback is given the
    // number of calls to wait for. With one of 20 missing it must be 19, or `end` would wait for a
    // call that does not come.
    std::vector<int> present;
    for (int j = 1; j <= kFragments[size_t(vision - 1)]; ++j) {
      if (eng::Exists(Fragment(vision, j)))
        present.push_back(j);
      else
        eng::Log("mg_spherevisions: no fragment " + Fragment(vision, j));
    }
    // The flight goes to `point`, while PlaceSphere and SetIndicator use state.pos, so callers set
    // state.pos first. OnReset relies on the difference to send the sphere away from a centred
    // state.
    if (fly && eng::Exists(kSphere)) {
      FlyParams f;
      f.pos_x = point.x;
      f.pos_y = point.y;
      f.t = kUpdateTime;
      ld().Anim.Fly(kSphere, f);
    } else {
      PlaceSphere();
    }
    SetIndicator();
    const int count = int(present.size());
    if (count == 0) {
      // With no fragment there is no tween to report back, so `end` has to run here.
      if (end) end();
      return;
    }
    for (int j : present) {
      const std::string f = Fragment(vision, j);
      const FragmentView v = ViewOf(vision, j, rest_[size_t(vision - 1)][size_t(j - 1)], point);
      FlyParams fp;
      fp.pos_x = v.pos.x;
      fp.pos_y = v.pos.y;
      fp.t = kUpdateTime;
      ld().Anim.Fly(f, fp);
      // `end` hangs on the scaling alone; the flight lasts just as long and reports nothing, which
      // keeps it at one call per fragment.
      ld().Anim.ScaleXY(f, v.scale_x, v.scale_y,
                        [this, count, end] { model_callback("view_states", count, end); }, kUpdateTime);
    }
  }

  void PlaceSphere() {
    if (eng::Exists(kSphere)) eng::O(kSphere).pos(state.pos.x, state.pos.y);
  }

  void SetIndicator() {
    if (!eng::Exists(kIndicatorObj)) return;
    const Indicator in = IndicatorOf(state.pos);
    eng::O(kIndicatorObj).angle(in.angle);
    eng::O(kIndicatorObj).set_frame(kIndicatorSeq, in.frame);
  }

  // The look of the model point at once.
  void ViewNow() {
    PlaceSphere();
    SetIndicator();
    const int i = state.lvl;
    // After the last vision lvl is 4, which has no fragments and no target.
    if (i < 1 || i > kVisions) return;
    for (int j = 1; j <= kFragments[size_t(i - 1)]; ++j) {
      const std::string f = Fragment(i, j);
      if (!eng::Exists(f)) continue;
      const FragmentView v = ViewOf(i, j, rest_[size_t(i - 1)][size_t(j - 1)], state.pos);
      eng::O(f).pos(v.pos.x, v.pos.y).scale(v.scale_x, v.scale_y);
    }
  }

  void RestoreAll() {
    const bool won = MmgCore::won();
    for (int i = 1; i <= kVisions; ++i) {
      if (eng::Exists(Root(i))) {
        // Just the root of the current vision hangs in the scene; the others are detached, so this
        // must run again when lvl changes.
        if (i == state.lvl && eng::Exists(kRoots))
          eng::O(Root(i)).attach(eng::O(kRoots));
        else
          eng::O(Root(i)).detach();
      }
      // The marks show solved visions and the emitters lag one behind: at lvl 3, marks 1 and 2 are
      // on but only emitter 1 runs. A won game turns on the full set.
      if (eng::Exists(Mark(i))) eng::O(Mark(i)).alpha(state.lvl > i || won ? 1 : 0);
      if (eng::Exists(Emitter(i))) eng::O(Emitter(i)).active(state.lvl > i + 1 || won);
    }
    ViewNow();
  }

  // The current vision comes together and tells its page.
  void Solve() {
    const int l = state.lvl;
    if (l < 1 || l > kVisions) return;
    solving_ = true;
    LockInput();
    SoundSfx("aud_mmg_picture1");
    Light(kSphere, false);
    state.pos = kTargets[size_t(l - 1)];
    Update(
        [this, l] {
          Light(Picture(l), true, [this, l] {
            for (int j = 1; j <= kFragments[size_t(l - 1)]; ++j)
              if (eng::Exists(Fragment(l, j))) Light(Fragment(l, j), false);
            Page(l);
          });
        },
        state.pos, false);
  }

  void Page(int l) {
    // In normal play the flashback is set up before each page, in a skip just before the first.
    if (!skip_ || !pages_ready_) {
      ld().FlashbackInit(
                  {"", eng::Value([this] { Step(); }), false, "str_spherevisions_",
                   "vid_spherevisions_vid_magicball_rupert_", 0, "aud_magicball_rupert_", eng::Value()});
      pages_ready_ = true;
    }
    ld().SetWidgetsVisible(kWidgets, false);
    PageInput(true);
    // Must be cleared before the page is shown, or Step would ignore its controls.
    stepped_ = false;
    ld().FlashbackShow({l, eng::Value([this] { Step(); })});
    // Solve locked the input; the page needs it back for its controls, while solving_ still holds
    // off the sphere.
    ld().StartTimer(0.3, [this] { UnlockInput(); });
  }

  // The page's continue or skip control: the next vision, or the win.
  void Step() {
    // Step is handed to both FlashbackInit and FlashbackShow, so it may be called twice for one
    // page; the second call must not advance lvl again.
    if (stepped_) return;
    stepped_ = true;
    const int l = state.lvl;
    LockInput();
    ld().FlashbackHide();
    PageInput(false);
    // During a skip the widgets stay hidden between pages and come back after the last one.
    if (!skip_ || l == kVisions) ld().SetWidgetsVisible(kWidgets, true);
    SoundSfx(l >= kVisions ? "aud_mmg_picture3" : "aud_mmg_picture2");
    Light(Root(l), false, [this, l] {
      Light(Mark(l), true);
      // One behind the mark, as in RestoreAll. For vision 1 the number is 0, which is why the
      // object is tested first.
      if (eng::Exists(Emitter(l - 1))) eng::O(Emitter(l - 1)).active(true);
      state.lvl = l + 1;
      if (l == kVisions) {
        Win();
        return;
      }
      intf().WidgetSetInput({InterfaceWidget_Inventory, false});
      // lvl and pos must both be set before RestoreAll, which attaches the new root and draws its
      // fragments for this point.
      state.pos = kCentre;
      RestoreAll();
      Light(kSphere, true);
      // RestoreAll has just attached this root, so it is made transparent first to fade in from
      // nothing.
      if (eng::Exists(Root(l + 1))) eng::O(Root(l + 1)).alpha(0);
      Light(Root(l + 1), true, [this] {
        // Cleared before the branch: in normal play the sphere may be dragged again, while in a
        // skip Solve sets it anew.
        solving_ = false;
        if (skip_) {
          Solve();
        } else {
          EventEnd();
        }
      });
    });
  }

  // 20 is the largest count in kFragments; a vision with more fragments needs a wider row.
  std::array<std::array<eng::Point2, 20>, kVisions> rest_{};
  // Once set it is not cleared again, so a skip runs through to the win.
  bool skip_ = false;
  bool pages_ready_ = false;
  bool solving_ = false;
  bool stepped_ = false;
};

}  // namespace

}  // namespace game::spherevisions

namespace game {
std::unique_ptr<eng::Module> MakeMgSpherevisions() { return std::make_unique<spherevisions::MgSpherevisions>(); }
}  // namespace game
