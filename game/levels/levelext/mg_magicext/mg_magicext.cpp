/*
 * Runs a match-three board whose runs of equal blocks burst and feed a score shown as a life bar,
 * with the win when the score is high enough. The free functions work on a plain Board and know
 * nothing of the scene; the class keeps ids_ in step with state.board so that types and nodes move
 * together. A turn goes from Click to Swap, BlowUp, DropDown and DropEnd, and back to BlowUp while
 * the landed blocks form new runs. Charges fly to the bar meanwhile, and EventEnd closes the turn
 * once both the blocks and the charges have settled.
 */
#include "game/levels/levelext/mg_magicext/mg_magicext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"

namespace game::magicext {

const std::array<const char*, kSize> kPole = {
    "xxxxxxxx", "x      x", "x      x", "x      x", "x      x", "x      x", "x      x", "xxxxxxxx",
};

std::string Family(int type) { return type <= 2 ? "12" : type <= 4 ? "34" : "56"; }

// A place off the board reads as wall, so GroupOf and HasMove can look two or three cells away
// from a block with no bounds check of their own.
int Board::At(Pos p) const {
  if (p.r < 1 || p.r > kSize || p.c < 1 || p.c > kSize) return kWall;
  return t[size_t(p.r - 1)][size_t(p.c - 1)];
}

Board Frame() {
  Board b;
  for (int r = 1; r <= kSize; ++r)
    for (int c = 1; c <= kSize; ++c) b.Set({r, c}, IsWall({r, c}) ? kWall : kEmpty);
  return b;
}

namespace {
// Right, up, left, down.
constexpr Pos kDirs[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
Pos Add(Pos a, Pos d, int k = 1) { return {a.r + d.r * k, a.c + d.c * k}; }
}  // namespace

// Floods outward from p through cells of its type, but only along runs of three or more. A cell
// that merely touches a run of its own type, without being part of one, is not in the group and
// gives nullopt.
std::optional<Group> GroupOf(const Board& b, Pos p) {
  const int t = b.At(p);
  if (t < 1) return std::nullopt;
  auto is = [&](Pos q) { return b.At(q) == t; };
  std::set<Pos> joined;
  std::deque<Pos> todo{p};
  auto join = [&](Pos q, bool go_on) {
    // A cell is queued only on its first insertion, which is what ends the flood. The cell being
    // looked at joins with go_on false because it is already out of the queue.
    if (joined.insert(q).second && go_on) todo.push_back(q);
  };
  while (!todo.empty()) {
    const Pos q = todo.front();
    todo.pop_front();
    for (Pos d : kDirs) {
      const Pos ahead = Add(q, d), behind = Add(q, d, -1), far = Add(q, d, 2);
      if (is(ahead) && is(behind)) {
        join(q, false);
        join(ahead, true);
        // Here q is the middle of a run, so both neighbours are followed. They may bend into a
        // crossing run, which is how L and T shapes become one group.
        join(behind, true);
      } else if (is(ahead) && is(far)) {
        join(q, false);
        // Here q is the end of a run. The far cell isn't joined at this point: when ahead is taken
        // from the queue it finds q and far on its two sides and joins far itself.
        join(ahead, true);
      }
    }
  }
  if (joined.empty()) return std::nullopt;
  return Group(joined.begin(), joined.end());
}

// The same group comes out once for each of its cells, so a plain run of three is listed three
// times. Callers must allow for the repeats, as BlowUp does with its struck set. The order is by
// type, then row, then column.
std::vector<Group> Groups(const Board& b) {
  std::vector<Group> out;
  for (int t = 1; t <= kTypes; ++t)
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c)
        if (b.At({r, c}) == t)
          if (auto g = GroupOf(b, {r, c})) out.push_back(std::move(*g));
  return out;
}

bool HasMove(const Board& b) {
  for (int r = 1; r <= kSize; ++r)
    for (int c = 1; c <= kSize; ++c) {
      const Pos cell{r, c};
      const int t = b.At(cell);
      if (t < 1) continue;
      for (Pos d : kDirs) {
        // Two shapes are tried in direction d. In the first, cell and p match and a third block
        // beyond or beside q can step into q. In the second, p has a match on both sides across d
        // and cell itself steps into p. The place stepped into must hold a block, since a swap
        // needs two.
        const Pos across{d.c, d.r}, p = Add(cell, d), q = Add(p, d);
        if (b.At(p) == t && b.At(q) > 0 &&
            (b.At(Add(q, d)) == t || b.At(Add(q, across)) == t || b.At(Add(q, across, -1)) == t))
          return true;
        if (b.At(p) > 0 && b.At(Add(p, across)) == t && b.At(Add(p, across, -1)) == t) return true;
      }
    }
  return false;
}

// The worth grows with the square of the run: four blocks of type 1 on combo 2 give 4 * 4 * 2 =
// 32. Types 3 and 4 give nothing, and higher types take away half, so the same run of type 5 gives
// -16.
double GroupValue(int type, int n, int combo) {
  const double v = double(n) * n * combo;
  if (type <= 2) return v;
  if (type <= 4) return 0;
  return -v / 2;
}

// On a combo the text shows the worth before the multiplier: 32 on combo 2 reads "16x2". Rounding
// is up and affects the text alone, so -4.5 reads "-4" while the score still loses 4.5.
std::string ValueText(double value, int combo) {
  auto whole = [](double v) { return std::to_string(static_cast<long long>(std::ceil(v))); };
  return combo > 1 ? whole(value / combo) + "x" + std::to_string(combo) : whole(value);
}

int DrawType(const std::function<int(int, int)>& rand) {
  const int t = rand(1, kTypes);
  // A roll above 4 is thrown again and the second roll stands, which makes the types above 4
  // rarer. With six types, 5 comes up 1/3 * 1/6 = 1 time in 18, and type 1 comes up 4 times in 18.
  return t > 4 ? rand(1, kTypes) : t;
}

// Time to fall from rest at an acceleration of 3000 units per second squared: 96 units take
// sqrt(192 / 3000), about 0.25 s.
double FallTime(double height) { return std::sqrt(2 * height / 3000); }

// Settles the types in b and reports what moved. The falls are listed in the order they were made,
// and DropDown replays them in that order on the ids, so the order must be kept.
Drop Gravity(Board& b) {
  Drop out;
  auto empty = [&](Pos p) { return b.At(p) == kEmpty; };
  auto lowest = [&](Pos p) {
    while (empty({p.r + 1, p.c})) ++p.r;
    return p;
  };
  for (bool moved = true; moved;) {
    moved = false;
    // Rows go from the bottom up, so a block has already left its cell when the one above it is
    // looked at, and a whole column can close up in one pass. The row stored with a fall is the
    // one just under the block's old place.
    for (int r = kSize; r >= 1; --r)
      for (int c = 1; c <= kSize; ++c) {
        const Pos cell{r, c}, above{r - 1, c};
        if (!empty(cell) || b.At(above) < 1) continue;
        const Pos to = lowest(cell);
        b.Set(to, b.At(above));
        b.Set(above, kEmpty);
        out.falls.push_back({above, to, r});
        moved = true;
      }
  }
  std::array<int, kSize + 1> per_col{};
  for (bool added = true; added;) {
    added = false;
    for (int r = kSize; r >= 1; --r)
      for (int c = 1; c <= kSize; ++c) {
        const Pos cell{r, c};
        // New blocks enter only through an empty cell right under a wall, and sink from there to
        // the lowest free cell. Each pass adds one block per open column until the top cell itself
        // is filled.
        if (!empty(cell) || b.At({r - 1, c}) != kWall) continue;
        const Pos to = lowest(cell);
        // The mark is above every real type, so it counts as a block for later passes but must be
        // replaced before the board is used.
        b.Set(to, kTypes + 1);  // taken; the caller deals its type
        out.fresh.push_back(to);
        out.stack = std::max(out.stack, ++per_col[size_t(c)]);
        added = true;
      }
  }
  return out;
}

// Accepts a save whole or not at all. Walls must be exactly where IsWall puts them and each other
// cell must hold a real type, so a board with empty cells is refused. The saved id and obj are not
// read; Build hands out new ids.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto map = j.find("map"), score = j.find("score");
  if (map == j.end() || score == j.end() || !score->is_number() || !map->is_array() || map->size() != kSize)
    return std::nullopt;
  State s;
  s.score = score->get<double>();
  if (!std::isfinite(s.score)) return std::nullopt;
  for (int r = 1; r <= kSize; ++r) {
    const eng::Json& row = (*map)[size_t(r - 1)];
    if (!row.is_array() || row.size() != kSize) return std::nullopt;
    for (int c = 1; c <= kSize; ++c) {
      const eng::Json& cell = row[size_t(c - 1)];
      if (!cell.is_object()) return std::nullopt;
      auto type = cell.find("type");
      const std::optional<int> kind = type == cell.end() ? std::nullopt : SavedWhole(*type, INT_MIN, INT_MAX);
      if (!kind) return std::nullopt;
      const int t = *kind;
      if (IsWall({r, c}) ? t != kWall : (t < 1 || t > kTypes)) return std::nullopt;
      s.board.Set({r, c}, t);
    }
  }
  return s;
}

// The board must have an id for each block, as id_of is asked for every cell that holds one. Cells
// without a block carry their type alone.
eng::Json Write(const State& s, const std::function<int(Pos)>& id_of) {
  eng::Json map = eng::Json::array();
  for (int r = 1; r <= kSize; ++r) {
    eng::Json row = eng::Json::array();
    for (int c = 1; c <= kSize; ++c) {
      const int t = s.board.At({r, c});
      if (t < 1) {
        row.push_back({{"type", t}});
        continue;
      }
      const int id = id_of({r, c});
      row.push_back({{"id", id}, {"obj", "obj_magicext_block_" + std::to_string(id)}, {"type", t}});
    }
    map.push_back(std::move(row));
  }
  return {{"map", std::move(map)}, {"score", s.score}};
}

namespace {

using eng::Obj;
constexpr const char* kRoot = "mg_magicext";
constexpr const char* kRootBlock = "obj_magicext_block_root";
constexpr const char* kRootFx = "obj_magicext_root_fx";
constexpr const char* kBar = "vid_magicext_vid_life_24";
constexpr const char* kRes = "assets/levels/levelext/mg_magicext/";

std::string N(int i) { return std::to_string(i); }
std::string BlockName(int id) { return "obj_magicext_block_" + N(id); }
std::string Zone(Pos p) { return "obj_magicext_control_" + N(p.r) + "_" + N(p.c); }
using mg::Keys;
using mg::There;

void Sfx(const std::string& logical) {
  static const std::map<std::string, std::string> sounds = {
      {"aud_click", "aud_mmg_clk10"},
      {"aud_swap", "aud_clk_magicext2"},
      {"aud_blow", "aud_clk_magicext1"},
      {"aud_lifecounting", "aud_clk_magicext4"},
  };
  auto it = sounds.find(logical);
  if (it == sounds.end() || !SoundSfxTick(it->second, 0.1)) return;
  SoundSfx(it->second);
}

MgRow Row() {
  MgRow r;
  r.name = "magicext";
  r.parent = "rm_firstfloorext";
  r.ambience = "aud_firstfloorext_env";
  r.prize = "inv_fireamuletext";
  return r;
}

// Recycled scene objects: made on demand, the last freed taken first.
struct Pool {
  eng::Kind kind;
  std::string owner;
  std::function<void(Obj&)> setup;
  // Names of detached objects ready for reuse; PoolGet takes from the back.
  std::vector<std::string> free{};
  // Numbers the names, so two objects of one pool never share one.
  int made = 0;
};

class MgMagicext : public MgFrame, public MmgGame<State> {
 public:
  MgMagicext() : MgFrame(Row(), *this), MmgGame<State>("mg_magicext", "win_magicext") {}

 protected:
  State Start() const override { return {Frame(), 0}; }
  std::optional<State> Read(const eng::Json& j) const override { return magicext::Read(j); }
  eng::Json Write(const State& s) const override {
    return magicext::Write(s, [this](Pos p) { return Id(p); });
  }
  bool Busy() const override { return turn_; }

  void Load() override {
    const Obj root(kRoot);
    if (!There(kRootBlock)) eng::Create(eng::Kind::Node, kRootBlock, root).z(4).angle(0);
    if (!There(kRootFx)) eng::Create(eng::Kind::Node, kRootFx, root).z(33).input(false);
    // The very first board comes from the game's own dice; builds use ours.
    Board first = Frame();
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c)
        if (!IsWall({r, c})) {
          first.Set({r, c}, eng::RandInt(1, kTypes));
          ControlNew({r, c});
        }
    Indicators();
    Pools();
    MmgGame<State>::Load();
    // A state read back holds blocks; the start state holds none.
    const bool kept = state.board.At({2, 2}) > 0;
    const double score = state.score;
    Build(kept ? state.board : first);
    state.score = score;
    // Must follow Build, since a zone takes clicks only where state.board holds a block.
    ControlSetInput();
    if (!kept) Save();
    BarStep();
  }

  void WonLogic() override {
    if (ProgressType() == "scr") return;
    intf().InventoryItemAdd({eng::Value(row().prize), eng::Value("obj_magicext_anm_amulet")});
  }

  void Closed() override {
    if (!won()) return;
    // The pooled objects hang under these roots, so the pools are emptied along with them. A late
    // PoolPut then finds no pool and does nothing.
    for (const char* root : {kRootBlock, kRootFx})
      if (There(root)) eng::O(root).del();
    pools_.clear();
  }

  void OnReset() override {
    turn_ = true;
    SoundSfx("aud_resetbattle");
    LockInput();
    Deselect(false);
    TextShow({{512, 384}}, "ifo_magicext_try_again", 100, {1, 1, 0}, 0.5, "ifo_magicext_try_again");
    const double t = DestroyAll();
    // The keys hold until the last block has burst, then run down to 0 in half a second. The new
    // board is built at that point, and input returns only after the keys are back at 1.
    Keys(kRoot, 12, {{0, 0, {1, 1, 1}}, {t, 0, {1, 1, 1}}, {t + 0.5, 0, {0, 0, 0}}}, [this] {
      state.score = 0;
      combo_ = charges_ = 0;
      pending_ = 0;
      Build(Frame());
      ControlSetInput();
      BarKick();
      Keys(kRoot, 12, {{0, 0, {0, 0, 0}}, {0.5, 0, {1, 1, 1}}}, [this] {
        Save();
        turn_ = false;
        UnlockInput();
      });
    });
  }

  void OnSkip() override {
    LockInput();
    // EventEnd won't finish a turn while charges or pending score remain, so both are cleared
    // before the call. If blocks are still falling it returns, and DropEnd leads to it again
    // later.
    combo_ = charges_ = 0;
    pending_ = 0;
    state.score = kScoreWin;
    BarKick();
    EventEnd();
  }

  void OnWin() override { WinStep(); }

  void WinAnimation(std::function<void()> end) override {
    ld().AnimPlay("anm_magicext_anm_amulet_final", "amulet_final", std::move(end));
  }

 private:
  int Id(Pos p) const { return ids_[size_t(p.r - 1)][size_t(p.c - 1)]; }
  void SetId(Pos p, int id) { ids_[size_t(p.r - 1)][size_t(p.c - 1)] = id; }
  std::string NodeAt(Pos p) const { return BlockName(Id(p)); }

  void Indicators() {
    if (There("spr_magicext_12_s"))
      eng::O("spr_magicext_12_s")
          .animate(eng::ch::kScale, {{0, 0, {1, 1}}, {0.5, 3, {1.1, 1.1}}, {1, 3, {1, 1}}}, {}, eng::AnimOptions{true, false});
    for (const char* sway : {"spr_magicext_34_s", "spr_magicext_56_s"})
      if (There(sway)) ld().Anim.ObjLevitationStart(sway, {{"ang", {3.5, 5.5, 0.5, 1}}});
  }

  void Pools() {
    pools_.clear();
    for (int t = 1; t <= kTypes; ++t)
      pools_["block_crash_fx_" + N(t)] = {eng::Kind::Particles, kRootFx,
                                          [t](Obj& o) { o.res(std::string(kRes) + "fx_crash_" + N(t)).input(false); }};
    pools_["charge_fx"] = {eng::Kind::Particles, kRootFx, [](Obj& o) { o.res(std::string(kRes) + "fx_fly").z(-33).input(false); }};
    pools_["charge_txt"] = {eng::Kind::Text, kRootFx, [](Obj& o) {
                              o.font("assets/fonts/times").z(66).input(false).font_size(66);
                            }};
  }

  // Returns the name of an attached object, or an empty name when the pool or its owner is gone,
  // which callers have to check. With a life given, a timer puts the object back by itself;
  // without one the caller must call PoolPut.
  std::string PoolGet(const std::string& pool, std::optional<double> life = {}) {
    auto it = pools_.find(pool);
    if (it == pools_.end() || !There(it->second.owner)) return "";
    Pool& p = it->second;
    std::string name;
    if (p.free.empty()) {
      const std::string kind = p.kind == eng::Kind::Text ? "txt" : "fx";
      name = kind + "_magicext_" + pool + "_" + N(++p.made);
      Obj o = eng::Create(p.kind, name, eng::O(p.owner));
      if (!o.exists()) return "";
      p.setup(o);
      owner_of_[name] = pool;
    } else {
      name = p.free.back();
      p.free.pop_back();
      if (There(name)) eng::O(name).attach(eng::O(p.owner));
    }
    if (life) ld().StartTimer("tmr_manager_obj_detach_" + name, *life, [this, name] { PoolPut(name); });
    return name;
  }

  void PoolPut(const std::string& name) {
    auto owner = owner_of_.find(name);
    if (owner == owner_of_.end()) return;
    auto it = pools_.find(owner->second);
    if (it == pools_.end() || !There(name)) return;
    it->second.free.push_back(name);
    eng::O(name).detach();
  }

  // Clicks belong to fixed zones and not to the blocks, whose own input is off. A zone stands for
  // its cell whichever block has moved there.
  void ControlNew(Pos p) {
    const std::string zone = Zone(p);
    if (!There(kRootBlock) || There(zone)) return;
    eng::Create(eng::Kind::Node, zone, eng::O(kRootBlock))
        .pos(CellX(p), CellY(p))
        .z(33)
        .rect(-48, -48, 96, 96)
        .on(eng::Ev::Down, [this, p] { Click(p); });
  }

  void ControlSetInput() {
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c)
        if (There(Zone({r, c}))) eng::O(Zone({r, c})).input(state.board.At({r, c}) > 0);
  }

  int Dice(int lo, int hi) { return dice_.Int(lo, hi); }

  // A block of the type (or drawn), from its pool or made; unplaced.
  int BlockNew(int type, bool building) {
    // A type below 1 asks for a draw. It is settled before the pool is chosen, as spare blocks are
    // kept by type.
    if (type < 1) type = DrawType([this](int lo, int hi) { return Dice(lo, hi); });
    std::deque<int>& pool = spare_[size_t(type)];
    // While building, the type's spares are topped up first and parked hidden far off the board,
    // so later turns can take blocks without creating nodes.
    if (building)
      while (pool.size() < size_t(kPoolSpares)) {
        const int id = MakeBlock(type);
        if (!id) break;
        Obj(BlockName(id)).pos(-1000, -1000).visible(false);
        pool.push_back(id);
      }
    int id;
    if (!pool.empty()) {
      id = pool.front();
      pool.pop_front();
    } else {
      id = MakeBlock(type);
    }
    if (id && There(BlockName(id))) {
      eng::O(BlockName(id)).visible(true).scale(kScaleLeave).z(0);
      if (There(BlockName(id) + "_choice")) eng::O(BlockName(id) + "_choice").alpha(0);
    }
    return id;
  }

  int MakeBlock(int type) {
    if (!There(kRootBlock)) return 0;
    // Ids start at 1, which leaves 0 free to mean a cell without a block.
    const int id = ++block_counter_;
    Obj o = eng::Create(eng::Kind::Node, BlockName(id), eng::O(kRootBlock));
    o.scale(kScaleLeave).input(false);
    eng::Create(eng::Kind::Sprite, BlockName(id) + "_block", o).res(kRes + N(type)).size(90, 90).input(false);
    eng::Create(eng::Kind::Sprite, BlockName(id) + "_choice", o)
        .res(std::string(kRes) + "123456_light")
        .size(96, 96)
        .z(3)
        .blend(2)
        .alpha(0)
        .offset(0, -0.5)
        .input(false);
    type_of_[id] = type;
    return id;
  }

  void Place(Pos p) {
    if (Id(p) && There(NodeAt(p))) eng::O(NodeAt(p)).pos(CellX(p), CellY(p));
  }

  void PlaceAll() {
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c)
        if (state.board.At({r, c}) > 0) Place({r, c});
  }

  // A board from the given types; empty cells draw theirs. Runs are cleared
  // away without charges, so the board starts at rest.
  void Build(const Board& from) {
    // The same seed on each build makes the later draws repeatable, so a reset leads to the same
    // board. Changing the number or order of draws below changes that board.
    dice_.Seed(7);
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c)
        if (Id({r, c})) Release(Id({r, c}));
    ids_ = {};
    // Load may pass state.board itself as from. That works because the loop below reads each cell
    // before it writes it.
    state.board = from;
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c) {
        const Pos p{r, c};
        const int t = from.At(p);
        if (t == kWall) continue;
        const int id = BlockNew(t > 0 ? t : 0, t > 0);
        SetId(p, id);
        state.board.Set(p, type_of_[id]);
      }
    // A redraw can complete another run, so the board is searched again until none is left. These
    // draws are flat over the types, without the second roll of DrawType.
    for (auto groups = Groups(state.board); !groups.empty(); groups = Groups(state.board))
      for (const Group& g : groups)
        for (Pos p : g) {
          if (!Id(p)) continue;
          if (There(NodeAt(p))) eng::O(NodeAt(p)).del();
          type_of_.erase(Id(p));
          const int id = BlockNew(Dice(1, kTypes), false);
          SetId(p, id);
          state.board.Set(p, type_of_[id]);
        }
    PlaceAll();
  }

  // The block back to its pool, hidden.
  void Release(int id) {
    if (!There(BlockName(id))) return;
    eng::O(BlockName(id)).pos(-100, -100).visible(false);
    auto t = type_of_.find(id);
    if (t != type_of_.end()) spare_[size_t(t->second)].push_back(id);
  }

  // A block bursts: its charge for a run, its particles, back to its pool.
  void Burst(int id, int type, bool run) {
    if (!id || !There(BlockName(id))) return;
    const Obj block(BlockName(id));
    // The charge and the particles take their place from the block, so both come before Release,
    // which moves it away. Blocks cleared by a reset or a dead board send no charge.
    if (run) Charge(BlockName(id), type);
    const std::string fx = PoolGet("block_crash_fx_" + N(type), 3);
    if (!fx.empty() && There(kRootFx)) {
      const eng::Point2 at = block.pos_in(eng::O(kRootFx));
      eng::O(fx).pos(at.x, at.y).z(33);
      eng::O(fx).fx_restart();
    }
    Release(id);
  }

  void Destroy(Pos p, bool run) {
    const int type = state.board.At(p);
    if (type < 1) return;
    Burst(Id(p), type, run);
    // Both grids are cleared together, after Burst has used the id; a cell with a type but no id
    // would leave nothing to move or draw.
    SetId(p, 0);
    state.board.Set(p, kEmpty);
  }

  // --- the player's clicks --------------------------------------------------

  void Glow(Pos p, bool on, double time = -1) {
    const std::string glow = NodeAt(p) + "_choice";
    if (!There(glow)) return;
    if (time >= 0) {
      Keys(glow, 8, {{0, 0, {eng::O(glow).alpha()}}, {time, 0, {0}}});
      return;
    }
    ld().Anim.Light(glow, on, 1, 0.3);
  }

  void Select(Pos p, bool sound) {
    selected_ = p;
    if (sound) Sfx("aud_click");
    if (There(NodeAt(p))) eng::O(NodeAt(p)).z(1);
    Glow(p, true);
  }

  void Deselect(bool sound) {
    if (!selected_) return;
    if (sound) Sfx("aud_click");
    Glow(*selected_, false);
    selected_.reset();
  }

  void Click(Pos k) {
    if (!playable() || turn_ || state.board.At(k) < 1) return;
    if (!selected_) return Select(k, true);
    const Pos s = *selected_;
    if (s == k) return Deselect(true);
    // Only a step of one cell up, down or sideways is a swap: (3,3) to (3,4) gives 1. A diagonal
    // gives 2, and like any farther click it moves the selection instead.
    if (std::abs(s.r - k.r) + std::abs(s.c - k.c) != 1) {
      Deselect(true);
      return Select(k, false);
    }
    Swap(s, k);
  }

  // Swaps type and id together. A second call with the same two cells undoes the first, which is
  // how Swap takes back a move.
  void Exchange(Pos a, Pos b) {
    const int ta = state.board.At(a), ia = Id(a);
    state.board.Set(a, state.board.At(b));
    SetId(a, Id(b));
    state.board.Set(b, ta);
    SetId(b, ia);
  }

  void Swap(Pos s, Pos k) {
    if (!LockInput()) return;
    turn_ = true;
    BeginMove();
    // The names are taken before Exchange, because NodeAt follows the ids and would give the other
    // block afterwards.
    const std::string bs = NodeAt(s), bk = NodeAt(k);
    Glow(s, false, 0.2);
    Exchange(s, k);
    const eng::Point2 ps{CellX(s), CellY(s)}, pk{CellX(k), CellY(k)};
    auto z_up = [](const std::string& o, double by) {
      if (There(o)) eng::O(o).z(eng::O(o).z() + by);
    };
    z_up(bk, 2);
    z_up(bs, 1);
    // The board was at rest before the swap, so any group found now comes from it and the move
    // counts.
    if (!Groups(state.board).empty()) {
      combo_ = charges_ = 0;
      pending_ = 0;
      Sfx("aud_swap");
      Keys(bk, 3, {{0, 0, {pk.x, pk.y}}, {0.2, 3, {ps.x, ps.y}}});
      Keys(bs, 3, {{0, 0, {ps.x, ps.y}}, {0.2, 3, {pk.x, pk.y}}});
      Keys(bk, 6, {{0, 0, {kScaleLeave, kScaleLeave}}, {0.1, 1, {1.2, 1.2}}, {0.2, 2, {kScaleLeave, kScaleLeave}}});
      Keys(bs, 6, {{0, 0, {kScaleLeave, kScaleLeave}}, {0.1, 1, {1.1, 1.1}}, {0.2, 2, {kScaleLeave, kScaleLeave}}});
      ld().StartTimer(0.2, [this, s, k] {
        // Waits for the 0.2 s slide to end. The clicked cell goes first, so a bonus block prefers
        // the place the selected block moved to.
        BlowUp({k, s});
        selected_.reset();
        Sfx("aud_lifecounting");
      });
      return;
    }
    Sfx("aud_swap");
    ld().StartTimer(0.3, [] { Sfx("aud_swap"); });
    // The board is put back at once, and only the nodes play the trip there and back. The turn
    // stays closed until that ends at 0.5 s.
    Exchange(s, k);
    Keys(bk, 3, {{0, 0, {pk.x, pk.y}}, {0.2, 3, {ps.x, ps.y}}, {0.3, 0, {ps.x, ps.y}}, {0.5, 0, {pk.x, pk.y}}});
    Keys(bs, 3, {{0, 0, {ps.x, ps.y}}, {0.2, 3, {pk.x, pk.y}}, {0.3, 0, {pk.x, pk.y}}, {0.5, 0, {ps.x, ps.y}}});
    for (auto [o, top] : {std::pair{bk, 1.2}, std::pair{bs, 1.1}})
      Keys(o, 6,
           {{0, 0, {kScaleLeave, kScaleLeave}}, {0.1, 1, {top, top}}, {0.2, 2, {kScaleLeave, kScaleLeave}},
            {0.3, 0, {kScaleLeave, kScaleLeave}}, {0.4, 1, {top, top}}, {0.5, 2, {kScaleLeave, kScaleLeave}}});
    ld().StartTimer(0.5, [this, bs, bk] {
      for (const std::string& o : {bs, bk})
        if (There(o)) eng::O(o).z(0);
      selected_.reset();
      turn_ = false;
      EndMove();
      UnlockInput();
    });
  }

  // --- the turn -------------------------------------------------------------

  void BlowUp(std::vector<Pos> swap) {
    // Swap sets the count to 0, so the first burst has combo 1 and each further round of the same
    // cascade is worth one multiple more.
    ++combo_;
    const std::vector<Group> groups = Groups(state.board);
    LockInput();
    if (!groups.empty()) {
      Shake();
      Sfx("aud_blow");
    }
    std::set<Pos> struck;
    for (const Group& g : groups) {
      Group cells;
      for (Pos p : g)
        if (struck.insert(p).second && state.board.At(p) > 0) cells.push_back(p);
      if (cells.empty()) continue;
      const int type = state.board.At(cells.front());
      std::vector<eng::Point2> at;
      // The places are gathered before the blocks go, since Destroy hides the nodes elsewhere and
      // the score text is set at the middle of the run.
      for (Pos p : cells)
        if (There(NodeAt(p))) at.push_back(eng::O(NodeAt(p)).pos_in(eng::O(kRootFx)));
      for (Pos p : cells) Destroy(p, true);
      ChargeCost(at, type, int(cells.size()));
      if (cells.size() <= 3) continue;
      // Four or more blocks leave one behind: a run of type 1 or 2 leaves its own type, any other
      // leaves 1 or 2 at random.
      const int bonus = type <= 2 ? type : eng::RandInt(1, 2);
      std::optional<Pos> into;
      for (Pos p : swap)
        if (!into && std::find(cells.begin(), cells.end(), p) != cells.end()) into = p;
      // In a cascade there are no swapped cells, so the place is drawn from the run.
      if (!into) into = cells[size_t(eng::RandInt(0, int(cells.size()) - 1))];
      const int id = BlockNew(bonus, true);
      SetId(*into, id);
      state.board.Set(*into, bonus);
      Place(*into);
    }
    DropDown();
  }

  void Shake() {
    if (!There(kRootBlock)) return;
    const Obj root(kRootBlock);
    eng::KeyList keys = {{0, 0, {root.x(), root.y()}}};
    for (int i = 1; i <= combo_; ++i) {
      // The jolts fade as they go: combo 3 gives 1.5, 1.0 and 0.5 units at 0.05, 0.10 and 0.15 s,
      // and the root is back at zero at 0.20 s.
      const double amp = 0.5 * (combo_ - i + 1), a = eng::RandUniform(0, 2 * M_PI);
      keys.push_back({0.05 * i, 3, {amp * std::cos(a), -amp * std::sin(a)}});
    }
    keys.push_back({0.05 * (combo_ + 1), 3, {0, 0}});
    Keys(kRootBlock, 3, std::move(keys));
  }

  void DropDown() {
    dropping_ = true;
    // A Board serves here as a plain grid of ids, so that the falls can be replayed on it with the
    // same At and Set.
    Board ids;
    ids.t = ids_;
    Board types = state.board;
    const Drop drop = Gravity(types);
    // The ids follow their blocks down; a block's delay is its first fall's.
    std::map<int, int> row_of;
    for (const Fall& f : drop.falls) {
      const int id = ids.At(f.from);
      // emplace keeps the first row met for an id, so a later fall of the same block would not
      // change its delay.
      row_of.emplace(id, f.row);
      ids.Set(f.to, id);
      ids.Set(f.from, 0);
    }
    ids_ = ids.t;
    state.board = types;
    const double height = FreshHeight(drop.stack);
    for (Pos p : drop.fresh) {
      const int id = BlockNew(0, false);
      SetId(p, id);
      state.board.Set(p, type_of_[id]);
      // All new blocks start the same height above their own places, a height taken from the
      // fullest column, so a stack comes down with its spacing kept.
      if (There(BlockName(id))) eng::O(BlockName(id)).pos(CellX(p), CellY(p) - height);
      StartFall(id, p, height, p.r);
    }
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c) {
        const int id = Id({r, c});
        auto f = row_of.find(id);
        if (f == row_of.end() || !There(BlockName(id))) continue;
        StartFall(id, {r, c}, CellY({r, c}) - eng::O(BlockName(id)).y(), f->second);
      }
    // With nothing falling no landing would ever call DropEnd, and the turn would hang.
    if (falling_.empty()) DropEnd("");
  }

  void StartFall(int id, Pos to, double height, int row) {
    const std::string name = BlockName(id);
    if (!There(name)) return;
    falling_.insert(name);
    // The height is held at 0 or more because FallTime takes a square root. The keys wait out the
    // delay, fall 8 units too low and settle back in 0.125 s.
    const double d = FallDelay(row), t = FallTime(std::max(0.0, height)), y = CellY(to), from = eng::O(name).y();
    eng::O(name).x(CellX(to));
    Keys(name, 1, {{0, 0, {from}}, {d, 0, {from}}, {d + t, 1, {y + 8}}, {d + t + 0.125, 2, {y}}},
         [this, name] { DropEnd(name); });
  }

  void DropEnd(const std::string& name) {
    falling_.erase(name);
    // Each landing calls this, and only the last one goes on, when no block is left in the air.
    if (!falling_.empty()) return;
    if (!Groups(state.board).empty()) return BlowUp({});
    if (HasMove(state.board)) {
      ControlSetInput();
      // Cleared only here, once no runs are left and a move exists. Until then charges that land
      // early can't close the turn through EventEnd; if they are still flying now, the last of
      // them closes it.
      dropping_ = false;
      EventEnd();
      return;
    }
    NoMoves();
  }

  void NoMoves() {
    LockInput();
    combo_ = 0;
    TextShow({{512, 384}}, "ifo_magicext_no_moves", 100, {1, 1, 0}, 1.5, "ifo_magicext_no_moves");
    ld().StartTimer(1, [this] {
      const double t = DestroyAll();
      // DestroyAll has emptied the board, so this drop deals a whole new one. dropping_ is still
      // set, and runs in the new blocks burst as usual, from combo 1.
      ld().StartTimer(t, [this] { DropDown(); });
    });
  }

  double DestroyAll() {
    std::vector<Pos> cells;
    for (int r = 1; r <= kSize; ++r)
      for (int c = 1; c <= kSize; ++c)
        if (state.board.At({r, c}) > 0) cells.push_back({r, c});
    const size_t n = cells.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t pick = size_t(eng::RandInt(0, int(cells.size()) - 1));
      const Pos p = cells[pick];
      cells.erase(cells.begin() + long(pick));
      const std::string node = NodeAt(p);
      if (!There(node)) {
        Destroy(p, false);
        continue;
      }
      const double s = eng::O(node).scale_x(), from = 0.15 + 0.025 * double(k), to = 0.30 + 0.025 * double(k);
      // Taken off the board at once; the node bursts when its growth ends.
      const int id = Id(p), type = state.board.At(p);
      SetId(p, 0);
      state.board.Set(p, kEmpty);
      Keys(node, 6, {{0, 0, {s, s}}, {from, 0, {s, s}}, {to, 0, {1, 1}}}, [this, id, type] { Burst(id, type, false); });
      if ((k + 1) % 4 == 0) ld().StartTimer("tmr_magicext_sfx_" + node, from, [] { Sfx("aud_blow"); });
    }
    // Block k finishes at 0.30 + 0.025 * k, counted from 0, so the last ends one step before this.
    // For 36 blocks that is 1.175 s against 1.2 s.
    return 0.3 + 0.025 * double(n);
  }

  void EventEnd() {
    // Called both when the blocks settle and when the last charge lands; whichever comes second
    // gets past this test.
    if (pending_ > 0 || charges_ > 0 || dropping_) return;
    if (state.score >= kWinFrom) {
      state.score = kScoreWin;
      BarKick();
      turn_ = false;
      Win();
      return;
    }
    Save();
    turn_ = false;
    EndMove();
    UnlockInput();
  }

  // --- score, charges and texts ---------------------------------------------

  void ChargeCost(const std::vector<eng::Point2>& at, int type, int n) {
    if (n == 0) return;
    const double v = GroupValue(type, n, combo_);
    if (v == 0) return;
    // The worth waits here and reaches the score bit by bit as the charges land.
    pending_ += v;
    std::vector<eng::Point2> spots = at;
    if (spots.empty()) spots.push_back({0, 0});
    TextShow(spots, ValueText(v, combo_), 50, type <= 2 ? std::array<double, 3>{1, 1, 0} : std::array<double, 3>{0, 1, 1},
             0.25, "");
  }

  eng::Point2 FxPos(const std::string& obj) const {
    if (!There(obj) || !There(kRootFx)) return {};
    return eng::O(obj).pos_in(eng::O(kRootFx));
  }

  void Charge(const std::string& block, int type) {
    // Counted even if no particle object can be had. Leg then just waits its time, so Land still
    // takes the count back down.
    ++charges_;
    const std::string fam = Family(type);
    const std::string fx = PoolGet("charge_fx");
    const eng::Point2 from = FxPos(block);
    if (!fx.empty()) {
      const std::array<double, 3> tint = fam == "12" ? std::array<double, 3>{1, 1, 0}
                                         : fam == "34" ? std::array<double, 3>{0, 1, 1}
                                                       : std::array<double, 3>{0.5, 0.5, 1};
      eng::O(fx).color(tint[0], tint[1], tint[2]).z(-33).pos(from.x, from.y);
      eng::O(fx).fx_restart();
    }
    Leg(fx, from, FxPos("obj_magicext_fx_fly_place_" + fam), [this, fx, fam, type] {
      ld().Anim.PlayCheck("anm_magicext_anm_score_" + fam, fam + "_light");
      // Types 3 and 4 stop at their own indicator; the other families fly a second leg from there
      // to the common place.
      if (fam == "34") return Land(fx, type);
      const eng::Point2 at = There(fx) ? eng::Point2{eng::O(fx).x(), eng::O(fx).y()} : eng::Point2{};
      Leg(fx, at, FxPos("obj_magicext_fx_fly_place"), [this, fx, type] { Land(fx, type); });
    });
  }

  void Leg(const std::string& fx, eng::Point2 from, eng::Point2 to, std::function<void()> end) {
    to.x += eng::RandInt(-35, 35);
    to.y += eng::RandInt(-35, 35);
    // About 2000 units per second with a little scatter, so 400 units take near 0.2 s. The lower
    // limit keeps short flights from getting a zero or negative time.
    const double t = std::max(0.01, std::hypot(to.x - from.x, to.y - from.y) / 2000 + eng::RandUniform(-0.05, 0.05));
    if (!There(fx)) return ld().StartTimer(t, std::move(end));
    Keys(fx, 0, {{0, 0, {from.x}}, {t, eng::RandInt(0, 3), {to.x}}});
    Keys(fx, 1, {{0, 0, {from.y}}, {t, eng::RandInt(0, 3), {to.y}}});
    ld().StartTimer(t, std::move(end));
  }

  void Land(const std::string& fx, int type) {
    if (There(fx)) {
      eng::O(fx).fx_stop();
      // The stopped effect stays attached for two seconds before it returns to the pool, so
      // nothing can reuse it sooner.
      ld().StartTimer("tmr_" + fx, 2, [this, fx] { PoolPut(fx); });
    }
    if (Family(type) == "12") ld().Anim.PlayCheck("anm_magicext_anm_life_lighting", "life_lighting");
    --charges_;
    if (type != 3 && type != 4) {
      // Each landing pays half of what is pending, rounded down, and the last adds the rest. With
      // 9 pending and three charges the parts are 4, 2 and 1, then the last 2.
      const double part = std::floor(pending_ / 2);
      state.score += part;
      pending_ -= part;
    }
    BarKick();
    if (charges_ > 0) return;
    // Reached by the last charge whatever its type, so a 3 or 4 landing last still pays out what
    // the others left.
    state.score += pending_;
    pending_ = 0;
    charges_ = 0;
    EventEnd();
  }

  void TextShow(const std::vector<eng::Point2>& at, const std::string& text, double size, std::array<double, 3> colour,
                double show, const std::string& remark) {
    const std::string txt = PoolGet("charge_txt");
    if (txt.empty()) return;
    eng::Point2 mid{};
    for (eng::Point2 p : at) mid = {mid.x + p.x / double(at.size()), mid.y + p.y / double(at.size())};
    Obj o(txt);
    // The text may be a key of the string table or a ready number such as "16x2", which is shown
    // as it stands.
    if (eng::HasStr(text))
      o.text(text);
    else
      o.literal(text);
    o.font_size(size).color(colour[0], colour[1], colour[2]).pos(mid.x, mid.y).alpha(1);
    if (!remark.empty()) ld().ShowBbt(remark);
    const double t = 1 + eng::RandUniform(-0.1, 0.1);
    Keys(txt, 0, {{0, 0, {mid.x}}, {t + show, eng::RandInt(0, 3), {mid.x + eng::RandInt(-15, 15)}}});
    Keys(txt, 1, {{0, 0, {mid.y}}, {t + show, eng::RandInt(0, 3), {mid.y - 100 + eng::RandInt(-15, 15)}}});
    // The fade ends the text's life: it takes down its remark, if it had one, and returns the
    // object to the pool.
    Keys(txt, 8, {{0, 0, {1}}, {t / 2 + show, 0, {1}}, {t + show, 1, {0}}}, [this, txt, remark] {
      if (!remark.empty()) intf().blackbartext_impl.HideAnim();
      PoolPut(txt);
    });
  }

  // --- the life bar ---------------------------------------------------------

  // The bar eases a tenth of the way to the score each frame; it steps only
  // while it still moves, and a change of the score sets it going again.
  void BarKick() {
    if (!bar_running_) BarStep();
  }

  void BarStep() {
    bar_running_ = false;
    if (!There(kBar)) return;
    // Clamped in the score itself and not just on the bar, so penalties can't take it below 0 nor
    // gains above kScoreWin.
    state.score = std::clamp(state.score, 0.0, kScoreWin);
    const double target = std::clamp(state.score / kScoreWin, 0.0001, 1.0);
    // The first step jumps straight to the target. Later ones close a tenth of the gap: from 0.5
    // towards 1 the bar goes to 0.55, then 0.595.
    const double value = bar_value_ ? *bar_value_ + (target - *bar_value_) / 10 : target;
    const bool first = !bar_value_;
    if (!BarSet(value, first)) return;
    bar_running_ = true;
    eng::O(kBar).animate(eng::ch::kAngle, {{0, 0, {0}}, {0, 0, {0}}}, eng::Handler([this] { BarStep(); }));
  }

  bool BarSet(double value, bool first) {
    // A step this small stops the bar. As a step is a tenth of the gap, it comes to rest within
    // about 0.001 of the target.
    if (!first && std::abs(value - bar_value_.value_or(0)) <= 0.0001) return false;
    bar_value_ = value;
    const int frame = int(std::ceil(kBarFrames * value));
    // The video is sought only when the whole frame number changes, though the value moves more
    // finely.
    if (first || frame != bar_frame_) {
      bar_frame_ = frame;
      eng::O(kBar).video_seek(frame);
    }
    return true;
  }

  // The block id in each cell, 0 for none. It must change wherever state.board does.
  std::array<std::array<int, kSize>, kSize> ids_{};
  std::map<int, int> type_of_;
  // Hidden blocks ready for reuse, indexed by type; types start at 1, so slot 0 stays unused.
  std::array<std::deque<int>, kTypes + 1> spare_;
  std::map<std::string, Pool> pools_;
  std::map<std::string, std::string> owner_of_;
  // Nodes still in the air; the drop is over when this is empty.
  std::set<std::string> falling_;
  std::optional<Pos> selected_;
  eng::Random dice_{7};
  int block_counter_ = 0;
  int combo_ = 0;
  int charges_ = 0;
  double pending_ = 0;
  bool dropping_ = false;
  // Set from the start of a swap or reset until it is finished; Click ignores the player
  // meanwhile, and Busy reports it.
  bool turn_ = false;
  std::optional<double> bar_value_;
  int bar_frame_ = 0;
  bool bar_running_ = false;
};

}  // namespace

}  // namespace game::magicext

namespace game {
std::unique_ptr<eng::Module> MakeMgMagicext() { return std::make_unique<magicext::MgMagicext>(); }
}  // namespace game
