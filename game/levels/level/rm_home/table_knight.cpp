/*
 * Runs a puzzle in which a chip, moving like a chess knight, flips the cells it lands on. The
 * board in state is the truth and the sprites follow it: Build sets up the cells and Place draws
 * them. A press or a scripted Move goes through Click, which changes state at once and then plays
 * the chip's travel. Marks opens just the cells in reach for input, so a move begins by closing
 * them all. When the travel ends, Click releases its lock and asks for the win test; PlayWin fades
 * the board and passes on the end call.
 */
#include "game/levels/level/rm_home/table_knight.h"

#include <cmath>
#include <string>

#include "engine/api.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {

using eng::Json;
using eng::Value;

constexpr double kBase = 0.3;   // a placing's time
constexpr double kMove = 0.9;   // a move: three base times
constexpr const char* kChip = "obj_table_mmg_chip";
constexpr const char* kChipShadow = "spr_table_mmg_chip_sh";

// The scripted solution from the begin board, as (row, column).
constexpr std::array<std::array<int, 2>, 23> kMoves = {{
    {3, 3}, {2, 1}, {1, 3}, {3, 2}, {1, 1}, {2, 3}, {3, 1}, {1, 2}, {2, 4}, {4, 3}, {2, 2}, {1, 4},
    {2, 2}, {3, 4}, {4, 2}, {2, 3}, {4, 4}, {2, 3}, {3, 1}, {4, 3}, {2, 2}, {4, 3}, {3, 1},
}};

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_home";
  s.zz = "zz_table";
  s.game = "table";
  s.needs = Requirements("use_raderfigurine");
  s.time = kMove;
  s.moves = static_cast<int>(kMoves.size());
  s.overlay = true;
  s.type = "std";
  return s;
}

std::string Cell(int r, int c, const std::string& part = "") {
  return "obj_table_mmg_cell_" + std::to_string(r) + "_" + std::to_string(c) + part;
}
std::string ValueSprite(int r, int c) { return "spr_table_mmg_cell_" + std::to_string(r) + "_" + std::to_string(c) + "_sh"; }
std::string Square(int r, int c, const char* kind) {
  return "spr_table_mmg_cell_" + std::to_string(r) + "_" + std::to_string(c) + "_l_" + kind;
}

void AlphaTo(const std::string& obj, double to, std::optional<double> time) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  if (!time) {
    o.alpha(to);
    return;
  }
  o.animate("alpha", {{0, 3, {o.alpha()}}, {*time, 3, {to}}});
}

// Seven diagonal groups one after the other, 0.9 s in all.
void Wave(const std::function<std::string(int, int)>& part, bool from_corner, double from, double to, bool one_way) {
  const std::vector<eng::KeyList> keys = ld().Anim.Liquid(kMove, 7, from, to, 0.8, one_way);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) {
      // Groups are the diagonals of equal r + c. From the corner, (1, 1) is in group 1 and (4, 4)
      // in group 7; the other way (1, 1) gets 9 - 1 - 1 = 7 and (4, 4) gets 1.
      const int group = from_corner ? r + c - 1 : 9 - r - c;
      const std::string obj = part(r, c);
      if (eng::Exists(obj) && group >= 1 && group <= static_cast<int>(keys.size()))
        eng::O(obj).animate("alpha", keys[static_cast<size_t>(group - 1)]);
    }
}

}  // namespace

TableKnight::TableKnight() : ChooseLoad("table", "win_table", Setup()) {}

KnightBoard TableKnight::Start() const {
  KnightBoard b;
  for (auto& row : b.cell) row.fill(true);
  // Row 4, column 1, where the chip stands by default, starts off; the other fifteen cells start
  // on.
  b.cell[3][0] = false;
  return b;
}

KnightBoard TableKnight::Solution() const { return KnightBoard{}; }

bool TableKnight::Solved() const {
  for (const auto& row : state.cell)
    for (bool v : row)
      if (v) return false;
  return true;
}

// Four rows of four booleans and the chip's cell as two whole numbers 1-4;
// anything else is refused.
std::optional<KnightBoard> TableKnight::Read(const Json& saved) const {
  // Four rows, then the chip, in the order Write puts them; a change to one needs the same change
  // in the other.
  if (!saved.is_array() || saved.size() != 5) return std::nullopt;
  KnightBoard b;
  for (size_t r = 0; r < 4; ++r) {
    const Json& row = saved[r];
    if (!row.is_array() || row.size() != 4) return std::nullopt;
    for (size_t c = 0; c < 4; ++c) {
      if (!row[c].is_boolean()) return std::nullopt;
      b.cell[r][c] = row[c].get<bool>();
    }
  }
  const Json& chip = saved[4];
  if (!SavedList(chip, 2)) return std::nullopt;
  const std::optional<int> r = SavedWhole(chip[0], 1, 4), c = SavedWhole(chip[1], 1, 4);
  if (!r || !c) return std::nullopt;
  b.r = *r;
  b.c = *c;
  return b;
}

Json TableKnight::Write(const KnightBoard& b) const {
  Json out = Json::array();
  for (const auto& row : b.cell) out.push_back(Json::array({row[0], row[1], row[2], row[3]}));
  out.push_back(Json::array({b.r, b.c}));
  return out;
}

bool TableKnight::Reachable(int r, int c) const {
  // The chip's own cell gives 0 and 0, so it is out of reach. From (4, 1) just (3, 3) and (2, 2)
  // pass.
  const int dr = std::abs(r - state.r), dc = std::abs(c - state.c);
  return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
}

void TableKnight::Build() {
  const std::string tpl = Cell(1, 1);
  if (eng::Exists(tpl)) eng::O(tpl).rect(-59, -59, 118, 118);
  ld().CopyStruct(Value(tpl), Value(Json::array({4, 4})), Value(Json::array({118, 118})));
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) {
      if (!eng::Exists(Cell(r, c))) continue;
      const std::string light = Cell(r, c, "_light");
      eng::O(Cell(r, c))
          .on(eng::Ev::Down, [this, r, c] { Click(r, c); })
          .on(eng::Ev::Enter,
              [light] {
                ld().ShCur(CURSOR_HAND);
                kit::Sfx("aud_mmg_menter3");
                ld().Anim.Light(light, true, 1, 0.2);
              })
          .on(eng::Ev::Leave, [light] {
            ld().ShCur(CURSOR_DEFAULT);
            ld().Anim.Light(light, false, 1, 0.2);
          });
      const bool odd = (r + c) % 2 == 1;
      if (eng::Exists(Square(r, c, "odd"))) {
        eng::Obj sq(Square(r, c, "odd"));
        sq.visible(odd);
        if (r == 1 || r == 3) sq.pos(0, -1);
      }
      if (eng::Exists(Square(r, c, "even"))) {
        eng::Obj sq(Square(r, c, "even"));
        sq.visible(!odd);
        if (r == 3) sq.y(1);
        if (r == 3 && c == 3) sq.x(1);
      }
    }
}

void TableKnight::Place(std::optional<double> time) {
  const std::optional<double> t = time ? std::optional<double>(kBase) : std::nullopt;
  // The value sprite pictures the off state, so a cell that is on has alpha 0.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) AlphaTo(ValueSprite(r, c), state.cell[size_t(r - 1)][size_t(c - 1)] ? 0 : 1, t);
  switch (placing()) {
    case Choice::Place:
      Marks(true);
      ChipTo(0, false);
      break;
    case Choice::Reset:
      ChipTo(kBase, false);
      Wave([](int r, int c) { return Cell(r, c, "_light"); }, true, 0, 1, false);
      break;
    case Choice::Skip:
      AlphaTo(kChip, 0, kBase);
      Wave([](int r, int c) { return Cell(r, c, "_light"); }, true, 0, 1, true);
      break;
  }
}

void TableKnight::Marks(bool show) {
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) {
      const bool on = show && Reachable(r, c);
      const std::string mark = Cell(r, c, "_help");
      if (eng::Exists(mark)) ld().Anim.Set(mark, {{"alpha", on ? 1.0 : 0.0}}, 0.1);
      // Input follows the mark: this is where a press out of reach is stopped, since Click checks
      // the range but not Reachable.
      if (eng::Exists(Cell(r, c))) eng::O(Cell(r, c)).input(on);
    }
}

// The chip lifts, travels and lands; a knight's move goes along the row,
// then the column, a placing straight.
void TableKnight::ChipTo(double time, bool knight) {
  // state must already hold the new cell, as the target is read from it.
  const std::string target = Cell(state.r, state.c);
  if (!eng::Exists(kChip) || !eng::Exists(target)) return;
  const double tx = eng::O(target).x(), ty = eng::O(target).y();
  if (time <= 0) {
    eng::O(kChip).pos(tx, ty).alpha(1);
    return;
  }
  const double T = time;
  if (eng::Exists(kChipShadow))
    eng::O(kChipShadow).animate("alpha", {{0, 0, {1}}, {0.2 * T, 0, {0}}, {0.8 * T, 0, {0}}, {T, 0, {1}}});
  eng::O(kChip).alpha(1).animate("scale_xy", {{0, 0, {1, 1}}, {0.2 * T, 0, {1.1, 1.1}}, {0.8 * T, 0, {1.1, 1.1}}, {T, 0, {1, 1}}});
  // Travel starts after the lift. For a move T is 0.9: the chip leaves at 0.18, turns at 0.45 and
  // arrives at 0.72, just as its scale begins to come down. The start position is read at
  // departure, and the chip is looked up again because it may be gone by then.
  kit::After(0.2 * T, [T, tx, ty, knight] {
    if (!eng::Exists(kChip)) return;
    eng::Obj chip(kChip);
    const double sx = chip.x(), sy = chip.y();
    if (knight)
      chip.animate("pos_xy", {{0, 3, {sx, sy}}, {0.3 * T, 3, {tx, sy}}, {0.6 * T, 3, {tx, ty}}});
    else
      chip.animate("pos_xy", {{0, 3, {sx, sy}}, {T, 3, {tx, ty}}});
  });
}

void TableKnight::Click(int r, int c) {
  if (!playable() || r < 1 || r > 4 || c < 1 || c > 4) return;
  BeginMove();
  SharedLock lock = TakeShared();
  kit::Sfx("aud_chess_clk");
  bool& v = state.cell[size_t(r - 1)][size_t(c - 1)];
  v = !v;
  state.r = r;
  state.c = c;
  Marks(false);
  ChipTo(kMove, true);
  const std::string value = ValueSprite(r, c);
  const double to = v ? 0 : 1;
  // The wait of 0.6 plus the kBase fade of 0.3 ends at 0.9, together with the move.
  kit::After(0.6, [value, to] { AlphaTo(value, to, kBase); });
  // The lock is captured so that it is held through the travel; the win test comes after EndMove,
  // when the chip has landed.
  kit::After(kMove, [this, lock] {
    lock->Release();
    EndMove();
    WinTest();
  });
}

void TableKnight::Move(int n) {
  if (n < 1 || n > static_cast<int>(kMoves.size())) return;
  // The list relies on the begin board. Its 23 landings touch (2, 2), (2, 3), (3, 1) and (4, 3)
  // three times and eleven other cells once, so each of the fifteen cells that start on flips an
  // odd number of times, while (4, 1) is never touched and stays off.
  Click(kMoves[size_t(n - 1)][0], kMoves[size_t(n - 1)][1]);
}

void TableKnight::PlayWin(bool skipped, std::function<void()> end) {
  if (!skipped) kit::Sfx("reserved/aud_mmg_win");
  AlphaTo(kChip, 0, kBase);
  // The end call waits kMove, the length the wave is given too, so it comes as the fade is over.
  ld().StartTimer(kMove, std::move(end), true);
  Wave([](int r, int c) { return ValueSprite(r, c); }, false, 1, 0, true);
  // A skip has lit the cells in Place, so their lights must go out here as well.
  if (skipped) Wave([](int r, int c) { return Cell(r, c, "_light"); }, false, 1, 0, true);
}

}  // namespace game
