// The saddlebag: two horseshoes open its case, where nine pieces are laid in,
// each only once the pieces it rests on lie in place; the last frees the bridle.
#include <array>
#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/level/level_inv_items.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using kit::Form;
using kit::Step;
using kit::Sfx;

constexpr int kPieces = 9;
constexpr double kTime = 0.5;
constexpr double kRadius = 75;
constexpr const char* kStart = "obj_saddlebag_mmg_parts_start";
constexpr const char* kFinish = "obj_saddlebag_mmg_parts_finish";
constexpr const char* kLights = "obj_saddlebag_mmg_lights";
constexpr const char* kRoot = "obj_saddlebag_logic_case_creator_root";
// Follows the rests below: 3 comes first because it rests on nothing, 6 has 5 beneath it, 7 has 6
// and 9 has 8.
constexpr std::array<int, kPieces> kDebugOrder = {3, 1, 2, 4, 5, 6, 7, 8, 9};

// Per piece, alternatives of pieces that must all lie in place first.
const std::array<std::vector<std::vector<int>>, kPieces> kRests = {{
    {{3}}, {{3}}, {{}}, {{3}}, {{3}}, {{5}, {7}}, {{6}, {9}}, {{3}}, {{8}, {7}},
}};

using Flags = std::array<bool, kPieces>;


// The children of a group, taken in their order as pieces 1 to 9.
std::string Child(const char* group, int n) {
  // A number outside the group gives an empty name. The order of the children is what makes a
  // piece, its image and its light belong together, so the three groups must keep the same order.
  std::vector<eng::Obj> kids = eng::O(group).children();
  return n >= 1 && n <= int(kids.size()) ? kids[n - 1].name() : std::string();
}

// The drop point rises above the finger on phones and tablets.
double TouchOffset() {
  const auto& f = eng::E().platform().facts;
  if (f.name == "android") return 100;
  if (f.name == "ios") return f.tablet ? 50 : 75;
  return 0;
}

bool BothShoes() { return ld().CheckRequirements(Requirements({"use_horseshoe1", "use_horseshoe2"})); }
bool Won() { return kit::Done("win_saddlebag"); }

}  // namespace

// The state is one flag per piece, true when it lies in place; piece n has flag n - 1. The views
// are drawn from these flags by ShowPiece and Lights.
class SaddlebagGame : public MmgGame<Flags> {
 public:
  explicit SaddlebagGame(eng::Module& inv) : MmgGame("saddlebag", "win_saddlebag", "std"), inv_(inv) {}

  // `chooseload` with nothing, "reset" or "skip".
  void Choose(const std::string& what) {
    if (what == "reset") {
      Reset();
    } else if (what == "skip") {
      Skip();
    } else {
      // The handlers are attached once, however often the view is loaded; the drawing below is
      // repeated from the state each time.
      if (!bound_) Bind();
      for (int n = 1; n <= kPieces; ++n) ShowPiece(n);
      Lights();
    }
  }

  // The placement test of piece n: a drop, or forced by the debug step.
  void Place(int n, bool forced) {
    if (n < 1 || n > kPieces || !playable()) return;
    eng::Obj image(Child(kFinish, n));
    eng::Point2 at = eng::Cursor();
    // With an offset of 100, a finger at y 500 is tested as if it were at y 400.
    at.y -= TouchOffset();
    eng::Point2 target = image.world();
    // A drop 45 across and 60 down from the image is exactly 75 away and still counts.
    double dist = std::hypot(at.x - target.x, at.y - target.y);
    // The light itself carries the rule of what may be laid next: Lights gives it alpha 1 where
    // MayPlace agrees. Lights must therefore run after every change of the state, or this test
    // goes by an old answer.
    bool lit = eng::O(Child(kLights, n)).alpha() == 1;
    // The debug step passes both the distance and the light; a refused drop changes no flag and
    // moves nothing here.
    if (forced || (dist <= kRadius && lit)) {
      state[n - 1] = true;
      ShowPiece(n);
      Lights();
      WinCheck(false);
      Sfx("aud_mmg_clk2");
    } else {
      Sfx("reserved/aud_wrong_apply");
    }
  }

  void DebugStep() {
    if (!BothShoes() || Won()) return;
    ++step_;
    if (step_ > kPieces || (eng::Exists("tmr_win_saddlebag_auto") && eng::O("tmr_win_saddlebag_auto").timer_playing()))
      return;
    ld().StartTimer("tmr_win_saddlebag_auto", 0.1, [this] {
      if (step_ >= 1 && step_ <= kPieces) Place(kDebugOrder[step_ - 1], true);
    });
  }

 protected:
  Flags Start() const override { return {}; }
  std::optional<Flags> Read(const eng::Json& j) const override {
    // Nine flags.
    if (!j.is_array() || j.size() != kPieces) return std::nullopt;
    Flags f{};
    for (int i = 0; i < kPieces; ++i) {
      // One unreadable entry rejects the whole record, so a partly read board is never returned.
      const auto placed = Boolean(j[i]);
      if (!placed) return std::nullopt;
      f[i] = *placed;
    }
    return f;
  }
  eng::Json Write(const Flags& f) const override { return eng::Json(f); }
  void OnReset() override {
    // The empty board is saved before the flight, so leaving during it does not bring the old
    // pieces back.
    state = {};
    Save();
    Animate([this] { WinCheck(false); });
  }
  void OnSkip() override {
    state.fill(true);
    Animate([this] { WinCheck(true); });
  }
  // The win goes through the inventory's own event; the follow of the `win_saddlebag` step then
  // calls WinEnded on this game.
  void OnWin() override { eng::Call(inv_.name(), "win_saddlebag"); }

 private:
  void Bind() {
    bound_ = true;
    for (int n = 1; n <= kPieces; ++n) {
      eng::O(Child(kFinish, n)).alpha(0);
      eng::Obj loose(Child(kStart, n));
      // The handlers outlive this loop, so they keep the name and look the object up when they
      // run.
      const std::string name = loose.name();
      loose.on(eng::Ev::DragStart, [name] {
        Sfx("reserved/aud_take_inventory");
        ld().ShCur(CURSOR_NULL);
        eng::O(name).z(10);
      });
      loose.on(eng::Ev::Drop, [this, name, n] {
        ld().ShCur(CURSOR_DEFAULT);
        eng::O(name).z(0);
        Place(n, false);
      });
      loose.on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_GET); });
      loose.on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
  }

  // Of the loose piece and its laid image one is shown at a time, and a hidden loose piece takes
  // no input.
  void ShowPiece(int n) {
    bool in = state[n - 1];
    eng::O(Child(kStart, n)).alpha(in ? 0 : 1).input(!in);
    eng::O(Child(kFinish, n)).alpha(in ? 1 : 0);
  }

  bool MayPlace(int n) const {
    if (state[n - 1]) return false;
    // One complete alternative is enough. Piece 9 may go in once 8 or 7 lies in place; piece 3 has
    // one empty alternative, which holds at once, so it opens the puzzle.
    for (const auto& alt : kRests[n - 1]) {
      bool all = true;
      for (int p : alt) all = all && state[p - 1];
      if (all) return true;
    }
    return false;
  }

  // A given value sets every light alike; Animate passes 0, which also makes any unforced drop
  // fail during the flight.
  void Lights(std::optional<double> clear = {}) {
    for (int n = 1; n <= kPieces; ++n) eng::O(Child(kLights, n)).alpha(clear ? *clear : MayPlace(n) ? 1 : 0);
  }

  void WinCheck(bool skip) {
    bool all = true;
    for (bool f : state) all = all && f;
    if (all || skip)
      Win();
    else
      Save();
  }

  // Reset and Skip: every piece flies along a spiral to where the state puts
  // it, and the objects stand where they stood when it ends.
  void Animate(std::function<void()> then) {
    SharedLock lock = TakeShared();
    Lights(0);
    for (int n = 1; n <= kPieces; ++n) {
      eng::Obj loose(Child(kStart, n)), image(Child(kFinish, n));
      // Both positions are taken before the flight moves anything, since the timer below has to
      // put the objects back there.
      eng::Point2 lp{loose.x(), loose.y()}, ip{image.x(), image.y()};
      // The two groups differ by 512 and 384, so an image at 600, 500 is the point 88, 116 for a
      // loose piece. Skip has set all flags and sends the loose pieces in; Reset has cleared them
      // and sends the images out.
      if (state[n - 1]) {
        loose.animate(eng::ch::kPos, ld().Anim.Spiral(lp, {ip.x - 512, ip.y - 384}, 0.3, kTime, 10));
      } else {
        eng::O(kFinish).z(20);
        image.alpha(1).animate(eng::ch::kPos, ld().Anim.Spiral(ip, {lp.x + 512, lp.y + 384}, 0.3, kTime, 10),
                               [] { eng::O(kFinish).z(5); });
      }
      ld().StartTimer(kTime, [this, n, lp, ip] {
        ShowPiece(n);
        eng::O(Child(kStart, n)).pos(lp.x, lp.y);
        eng::O(Child(kFinish, n)).pos(ip.x, ip.y);
      });
    }
    // The lock is held by this closing timer and released before `then`, which saves or wins.
    ld().StartTimer(kTime, [this, then = std::move(then), lock] {
      lock->Release();
      Lights();
      then();
    });
  }

  eng::Module& inv_;
  bool bound_ = false;
  int step_ = 0;
};

namespace {
// The cast is not checked; it relies on LoadSaddlebag putting a SaddlebagGame into this pointer.
SaddlebagGame* The(std::unique_ptr<MmgCore>& p) { return static_cast<SaddlebagGame*>(p.get()); }

// The saddlebag's puzzle, made by its first load in a level, and shown once
// both shoes are on.
void LoadSaddlebag() {
  MainItems* items = MainItems::Running();
  if (!items) return;
  std::unique_ptr<MmgCore>& saddlebag = items->saddlebag;
  // After the win no puzzle is made, so a later load neither binds the pieces nor shows the game.
  if (!saddlebag && !Won()) {
    saddlebag = std::make_unique<SaddlebagGame>(items->inv);
    The(saddlebag)->Load();
    The(saddlebag)->Choose("");
    eng::Module* debug = eng::E().modules().Put(std::make_unique<eng::Module>("inv_complex_saddlebag"));
    SaddlebagGame* game = The(saddlebag);
    debug->Def("SmartScreenShotStep", [&saddlebag, game](const eng::Args&) -> eng::Value {
      // Once Init has emptied the holder the comparison fails, and the old pointer is not
      // followed.
      if (saddlebag.get() == game) game->DebugStep();
      return {};
    });
  }
  // The puzzle may be made before the shoes are on and is then not shown; the second shoe's follow
  // loads again and gets this far.
  if (saddlebag && BothShoes() && !Won()) cmn().MiniGameShow({"saddlebag"});
}
}  // namespace

void MainItems::Saddlebag() {
  // The plus sign turns the lambda into a plain function pointer, which picks the Install for kept
  // tables. It can capture nothing, so its handlers reach the items through Running.
  Install(+[] {
    using namespace kit;
    const Requirements both = {"use_horseshoe1", "use_horseshoe2"};
    // The look of the opened case, for when both shoes are on; it must match what the opening
    // animation leaves behind.
    auto opened = When(both, {Delete("anm_saddlebag_anm_1"), Delete("anm_saddlebag_anm_2"), Delete("spr_saddlebag_bag"),
                              Frame("anm_saddlebag_anm", "end", 0), Show(kRoot), Input(kRoot, true),
                              Hide("inv_saddlebag_back"), Show("inv_saddlebag_st1"), Hide("inv_saddlebag_st2")});
    std::vector<Step> steps;
    // The two shoes' steps differ only in their number, and each names the other in `when`, so the
    // case opens on whichever comes second.
    for (const std::string n : {"1", "2"}) {
      const std::string other = n == "1" ? "use_horseshoe2" : "use_horseshoe1";
      const std::string anim = "anm_saddlebag_anm_" + n;
      steps.push_back(
          {.event = "use_horseshoe" + n,
           .form = Form::Use,
           .item = "inv_horseshoe" + n,
           .zone = "gfx_saddlebag_horseshoe" + n + "_zone",
           .anim = anim,
           .seq = "use_horseshoe" + n,
           .sound = "aud_use_horseshoe" + n + "_saddlebag",
           .needs = both,
           .looks = Looks{Held(anim, "use_horseshoe" + n)} + opened,
           .opens = {On("gfx_saddlebag_win_saddlebag_zone")},
           .then = {{.obj = "anm_saddlebag_anm",
                     .seq = "use_horseshoe",
                     .sound = "aud_xx_bag",
                     .when = {other},
                     .before =
                         [] {
                           // The shoes and the closed bag go before the opening animation starts,
                           // or they would show along with it.
                           for (const char* o : {"anm_saddlebag_anm_1", "anm_saddlebag_anm_2", "spr_saddlebag_bag"})
                             if (eng::Exists(o)) eng::O(o).del();
                         }}},
           .follow = [] {
             if (BothShoes()) LoadSaddlebag();
           }});
    }
    steps.push_back(
        {.event = "win_saddlebag",
         .form = Form::Win,
         .zone = "gfx_saddlebag_win_saddlebag_zone",
         .sound = kit::kSilent,
         .needs = both,
         .begins = {Input("obj_saddlebag_win_saddlebag_nozoom", false)},
         .looks = {Delete(kRoot), Hide("inv_saddlebag_back"), Hide("inv_saddlebag_st1"), Show("inv_saddlebag_st2")},
         .opens = {On("spr_saddlebag_bridle")},
         .game = "saddlebag",
         .follow = [] {
           MainItems* items = MainItems::Running();
           if (items && items->saddlebag) The(items->saddlebag)->WinEnded();
         }});
    steps.push_back({.event = "get_bridle",
                     .form = Form::Get,
                     .zone = "gfx_saddlebag_bridle",
                     .needs = {"win_saddlebag"},
                     .reward = "inv_bridle",
                     .from = "spr_saddlebag_bridle"});
    return View(std::move(steps), "saddlebag", "", {{"use_horseshoe1", "use_horseshoe2"}});
  });
  Op("saddlebag_preopen", [](const eng::Args&) { LoadSaddlebag(); });
  Op("win_saddlebag_load", [](const eng::Args&) { LoadSaddlebag(); });
  // Once won, the debug key's skip must not run the win again.
  puzzles["inv_complex_saddlebag"] = [this](bool reset) {
    // Until the first load there is no puzzle to act on.
    if (!saddlebag || Won()) return;
    The(saddlebag)->Choose(reset ? "reset" : "skip");
  };
}

}  // namespace game
