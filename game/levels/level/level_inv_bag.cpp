// The bag: the crown starts a rotation puzzle of seven cells, each holding a
// first and a second piece; an arrow picks the two active cells, whose pieces
// swap layer by layer. Solved, the bag opens on a spoke, a rune and a rose.
#include <array>
#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/level/level_inv_items.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using kit::Form;
using kit::Step;
using kit::Sfx;

// The arrow's resting angle is its state times this step: state 6 stands at about 5.39 rad, and
// state 7 at a full turn, which looks the same as 0.
constexpr double kArrowStep = 0.8975978857142857;  // a seventh of a turn
constexpr int kCells = 7;
constexpr const char* kRoot = "obj_bag_win_bag_root";
constexpr const char* kArrow = "spr_bag_arrow";
// Home turns run at 3 pi rad/s.
constexpr double kTurnSpeed = 3 * std::numbers::pi;

struct Pos {
  double x, y;
};
// Per cell: where its first piece and its second piece stand.
constexpr std::array<std::array<Pos, 2>, kCells> kPlaces = {{
    {{{-29, -235}, {38, -235}}},
    {{{-120, -181}, {-52, -181}}},
    {{{-151, -86}, {-83, -86}}},
    {{{-97, 1}, {-30, 1}}},
    {{{35, -8}, {103, -8}}},
    {{{95, -85}, {163, -85}}},
    {{{62, -181}, {129, -181}}},
}};

// Cells count from 1 in the rules and from 0 in the arrays. Each layer holds every number from 1
// to 7 once, and a swap stays inside its layer, so that remains true. The arrow is 0 in the start
// and solved layouts and 1 to 7 after a click.
struct BagState {
  std::array<std::array<int, 2>, kCells> cells{};  // piece numbers by cell and layer
  int arrow = 0;
};

BagState StartLayout() {
  // Cell 1 starts with piece 4 in the first layer and piece 5 in the second, drawn by spr_bag_4
  // and spr_bag_5_1. A number repeated within a layer would ask one sprite to stand in two cells.
  return {{{{4, 5}, {6, 7}, {7, 1}, {3, 6}, {5, 3}, {1, 2}, {2, 4}}}, 0};
}

BagState Solved() {
  BagState s;
  for (int c = 0; c < kCells; ++c) s.cells[c] = {c + 1, c + 1};
  return s;
}

std::string Piece(int number, int layer) {
  return "spr_bag_" + std::to_string(number) + (layer == 1 ? "_1" : "");
}


// From the alpha it has now.
void Fade(const std::string& obj, double to, double time, int interp) {
  // Starting from the current alpha lets a fade that interrupts another carry on without a jump.
  eng::Obj o(obj);
  if (o.exists()) o.animate("alpha", {{0, interp, {o.alpha()}}, {time, interp, {to}}});
}

}  // namespace

// The puzzle's rules and pictures. Its methods change `state` first and move the sprites
// afterwards, so the placing code only has to read `state`. A win goes from OnWin to the
// inventory's win_bag, whose step calls TurnHome and finally WinEnded.
class BagGame : public MmgGame<BagState> {
 public:
  explicit BagGame(eng::Module& inv) : MmgGame("bag", "win_bag", "std"), inv_(inv) {}

  // Every opening of the view while the game is unwon, and the crown's end.
  void Open() {
    SharedLock lock = TakeShared();
    cmn().MiniGameShow({"bag"});
    ld().StartTimer(1, [lock] { lock->Release(); });
    eng::O(kRoot).input(true);
    if (!bound_) Bind();
    // Must come before the two calls below, which place the pieces and choose the clickable ones
    // from `state`.
    Load();
    PlaceAll();
    EnableActive();
  }

  // The active cells, from 1: 3 and 7 turned on by the arrow.
  std::array<int, 2> Active() const {
    auto wrap = [](int c) {
      while (c > kCells) c -= kCells;
      return c;
    };
    // Arrow 0 gives cells 3 and 7; arrow 6 gives 9 and 13, wrapped to 2 and 6. Over a full turn
    // the pairs link all seven cells in one ring (1-5-2-6-3-7-4-1), so any arrangement of a layer
    // can be solved.
    return {wrap(3 + state.arrow), wrap(7 + state.arrow)};
  }

  // The arrow turns home at the win; its end opens the bag.
  void TurnHome(std::function<void()> end) {
    eng::Obj arrow(kArrow);
    double a = arrow.angle();
    // The arrow turns towards smaller angles, so a negative angle goes on to minus a full turn
    // instead of back to 0. From 5.39 rad the way home takes about 0.57 s.
    double target = a < 0 ? -2 * std::numbers::pi : 0;
    double t = std::abs(target - a) / kTurnSpeed;
    Sfx("aud_opn_wallet");
    // An arrow already at home has nothing to animate, but `end` still has to run because the rest
    // of the win step hangs on it. This is the usual case after Skip.
    if (t <= 0) {
      end();
      return;
    }
    arrow.animate("angle", {{0, 0, {a}}, {t, 0, {target}}}, std::move(end));
  }

 protected:
  BagState Start() const override { return StartLayout(); }
  std::optional<BagState> Read(const eng::Json& j) const override {
    // Two permutations of 1 to 7 and an arrow of 0 to 7.
    if (!j.is_object() || !j.contains("cells") || !j.contains("arrow")) return std::nullopt;
    const eng::Json& cells = j["cells"];
    const eng::Json& arrow = j["arrow"];
    const std::optional<int> at = SavedWhole(arrow, 0, kCells);
    if (!SavedList(cells, kCells) || !at) return std::nullopt;
    BagState s;
    s.arrow = *at;
    std::array<std::array<bool, kCells>, 2> seen{};
    for (int c = 0; c < kCells; ++c) {
      const eng::Json& pair = cells[c];
      if (!pair.is_array() || pair.size() != 2) return std::nullopt;
      for (int l = 0; l < 2; ++l) {
        const std::optional<int> v = SavedWhole(pair[l], 1, kCells);
        // Numbers are checked per layer: the same number may occur once in each layer, but twice
        // in one layer rejects the whole save. Seven different numbers within 1 to 7 leave none
        // missing.
        if (!v || seen[l][*v - 1]) return std::nullopt;
        const int n = *v;
        seen[l][n - 1] = true;
        s.cells[c][l] = n;
      }
    }
    return s;
  }
  eng::Json Write(const BagState& s) const override {
    eng::Json cells = eng::Json::array();
    for (const auto& c : s.cells) cells.push_back({c[0], c[1]});
    return {{"cells", cells}, {"arrow", s.arrow}};
  }
  void OnReset() override {
    state = StartLayout();
    PlaceAnimated();
    EnableActive();
  }
  void OnSkip() override {
    state = Solved();
    PlaceAnimated();
    // PlaceAnimated needs two timers of 0.5 s; the win waits until 1.5 s so that the pieces are
    // back and the arrow is at rest.
    ld().StartTimer(1.5, [this] { Win(); });
  }
  void OnWin() override { eng::Call(inv_.name(), "win_bag"); }

 private:
  void Bind() {
    // Open runs again at each opening of the view, and this flag keeps the handlers from being
    // bound again.
    bound_ = true;
    eng::O(kArrow)
        .input(true)
        .on(eng::Ev::Down, [this] { ArrowClick(); })
        .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
        .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    // A handler knows only its layer, not its piece: Swap and Hover work out the pair from the
    // active cells, so these bindings stay right wherever the pieces move.
    for (int n = 1; n <= kCells; ++n)
      for (int l = 0; l < 2; ++l)
        eng::O(Piece(n, l))
            .input(false)
            .on(eng::Ev::Down, [this, l] { Swap(l); })
            .on(eng::Ev::Enter, [this, l] { Hover(l); })
            .on(eng::Ev::Leave, [] {
              ld().ShCur(CURSOR_DEFAULT);
              // Clears the glow of all fourteen pieces, since a click on the arrow may have
              // changed the active cells after the glow was lit.
              for (int m = 1; m <= kCells; ++m)
                for (int k = 0; k < 2; ++k) Fade(Piece(m, k) + "_l", 0, 0.3, 3);
            });
  }

  void PlaceAll() {
    eng::O(kArrow).angle(state.arrow * kArrowStep);
    for (int c = 0; c < kCells; ++c)
      for (int l = 0; l < 2; ++l) eng::O(Piece(state.cells[c][l], l)).pos(kPlaces[c][l].x, kPlaces[c][l].y).alpha(1);
  }

  void EnableActive() {
    // Everything is switched off first, so pieces of the previously active cells stop taking
    // clicks.
    for (int n = 1; n <= kCells; ++n)
      for (int l = 0; l < 2; ++l) eng::O(Piece(n, l)).input(false);
    for (int c : Active())
      for (int l = 0; l < 2; ++l) eng::O(Piece(state.cells[c - 1][l], l)).input(true);
  }

  void ArrowClick() {
    if (!playable()) return;
    // Keeps a click's result within 1 to 7: from 0 it goes to -1 and then 6, from 1 to 0 and then
    // 7.
    int next = state.arrow - 1;
    while (next < 1) next += kCells;
    SharedLock lock = TakeShared();
    Sfx("aud_mmg_clk2");
    eng::Obj arrow(kArrow);
    double a = arrow.angle();
    // The turn runs one step below the current angle, and its end sets the matching angle in the 1
    // to 7 range. From 0 it runs to about -0.90 and is then set to 5.39, the same direction, so
    // nothing jumps on screen.
    arrow.animate("angle", {{0, 0, {a}}, {0.2, 0, {a - kArrowStep}}}, [next, lock] {
      lock->Release();
      eng::O(kArrow).angle(next * kArrowStep);
    });
    state.arrow = next;
    EnableActive();
    Save();
  }

  void Swap(int layer) {
    if (!playable()) return;
    LockInput();
    Sfx("aud_mmg_clk3");
    // Plain copies: a lambda may not capture structured bindings on every compiler we build with.
    const auto active = Active();
    const int c1 = active[0], c2 = active[1];
    // In the start layout with layer 0, cells 3 and 7 hold pieces 7 and 2; after the swap piece 2
    // stands in cell 3 and piece 7 is home in cell 7.
    std::swap(state.cells[c1 - 1][layer], state.cells[c2 - 1][layer]);
    // The pieces now standing in the two cells.
    std::string p1 = Piece(state.cells[c1 - 1][layer], layer), p2 = Piece(state.cells[c2 - 1][layer], layer);
    Sparkle(p1);
    Sparkle(p2);
    const double fade = layer == 0 ? 0.3 : 0.2;
    BeginMove();
    // Sparkle fades both pieces out in 0.3 s, so at 0.5 s they can be moved unseen and faded in at
    // their new places. The second timer ends the move, unlocks input and only then tests for the
    // win.
    ld().StartTimer(0.5, [this, p1, p2, c1, c2, layer, fade] {
      eng::O(p1).pos(kPlaces[c1 - 1][layer].x, kPlaces[c1 - 1][layer].y).animate("alpha", {{0, 0, {0}}, {fade, 0, {1}}});
      eng::O(p2).pos(kPlaces[c2 - 1][layer].x, kPlaces[c2 - 1][layer].y).animate("alpha", {{0, 0, {0}}, {fade, 0, {1}}});
      ld().StartTimer(0.5, [this] {
        EndMove();
        UnlockInput();
        EnableActive();
        if (IsSolved())
          Win();
        else
          Save();
      });
    });
  }

  bool IsSolved() const {
    for (int c = 0; c < kCells; ++c)
      if (state.cells[c][0] != c + 1 || state.cells[c][1] != c + 1) return false;
    return true;
  }

  void Hover(int layer) {
    ld().ShCur(CURSOR_HAND);
    Sfx("aud_mmg_glow2");
    for (int c : Active())
      Fade(Piece(state.cells[c - 1][layer], layer) + "_l", 0.7, 0.3, 3);
  }

  static void Sparkle(const std::string& piece) {
    eng::Obj p(piece);
    if (!p.exists()) return;
    p.z(1);
    const std::string fx = "fx_item_name_collect_" + piece;
    // A piece can sparkle again within five seconds. The old effect and its timer go first, or the
    // old timer would delete the new effect too early.
    if (eng::Exists(fx)) eng::O(fx).del();
    eng::Create(eng::Kind::Particles, fx, p.parent())
        .res("assets/interface/resources/effects_ho")
        .pos(p.off_x(), p.off_y())
        .blend(2)
        .z(50)
        .input(false);
    eng::O(fx).fx_mask(piece);
    eng::O(fx).fx_start();
    const std::string timer = "tmr_item_name_collectblick_" + piece;
    if (eng::Exists(timer)) eng::O(timer).del();
    ld().StartTimer(timer, 5, [fx] {
      if (eng::Exists(fx)) eng::O(fx).del();
    });
    // Leaves the piece invisible; the caller has to fade it in again.
    p.animate("alpha", {{0, 0, {1}}, {0.3, 0, {0}}});
  }

  // Reset and Skip: the arrow turns towards smaller angles to its place, a
  // full turn when it stands there already; the pieces sparkle away and back.
  void PlaceAnimated() {
    LockInput();
    Sfx("aud_mmg_clk2");
    eng::Obj arrow(kArrow);
    double a = arrow.angle();
    double target = state.arrow * kArrowStep;
    // With the arrow already at 0 and a target of 0, the target becomes minus a full turn, which
    // takes about 0.67 s.
    if (a <= target) target -= 2 * std::numbers::pi;
    arrow.animate("angle", {{0, 0, {a}}, {(a - target) / kTurnSpeed, 0, {target}}});
    for (int n = 1; n <= kCells; ++n)
      for (int l = 0; l < 2; ++l) Sparkle(Piece(n, l));
    ld().StartTimer(0.5, [this] {
      // `state` is read when the timer fires, so callers must set it before PlaceAnimated, as
      // OnReset and OnSkip do.
      for (int c = 0; c < kCells; ++c)
        for (int l = 0; l < 2; ++l)
          eng::O(Piece(state.cells[c][l], l))
              .pos(kPlaces[c][l].x, kPlaces[c][l].y)
              .animate("alpha", {{0, 0, {0}}, {0.2, 0, {1}}});
      ld().StartTimer(0.5, [this] {
        UnlockInput();
        // Stops the turn before setting the angle, so that it can't overwrite it, and brings a
        // target below zero back to the range PlaceAll uses.
        eng::O(kArrow).stop_animation("angle");
        eng::O(kArrow).angle(state.arrow * kArrowStep);
      });
    });
  }

  eng::Module& inv_;
  bool bound_ = false;
};

namespace {
BagGame* The(std::unique_ptr<MmgCore>& p) { return static_cast<BagGame*>(p.get()); }

// The bag's puzzle, made by its first load in a level.
void LoadBag() {
  // Reached from the end of use_crown and from bag_preopen. Without the crown, or once won, there
  // is no puzzle to open. The game object is made once and then reopened.
  if (!kit::Done("use_crown") || kit::Done("win_bag")) return;
  MainItems* items = MainItems::Running();
  if (!items) return;
  if (!items->bag) items->bag = std::make_unique<BagGame>(items->inv);
  The(items->bag)->Open();
}

BagGame* RunningBag() {
  MainItems* items = MainItems::Running();
  return items && items->bag ? The(items->bag) : nullptr;
}
}  // namespace

void MainItems::Bag() {
  // The plus turns the lambda into a plain function pointer, so it can capture nothing; that is
  // why LoadBag and RunningBag find the items through MainItems::Running.
  Install(+[] {
    using namespace kit;
    const std::vector<std::string> things = {"spoke", "rune1", "rose2"};
    Looks open_things;
    for (const std::string& t : things) {
      open_things.push_back(On("spr_bag_" + t));
      open_things.push_back(Appear("spr_bag_sh_" + t));
    }
    std::vector<Step> steps = Moved({
        {.event = "use_crown",
         .form = Form::Use,
         .item = "inv_crown",
         .zone = "gfx_bag_crown_zone",
         .anim = "anm_bag_anm_use_crown",
         .seq = "use_crown",
         .looks = {Delete("anm_bag_anm_use_crown"), On("spr_bag_5"), Input("obj_bg_win_bag_root", true),
                   Show("inv_bag_state_1")},
         .opens = {Appear("gfx_bag_win_bag_zone"), Input("gfx_bag_win_bag_zone", true)},
         .follow = LoadBag},
        {.event = "win_bag",
         .form = Form::Win,
         .anim = "anm_bag_anm_idle",
         .seq = "open",
         .sound = kit::kSilent,
         .needs = {"use_crown"},
         .looks = {Held("anm_bag_anm_idle", "open"), Delete("gfx_bag_win_bag_zone"), Off(kRoot),
                   Hide("inv_bag_state_1"), Show("inv_bag_state_2"), Show("inv_bag_state_3"), Show("inv_bag_state_4"),
                   Show("inv_bag_state_5"), Show("inv_bag_state_6")},
         .opens = open_things,
         .use_place = "gfx_bag_win_bag_zone",
         .game = "bag",
         .prelude =
             [open_things](std::function<void()> go) {
               // Hides the puzzle and shows the three finds with their shadows, then continues the
               // step through `go`. It runs after the arrow's turn, or at once if no puzzle object
               // exists.
               auto open = [open_things, go] {
                 eng::O(kRoot).visible(false).input(false);
                 for (const char* t : {"spoke", "rune1", "rose2"}) {
                   eng::O(std::string("spr_bag_") + t).visible(true).active(true);
                   eng::O(std::string("spr_bag_sh_") + t).visible(true).active(true);
                 }
                 go();
               };
               if (BagGame* bag = RunningBag())
                 bag->TurnHome(open);
               else
                 open();
             },
         .follow =
             [] {
               if (BagGame* bag = RunningBag()) bag->WinEnded();
             }},
    });
    // Each find is paired with the layer of the bag's inventory picture that vanishes when it is
    // taken. These are among the layers win_bag shows, so the numbers must agree.
    const std::vector<std::pair<std::string, std::string>> layers = {{"spoke", "5"}, {"rune1", "4"}, {"rose2", "3"}};
    for (const auto& [t, layer] : layers) {
      Step get{.event = "get_" + t,
               .form = Form::Get,
               .zone = "gfx_bag_" + t,
               .needs = {"win_bag"},
               .looks = {Delete("spr_bag_sh_" + t), Delete("inv_bag_state_" + layer)},
               .reward = t == "rose2" ? "inv_rose" : "inv_" + t,
               .from = "spr_bag_" + t};
      // The second rose is one of five, so it rewards the common inv_rose and reports to the rose
      // row of the multi-part table; the other two are items of their own.
      if (t == "rose2")
        kit::Collected(get, "ProcessGetRoseAll");
      steps.push_back(std::move(get));
    }
    return View(std::move(steps), "bag");
  });
  Op("bag_preopen", [](const eng::Args&) { LoadBag(); });
  // The HUD's buttons reach the puzzle only while it is unwon.
  puzzles["inv_complex_bag"] = [this](bool reset) {
    if (!bag || kit::Done("win_bag")) return;
    if (reset)
      The(bag)->Reset();
    else
      The(bag)->Skip();
  };
}

}  // namespace game
