/*
 * Runs a turn-based walk over an isometric board where only the player's tile, the step counter
 * and the key flag are stored: the flyers and the occupied tiles are recomputed from the step. An
 * arrow click enters Move, which leads after the glide to TryGet and then to NextStep once per
 * enemy step; the last of these saves and gives the input back, while a capture goes to Restart.
 * busy_ spans that chain of timers, so no second move starts inside it. UpdateField has to run
 * before anything that reads field_, since the arrows, the moves and the capture test all ask that
 * copy.
 */
#include "game/levels/levelext/mg_stormext/mg_stormext.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::stormext {

// Indexed [r - 1][c - 1]. Codes 1 to 3 are the volcanoes and can't be entered; the flyers' codes 4
// to 7 are absent because FieldAt lays them over a copy.
const Field kStartField = {{
    {0, 0, 0, 9, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 2, 0},
    {0, 0, 3, 8, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
}};

// Each flyer patrols a full line of 7 tiles, so there and back takes 2 * 6 = 12 moves, which is
// kCycle; a line whose period doesn't divide 12 would jump when the counter wraps. None of the
// lines crosses a volcano, whose code FieldAt would overwrite.
const std::array<Enemy, 4> kEnemies = {{
    {4, {3, 4}, 3, true},
    {5, {5, 7}, 1, true},
    {6, {2, 7}, 4, false},
    {7, {6, 5}, 4, false},
}};

// Up, right, down, left: opposite directions sit two apart, which Reverse relies on.
const std::array<Step, 4> kWays = {{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

// A winning walk from the start: the key at the 9th move, the exit at the 16th.
const std::array<int, 16> kDebugWalk = {2, 2, 1, 1, 1, 4, 1, 3, 4, 2, 1, 3, 1, 4, 1, 1};

// The larger of the two distances, so rings are square: (2, 3) gives max(2, 1) = 2.
int Ring(Tile t) { return std::max(std::abs(4 - t.r), std::abs(4 - t.c)); }

// Replays the moves from the start and keeps nothing between calls. Flyer 4 leaves (3, 4)
// downwards, is on (7, 4) at step 4, and at step 5 turns and lands on (6, 4), so no move is spent
// waiting at the edge.
Placed EnemyAt(const Enemy& e, int step) {
  Placed p{e.start, e.dir};
  for (int i = 0; i < step; ++i) {
    if (!OnBoard(Ahead(p.tile, p.dir))) p.dir = Reverse(p.dir);
    p.tile = Ahead(p.tile, p.dir);
  }
  return p;
}

Field FieldAt(int step) {
  Field f = kStartField;
  for (const Enemy& e : kEnemies) {
    const Tile t = EnemyAt(e, step).tile;
    // A flyer hides the code under it: at step 1 flyer 4 is on (4, 4), which then reads 4 instead
    // of 8 and can't be entered.
    f[size_t(t.r - 1)][size_t(t.c - 1)] = e.idx;
  }
  return f;
}

bool Walkable(const Field& f, Tile t, bool key) {
  // Must come first, as At indexes without a range check.
  if (!OnBoard(t)) return false;
  const int code = At(f, t);
  // The key's code stays on the board after the key is taken, so its tile has to remain walkable
  // like a free one.
  if (code == Free || code == Key) return true;
  return code == Exit && key;
}

std::optional<State> Read(const eng::Json& j) {
  const eng::Json* pos = SavedMember(j, "playerPos");
  if (!pos || !SavedList(*pos, 2)) return std::nullopt;
  const std::optional<int> r = SavedWhole((*pos)[0], 1, kRows), c = SavedWhole((*pos)[1], 1, kCols),
                           step = SavedWhole(j, "step", 0, kCycle - 1);
  const eng::Json* key_v = SavedMember(j, "keyTaken");
  const std::optional<bool> key = key_v ? SavedFlag(*key_v) : std::nullopt;
  if (!r || !c || !step || !key) return std::nullopt;
  State s{{*r, *c}, *step, *key};
  if (!OnBoard(s.player)) return std::nullopt;
  // Nobody stands in a volcano, on an enemy or, before the win, on the exit.
  const int code = At(kStartField, s.player);
  if (code != Free && code != Key) return std::nullopt;
  // The flyers of the saved step count too: (6, 5) is free on the fixed board, but with step 0
  // flyer 7 stands there and the save is refused.
  if (At(FieldAt(s.step), s.player) != code) return std::nullopt;
  return s;
}

eng::Json Write(const State& s) {
  // The flyers aren't written, since the step alone places them again.
  return {{"playerPos", {s.player.r, s.player.c}}, {"step", s.step}, {"keyTaken", s.key}};
}

namespace {

std::string N(int i) { return std::to_string(i); }
std::string CellName(Tile t) { return "obj_stormext_cell_" + N(t.r) + "_" + N(t.c); }
std::string ArrowRoot(int d) { return "obj_stormext_arrow_" + N(d); }
std::string ArrowSprite(int d) { return "spr_stormext_arrow_" + N(d); }
std::string Obstacle(int code) { return "obj_stormext_obstacle_" + N(code); }
constexpr const char* kPlayer = "obj_stormext_player";
constexpr const char* kArrows = "obj_stormext_player_arrows";
constexpr const char* kSky = "anm_stormext_sky_town";
constexpr const char* kKeySprite = "spr_stormext_obstacle_8";
constexpr const char* kKeyOverlay = "spr_stormext_cell_8_add";
constexpr const char* kExitOverlay = "spr_stormext_cell_9_add";
constexpr const char* kExitBarrier = "spr_stormext_cell_1_4_block";
constexpr const char* kWinLock = "lock_stormext_win";
constexpr const char* kDebugTimer = "tmr_win_stormext_auto";
constexpr double kFly = 1.0;   // a fly-in or fly-out
constexpr double kEruptions = 1.4;
// The key list of each ring's tiles: flying in, flying out.
constexpr int kListIn[] = {1, 1, 2, 3};
// Indexed by Ring. Flying in, the centre and the ring next to it lead and the edge comes last;
// flying out, the centre and the edge lead and ring 1 comes last.
constexpr int kListOut[] = {1, 3, 2, 1};

using mg::Alpha;
using mg::Keys;
using mg::There;

// The alpha from where it stands to `to` in `t` (at once without a time).
void AlphaTo(const std::string& obj, double to, double t) {
  if (!There(obj)) return;
  if (t <= 0) {
    // A fade still running would otherwise go on changing the alpha after it is set.
    eng::O(obj).stop_animation(eng::ch::kAlpha);
    Alpha(obj, to);
    return;
  }
  Keys(obj, 8, {{0, 0, {eng::O(obj).alpha()}}, {t, 3, {to}}});
}

MgRow Row() {
  MgRow r;
  r.name = "stormext";
  r.parent = "rm_entrypointext";
  r.ambience = "aud_stormext_env";
  r.next = "rm_towngatesext";
  return r;
}

class MgStormext : public MgFrame, public MmgGame<State> {
 public:
  MgStormext() : MgFrame(Row(), *this), MmgGame<State>("mg_stormext", "win_stormext") {
    Def("SmartScreenShotStep", [this](const eng::Args&) -> eng::Value { return DebugStep(), eng::Value(); });
  }

 protected:
  State Start() const override { return {}; }
  // The qualified name reaches the free function; a plain Read would find this member and call
  // itself.
  std::optional<State> Read(const eng::Json& j) const override { return stormext::Read(j); }
  eng::Json Write(const State& s) const override { return stormext::Write(s); }
  bool Busy() const override { return busy_; }

  void Load() override {
    MmgGame<State>::Load();
    BuildAll();
    // Scatters the tiles and hides the figures at once, after BuildAll has made the cells.
    // RestoreAll then places the figures without touching the alpha set here, so they stay hidden
    // until Opened flies the board in.
    FieldConstruct(false, 0, false);
    RestoreAll();
    for (const char* zone : {"obj_stormext_exit_1", "obj_stormext_exit_2"})
      if (There(zone)) eng::O(zone).on(eng::Ev::Down, [this] { ExitClick(); });
  }

  void Opened() override {
    // The fly-in with its eruptions plays once per instance, however often the board is opened.
    if (flown_in_) return;
    flown_in_ = true;
    FieldConstruct(true, kFly, true);
  }

  // The map no longer offers the room the walk started from.
  void WonLogic() override { intf().map_impl.LockRoom("entrypointext"); }

  void OnReset() override { Restart(); }

  void OnSkip() override {
    // The solved state is set first but shown only at kFly, when the board is out of sight; the
    // second timer, at 2 * kFly, follows the fly-in and declares the win.
    state = Solved();
    busy_ = true;
    ld().LockCustom(kWinLock, 1);
    FieldConstruct(false, kFly, true);
    ld().StartTimer(kFly, [this] {
      RestoreAll();
      Face(1);
      // RestoreAll has just shown the arrows through SetPlayer(0), so they can be hidden only
      // after it.
      if (There(kArrows)) eng::O(kArrows).alpha(0).visible(false);
      FieldConstruct(true, kFly, false);
    });
    ld().StartTimer(2 * kFly, [this] {
      ld().LockCustom(kWinLock, 0);
      busy_ = false;
      Win();
    });
  }

  // The figure glides off the exit; the win step comes half-way.
  void OnWin() override {
    // Stays set from here on, so no arrow click moves the figure during the win.
    busy_ = true;
    if (There(kPlayer)) {
      eng::Obj p(kPlayer);
      Keys(kPlayer, 3, {{0, 0, {p.x(), p.y()}}, {kFly, 3, {200, 100}}});
    }
    SharedLock lock = TakeShared();
    ld().StartTimer(kAnimTime, [this, lock] { WinStep(); });
  }

 private:
  // Where a tile stands in the frame of the figures.
  eng::Point2 Spot(Tile t) const {
    // The cells and the figures may have different parents, so the offset between the two is added
    // to the tile's position. If either node is missing the offset is zero.
    eng::Point2 o{};
    if (There("obj_stormext_cell_1_1") && There(kPlayer))
      o = eng::O("obj_stormext_cell_1_1").parent().pos_in(eng::O(kPlayer).parent());
    return {o.x + TileX(t), o.y + TileY(t)};
  }

  void BuildAll() {
    // Makes the grid of cells from the first one; the loop below looks them up by name, so this
    // has to come first.
    ld().CopyStruct(eng::Value("obj_stormext_cell_1_1"), eng::Value(eng::Json::array({kRows, kCols})));
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const Tile t{r, c};
        if (!There(CellName(t))) continue;
        eng::O(CellName(t)).pos(TileX(t), TileY(t));
        const int code = At(kStartField, t);
        if (code == Free) continue;
        eng::O(CellName(t)).z(1);
        const eng::Point2 at = Spot(t);
        // The same depth rule as for the flyers in UpdateField, so that volcanoes and passing
        // flyers sort against each other by tile.
        if (There(Obstacle(code))) eng::O(Obstacle(code)).z(TileY(t));
        if (code == Exit) {
          Alpha("spr_stormext_cell_" + N(r) + "_" + N(c), 0);
          if (There(kExitBarrier)) eng::O(kExitBarrier).visible(true).alpha(1);
          if (There("obj_stormext_exit_2")) eng::O("obj_stormext_exit_2").pos(at.x, at.y);
          if (There(kExitOverlay) && There(CellName(t) + "_anim")) {
            // Hung on the node that FieldConstruct moves, so the overlay flies in and out with its
            // tile.
            eng::O(kExitOverlay).attach(eng::O(CellName(t) + "_anim"));
            eng::O(kExitOverlay).pos(0, 0);
          }
        } else if (code == Key) {
          // Replaces the depth set above: TileY runs from -246 to 246 over the board, so -1000
          // puts the key below every flyer and volcano.
          if (There(Obstacle(Key))) eng::O(Obstacle(Key)).pos(at.x, at.y).z(-1000);
        } else if (There(Obstacle(code))) {
          eng::O(Obstacle(code)).pos(at.x, at.y);
        }
      }
    for (int d = 1; d <= 4; ++d) {
      const std::string zone = ArrowSprite(d) + "_input";
      if (!There(zone)) continue;
      eng::O(zone)
          .on(eng::Ev::Down, [this, d] { Move(d); })
          .on(eng::Ev::Enter, [this, d] { Hover(d, true); })
          .on(eng::Ev::Leave, [this, d] { Hover(d, false); });
      // Recorded before any hover can move the arrow; Hover returns it to this place.
      if (There(ArrowSprite(d))) home_[size_t(d - 1)] = {eng::O(ArrowSprite(d)).x(), eng::O(ArrowSprite(d)).y()};
    }
  }

  std::vector<std::string> Figures() const {
    // The volcanoes are left out: FieldConstruct drives them by their animation frames, not by a
    // fade.
    std::vector<std::string> f = {kSky, Obstacle(Key), Obstacle(Exit), kPlayer};
    for (const Enemy& e : kEnemies) f.push_back(Obstacle(e.idx));
    return f;
  }

  void FieldConstruct(bool in, double t, bool volcanoes) {
    SoundSfx(in ? "aud_mmg_square2" : "aud_mmg_square1");
    const Tile centre{4, 4};
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const Tile tile{r, c};
        const std::string node = CellName(tile) + "_anim";
        if (!There(node)) continue;
        const double ox = TileX(tile) - TileX(centre), oy = TileY(tile) - TileY(centre);
        // An offset from the tile's own place, away from the centre. Tile (7, 4) lies 217.5 right
        // of the centre and 123 below it, and goes to 2 * 217.5 + 300 = 735 and 2 * 123 + 300 =
        // 546; an axis with no offset stays at 0, so the centre tile only fades.
        auto scatter = [](double o) { return o == 0 ? 0.0 : 2 * o + 300 * (o > 0 ? 1 : -1); };
        const double tx = in ? 0 : scatter(ox), ty = in ? 0 : scatter(oy), ta = in ? 1 : 0;
        eng::Obj o(node);
        if (t <= 0) {
          o.stop_animation(eng::ch::kPos);
          o.stop_animation(eng::ch::kAlpha);
          o.pos(tx, ty).alpha(ta);
          continue;
        }
        const int k = (in ? kListIn : kListOut)[Ring(tile)];
        // Three overlapping waves: with t = 1, list 1 flies from 0.01 to 5/7 and list 3 from about
        // 0.30 to 1, so the last wave ends exactly at t.
        const double from = 0.01 + (k - 1) * t / 7, to = (k + 4) * t / 7;
        Keys(node, 3, {{0, 0, {o.x(), o.y()}}, {from, 0, {o.x(), o.y()}}, {to, 3, {tx, ty}}});
        Keys(node, 8, {{0, 0, {o.alpha()}}, {from, 0, {o.alpha()}}, {to, 3, {ta}}});
      }
    for (const std::string& f : Figures()) AlphaTo(f, in ? 1 : 0, t);
    if (in && volcanoes) {
      for (int n = 1; n <= 3; ++n) {
        const std::string anm = "anm_stormext_obstacle_" + N(n), fx = anm + "_fx";
        if (There(anm)) eng::O(anm).set_frame("volcano_" + N(n), 0);
        // The nodes are looked up again when the timer fires, as they may be gone by then.
        kit::After(t + 0.2 * (n - 1), [anm, fx, n] {
          if (There(fx)) {
            eng::O(fx).stop();
            eng::O(fx).set_frame("fx", 0);
            eng::O(fx).alpha(0);
          }
          if (There(anm)) eng::O(anm).play("volcano_" + N(n));
          kit::After(0.8, [fx] {
            if (!There(fx)) return;
            eng::O(fx).alpha(1);
            eng::O(fx).play("fx");
          });
        });
      }
    } else if (!in && !volcanoes) {
      for (int n = 1; n <= 3; ++n)
        if (There("anm_stormext_obstacle_" + N(n))) eng::O("anm_stormext_obstacle_" + N(n)).set_frame("volcano_" + N(n), 0);
    }
    // A timer with no callback that covers the whole show: the third volcano starts at t + 0.4 and
    // its effect at t + 1.2, inside the 1.4 added for eruptions.
    if (t > 0) ld().StartTimer(t + (in && volcanoes ? kEruptions : 0), {}, true);
  }

  void Face(int d) {
    for (int i = 1; i <= 4; ++i) Alpha("anm_stormext_player_" + N(i), i == d ? 1 : 0);
  }

  void FaceBird(int k, int d) {
    for (int i = 1; i <= 4; ++i) Alpha("anm_stormext_enemy_" + N(k) + "_" + N(i), i == d ? 1 : 0);
  }

  // The player at its tile, at once (arrows shown) or gliding (arrows out).
  void SetPlayer(double t) {
    if (!There(kPlayer)) return;
    const eng::Point2 to = Spot(state.player);
    eng::Obj p(kPlayer);
    if (t <= 0) {
      p.stop_animation(eng::ch::kPos);
      p.pos(to.x, to.y);
      if (There(kArrows)) eng::O(kArrows).visible(true).alpha(1);
      // Reads field_, so UpdateField must already have run for the current step.
      UpdateArrows();
      return;
    }
    Keys(kPlayer, 3, {{0, 0, {p.x(), p.y()}}, {t, 3, {to.x, to.y}}});
    if (There(kArrows)) Keys(kArrows, 8, {{0, 0, {eng::O(kArrows).alpha()}}, {0.1, 0, {0}}});
  }

  void UpdateField(double t) {
    // Set to the end of the step before any glide starts, so Caught can be asked at once while the
    // flyers are still on their way.
    field_ = FieldAt(state.step);
    for (size_t i = 0; i < kEnemies.size(); ++i) {
      const Enemy& e = kEnemies[i];
      const Placed p = EnemyAt(e, state.step);
      // The birds' pictures are numbered 1 and 2 by place in kEnemies, so the birds have to stay
      // first in that table.
      if (e.bird) FaceBird(int(i) + 1, p.dir);
      const std::string root = Obstacle(e.idx);
      if (!There(root)) continue;
      const eng::Point2 to = Spot(p.tile);
      eng::Obj o(root);
      o.z(TileY(p.tile));
      if (t <= 0) {
        o.stop_animation(eng::ch::kPos);
        o.pos(to.x, to.y);
      } else {
        Keys(root, 3, {{0, 0, {o.x(), o.y()}}, {t, 0, {to.x, to.y}}});
      }
    }
  }

  void UpdateArrows() {
    for (int d = 1; d <= 4; ++d) {
      if (!There(ArrowRoot(d))) continue;
      // The same test as in Move, so an arrow shows exactly where a step would be accepted.
      const bool on = Walkable(field_, Ahead(state.player, d), state.key);
      eng::O(ArrowRoot(d)).visible(on).input(on);
    }
    if (There(kArrows)) Keys(kArrows, 8, {{0, 0, {eng::O(kArrows).alpha()}}, {0.1, 0, {1}}});
  }

  void RestoreTaken() {
    const double v = state.key ? 0 : 1;
    Alpha(kExitOverlay, 1 - v);
    for (const char* o : {kKeySprite, kKeyOverlay, kExitBarrier}) Alpha(o, v);
    const std::string idle = state.key ? "sky_town_2" : "sky_town";
    // An idle that is already playing is left alone, so restoring doesn't make the sky jump back
    // to its first frame.
    if (There(kSky) && eng::O(kSky).seq() != idle) {
      eng::O(kSky).set_frame(idle, 0);
      eng::O(kSky).play(idle, {}, true);
    }
  }

  void RestoreAll() {
    // Goes first because SetPlayer(0) sets the arrows from the field it refreshes.
    UpdateField(0);
    SetPlayer(0);
    RestoreTaken();
  }

  void Move(int d) {
    if (!playable() || busy_) return;
    const Tile to = Ahead(state.player, d);
    if (!Walkable(field_, to, state.key)) return;
    // Taken last, after the other refusals, so a click that leads to no move never leaves the
    // input locked.
    if (!LockInput()) return;
    busy_ = true;
    BeginMove();
    SoundSfx("aud_mmg_move5");
    // The state moves at once and the figure follows; the flyers wait for the glide to end.
    state.player = to;
    Face(d);
    SetPlayer(kAnimTime);
    ld().StartTimer(kAnimTime, [this] { TryGet(); });
  }

  void TryGet() {
    if (!state.key && At(kStartField, state.player) == Key) {
      TakeKey();
    } else if (state.key && At(kStartField, state.player) == Exit) {
      // The win comes before any enemy step, so the player can't be caught on the exit.
      Face(1);
      busy_ = false;
      Win();
    } else {
      NextStep(kEnemySpeed);
    }
  }

  void TakeKey() {
    // Not saved yet: NextStep saves at the end of the turn, and a capture before that loses the
    // key along with the rest.
    state.key = true;
    SoundSfx("aud_mmg_wind");
    // The scale returns to 1 once the sprite has faded out, because RestoreTaken brings back only
    // its alpha when a restart shows the key again.
    Keys(kKeySprite, 6, {{0, 0, {1, 1}}, {0.05, 3, {1.1, 1.1}}, {0.25, 3, {0.5, 0.5}}},
         [] { if (There(kKeySprite)) eng::O(kKeySprite).scale(1); });
    for (const char* o : {kKeySprite, kKeyOverlay, kExitBarrier})
      Keys(o, 8, {{0, 0, {1}}, {0.05, 3, {1}}, {0.25, 3, {0}}});
    Keys(kExitOverlay, 8, {{0, 0, {0}}, {0.05, 3, {0}}, {0.25, 3, {1}}});
    ld().StartTimer(0.25, [this] {
      // The flyers move only after the sky's animation, so taking the key makes this turn longer.
      ld().AnimPlay(kSky, "sky_town_active2", [this] {
        RestoreTaken();
        NextStep(kEnemySpeed);
      });
    });
  }

  bool Caught() const {
    const int code = At(field_, state.player);
    // Only flyers have these codes, and FieldAt writes them last, so a flyer above the key's tile
    // counts too.
    return code >= 4 && code <= 7;
  }

  // One enemy step; a capture ends the turn there, unsaved.
  void NextStep(int count) {
    // Each of the two steps is tested on its own, so a flyer can't pass through the player. Going
    // up from (7, 4) to (6, 4) on the first turn is caught at step 1, when flyer 7 moves there
    // from (6, 5).
    state.step = (state.step + 1) % kCycle;
    UpdateField(kAnimTime);
    if (Caught()) {
      ld().StartTimer(kAnimTime, [this] {
        if (There(kPlayer)) Keys(kPlayer, 8, {{0, 0, {1}}, {0.5, 3, {0}}});
        SoundSfx("aud_mmg_death");
        ld().AnimPlay("anm_stormext_player_explosion", "explosion", [this] { Restart(); });
      });
      return;
    }
    if (count > 1) {
      ld().StartTimer(kAnimTime, [this, count] { NextStep(count - 1); });
      return;
    }
    // The arrows take 0.1 to fade in, so starting at 0.4 has them fully shown when the input
    // returns at kAnimTime.
    ld().StartTimer(0.4, [this] { UpdateArrows(); });
    ld().StartTimer(kAnimTime, [this] {
      Save();
      busy_ = false;
      EndMove();
      UnlockInput();
    });
  }

  // Back to the start, saved at once; the board flies out and in again.
  void Restart() {
    busy_ = true;
    BeginMove();
    state = Start();
    Save();
    FieldConstruct(false, kFly, true);
    ld().StartTimer(kFly, [this] {
      // The pieces jump to their places while the board is scattered and faded out; the fly-in
      // then also brings back the alpha of a figure that a capture had faded.
      RestoreAll();
      Face(1);
      FieldConstruct(true, kFly, false);
      ld().StartTimer(kFly, [this] {
        busy_ = false;
        EndMove();
        // A capture's move ends here.
        UnlockInput();
      });
    });
  }

  void ExitClick() {
    // Before the key is taken, a click on the exit only plays the sky's answer; afterwards it does
    // nothing.
    if (state.key || !playable() || busy_) return;
    ld().Anim.PlayFromStatic(kSky, "sky_town_active", "sky_town");
  }

  void Hover(int d, bool enter) {
    const std::string glow = ArrowSprite(d) + "_light", arrow = ArrowSprite(d);
    ld().ShCur(enter ? CURSOR_HAND : CURSOR_DEFAULT);
    ld().Anim.Light(glow, enter, 0.75, 0.3);
    if (!There(arrow)) return;
    const eng::Point2 home = home_[size_t(d - 1)];
    // Stopping can leave the arrow part-way through its swing, so it goes back to its recorded
    // place on entering as well as on leaving.
    eng::O(arrow).stop_animation(eng::ch::kPos);
    eng::O(arrow).pos(home.x, home.y);
    if (!enter) return;
    SoundSfx("aud_mmg_menter2");
    const eng::Point2 g = There(glow) ? eng::Point2{eng::O(glow).x(), eng::O(glow).y()} : eng::Point2{};
    Keys(arrow, 3, {{0, 3, {0, 0}}, {0.25, 3, {0.2 * g.x, 0.2 * g.y}}, {0.5, 3, {0, 0}}}, {},
         eng::AnimOptions{true, true});
  }

  void DebugStep() {
    // A pending timer refuses the call, so at most one automatic step is queued at a time.
    if (won() || There(kDebugTimer)) return;
    const int n = ++debug_steps_;
    if (n > int(kDebugWalk.size())) return;
    ld().StartTimer(kDebugTimer, 0.1, [this, n] {
      Move(kDebugWalk[size_t(n - 1)]);
      ld().LogTrace({eng::Value(std::to_string(n) + " step autogame")});
    });
  }

  // A copy derived from state.step and refreshed only by UpdateField.
  Field field_ = kStartField;
  std::array<eng::Point2, 4> home_{};
  bool flown_in_ = false;
  bool busy_ = false;
  int debug_steps_ = 0;
};

}  // namespace

}  // namespace game::stormext

namespace game {
std::unique_ptr<eng::Module> MakeMgStormext() { return std::make_unique<stormext::MgStormext>(); }
}  // namespace game
