/*
 * Holds a grid of symbol numbers, turns it by one arrow press at a time and shows each turn as
 * sliding sprites. The functions in doors work on plain grids; the class applies them to its
 * inherited state. Build wires the arrows, Place puts the sprites where state says, and Click
 * slides them, updates state and tests for the win once the slide's time is over. The scripted
 * moves go through the same Click, so they meet the same check on the phase.
 */
#include "game/levels/level/rm_hall/room_doors.h"

#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace doors {

// Works on its own copy, and the symbol pushed off the end wraps round to the start. On the begin
// grid, arrow 4 changes column 1 from 12, 5, 9 to 9, 12, 5.
DoorGrid Turn(DoorGrid g, int arrow) {
  if (arrow >= 1 && arrow <= kRows) {
    auto& row = g[size_t(arrow - 1)];
    row = {row[3], row[0], row[1], row[2]};
  } else if (arrow > kRows && arrow <= kArrows) {
    const size_t c = size_t(arrow - kRows - 1);
    const int bottom = g[2][c];
    g[2][c] = g[1][c];
    g[1][c] = g[0][c];
    g[0][c] = bottom;
  }
  return g;
}

// The other two rows are free: kSolve ends with 3, 4, 7, 1 on top and 5, 6, 2, 8 at the bottom,
// unlike kWon, and still wins.
bool Solved(const DoorGrid& g) { return g[kWinLine - 1] == kWon[kWinLine - 1]; }

std::optional<DoorGrid> Read(const eng::Json& j) {
  if (!j.is_array() || j.size() != size_t(kRows)) return std::nullopt;
  DoorGrid g{};
  std::set<int> seen;
  for (size_t r = 0; r < size_t(kRows); ++r) {
    const eng::Json& row = j[r];
    if (!row.is_array() || row.size() != size_t(kCols)) return std::nullopt;
    for (size_t c = 0; c < size_t(kCols); ++c) {
      const std::optional<int> v = SavedWhole(row[c], 1, kRows * kCols);
      // Twelve cells without a repeat, out of twelve possible numbers, hold each symbol exactly
      // once. Place and Click need that, as there is one sprite per number.
      if (!v || !seen.insert(*v).second) return std::nullopt;
      g[r][c] = *v;
    }
  }
  return g;
}

eng::Json Write(const DoorGrid& g) {
  eng::Json out = eng::Json::array();
  for (const auto& row : g) out.push_back(eng::Json::array({row[0], row[1], row[2], row[3]}));
  return out;
}

}  // namespace doors

using namespace doors;

namespace {

constexpr double kX0 = -166, kY0 = -147, kStepX = 100, kStepY = 89;
constexpr double kSymbolZ = 35, kArrowZ = 50;

// Columns and rows count from 1: columns stand at -166, -66, 34 and 134, rows at -147, -58 and 31.
double X(int c) { return kX0 + kStepX * (c - 1); }
double Y(int r) { return kY0 + kStepY * (r - 1); }

std::string Symbol(int k) { return "spr_roomdoors_symb_" + std::to_string(k); }
std::string Twin(int k) { return Symbol(k) + "_dop"; }
std::string Arrow(int n) { return "obj_roomdoors_arr_" + std::to_string(n); }

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_hall";
  s.zz = "zz_roomdoors";
  s.game = "roomdoors";
  s.needs = Requirements("use_chulk");
  s.time = kPlace;
  s.moves = int(kSolve.size());
  s.overlay = true;
  s.type = "std";
  return s;
}

// Slides the object along one axis by `by` over a move's time.
void Slide(const std::string& obj, const char* axis, double from, double by, std::function<void()> end) {
  // A missing sprite still gets its end callback, after the same time as a real slide.
  if (!eng::Exists(obj)) {
    kit::After(kMove, std::move(end));
    return;
  }
  eng::O(obj).animate(axis, {{0, 0, {from}}, {kMove, 0, {from + by}}}, eng::Handler(std::move(end)));
}

}  // namespace

RoomDoors::RoomDoors() : ChooseLoad("win_roomdoors_game", "win_roomdoors", Setup()) {}

void RoomDoors::Build() {
  for (int n = 1; n <= kArrows; ++n) {
    if (!eng::Exists(Arrow(n))) continue;
    eng::O(Arrow(n))
        .on(eng::Ev::Down, [this, n] { Click(n); })
        .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
        .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); })
        .input(true)
        .z(kArrowZ);
  }
  for (int k = 1; k <= kRows * kCols; ++k)
    if (eng::Exists(Symbol(k))) eng::O(Symbol(k)).z(kSymbolZ);
}

void RoomDoors::Place(std::optional<double> time) {
  // The blink's callback comes after start_ is cleared below, so a finished blink leaves it true
  // and the next reset in a row does not blink.
  if (placing() == Choice::Reset && !start_)
    for (int k = 1; k <= kRows * kCols; ++k)
      if (eng::Exists(Symbol(k)))
        eng::O(Symbol(k)).animate("alpha", {{0, 0, {1}}, {0.5, 0, {0}}, {1, 0, {1}}}, [this] { start_ = true; });
  start_ = false;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const std::string obj = Symbol(state[size_t(r - 1)][size_t(c - 1)]);
      if (!eng::Exists(obj)) continue;
      if (!time) {
        // A slide still running would go on moving the sprite after the jump.
        for (const char* ch : {"pos_x", "pos_y"}) eng::O(obj).stop_animation(ch);
        eng::O(obj).pos(X(c), Y(r));
        continue;
      }
      ld().Anim.Set(obj, {{"pos_x", X(c)}, {"pos_y", Y(r)}}, *time);
    }
}

void RoomDoors::Click(int n) {
  if (n < 1 || n > kArrows || phase() != MmgPhase::Idle) return;
  start_ = true;
  LockInput();
  BeginMove();
  kit::Sfx("aud_mmg_clk4");
  // The symbol that leaves at the far end comes in at the near one; its
  // twin stands where it was and slides out.
  const bool row = n <= kRows;
  const int line = row ? n : n - kRows;
  const int leaving = row ? state[size_t(line - 1)][3] : state[2][size_t(line - 1)];
  if (eng::Exists(Symbol(leaving))) {
    if (row)
      eng::O(Symbol(leaving)).x(X(1) - kStepX);
    else
      eng::O(Symbol(leaving)).y(Y(1) - kStepY);
  }
  // The twin's place is relative to its symbol. In a row the symbol waits at -266, so an offset of
  // 400 puts the twin at 134, the last column, and both then move together.
  if (eng::Exists(Twin(leaving)))
    eng::O(Twin(leaving)).pos(row ? kStepX * kCols : 0, row ? 0 : kStepY * kRows).alpha(1);
  const int count = row ? kCols : kRows;
  for (int i = 1; i <= count; ++i) {
    const int k = row ? state[size_t(line - 1)][size_t(i - 1)] : state[size_t(i - 1)][size_t(line - 1)];
    const double from = k == leaving ? (row ? X(1) - kStepX : Y(1) - kStepY) : (row ? X(i) : Y(i));
    Slide(Symbol(k), row ? "pos_x" : "pos_y", from, row ? kStepX : kStepY, [leaving] {
      if (eng::Exists(Twin(leaving))) eng::O(Twin(leaving)).pos(0, 0);
    });
  }
  const std::string flash = "spr_roomdoors_arr_" + std::to_string(n) + "_sh";
  if (eng::Exists(flash)) eng::O(flash).animate("alpha", {{0, 0, {0}}, {0.2, 0, {1}}, {0.4, 0, {0}}});
  // Comes after the loop, which reads the old places from state; the sprites arrive at the new
  // ones kMove later.
  state = Turn(state, n);
  kit::After(kMove, [this] {
    EndMove();
    WinTest();
  });
}

void RoomDoors::PlayWin(bool, std::function<void()> end) {
  LockInput();
  kit::Sfx("reserved/aud_mmg_win");
  // Symbols 9 to 12 are the ones that make up the winning row.
  for (int k = 9; k <= 12; ++k) {
    const std::string glow = Symbol(k) + "_light";
    if (!eng::Exists(glow)) continue;
    eng::O(glow).blend(2);
    ld().Anim.Light(glow, true, 2, 1);
  }
  // The glow holds before the doors open; the input stays locked, and the
  // room's win takes it over.
  kit::After(kHold, [this, end = std::move(end)] {
    UnlockInput();
    end();
  });
}

void RoomDoors::Move(int n) {
  // Steps count from 1 to 8; a number outside that does nothing.
  if (n >= 1 && n <= int(kSolve.size())) Click(kSolve[size_t(n - 1)]);
}

}  // namespace game
