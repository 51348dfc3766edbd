/*
 * Runs a swap puzzle on eight slots in two rows of four, where two clicks exchange the symbols of
 * the chosen slots and lights show how near the board is to its solution. Build records each
 * slot's pose and lays fixed click areas over the slots; Click then changes the board in state,
 * and SetPos and Lights bring the sprites after it. LightsOf and ReadBoard are plain functions of
 * a board and touch no scene object. Start, Solution, Read, Write, Place, Move and PlayWin are the
 * overrides through which the ChooseLoad base works with the board.
 */
#include "game/levels/levelext/rm_towngatesext/warriorext.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/cursors.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using kit::After;
using kit::Lock;
using kit::Sfx;

// Seconds of a whole swap: the first half fades the symbols out, the second fades them in at their
// new slots.
constexpr double kTime = 0.5;
constexpr const char* kCreator = "obj_warriorext_logic_case_creator_root";
// The neighbour pairs by their first slot (from 1).
constexpr std::array<int, 6> kPairs = {1, 2, 3, 5, 6, 7};
// The scripted solution from the begin board.
constexpr std::array<std::pair<int, int>, 6> kScript = {{{4, 6}, {3, 7}, {8, 1}, {2, 8}, {3, 5}, {2, 3}}};

// Each symbol has three sprites: the plain one, part a for the hover light and part b for the
// glow.
std::string Symbol(int s, const char* part = "") { return "spr_warriorext_symbol_" + std::to_string(s) + part; }
std::string Oval(int k) { return "spr_warriorext_lightoval_" + std::to_string(k); }
std::string Chain(int j) { return "spr_warriorext_lightchain_" + std::to_string(j); }

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_towngatesext";
  s.zz = "zz_warriorext";
  s.game = "warriorext";
  s.needs = Requirements("use_ringext");
  s.time = kTime;
  // Taken from the script's length, so the count of moves and what Move accepts stay the same.
  s.moves = int(kScript.size());
  // A console press while a step waits still counts: the waiting step
  // plays the swap of the latest count.
  s.skip_ahead = true;
  s.overlay = true;
  return s;
}

// Fades from where the alpha stands now; a missing object is left alone.
void FadeTo(const std::string& obj, double to, double time) {
  if (eng::Exists(obj)) kit::Fade(obj, eng::O(obj).alpha(), to, time);
}

}  // namespace

// Reads slots and symbols from 1, the arrays from 0. The begin board 3 8 7 6 / 2 4 5 1 lights
// nothing at all.
SwapLights LightsOf(const SwapBoard& b) {
  SwapLights l;
  auto at = [&b](int slot) { return b.board[size_t(slot - 1)]; };
  for (int i = 1; i <= 8; ++i) {
    const int s = at(i);
    const bool row_end = i == 4 || i == 8, row_start = i == 1 || i == 5;
    // The row tests keep slots 4 and 5 from counting as neighbours: symbol 5 in slot 4 stays dark,
    // while symbol 3 there glows.
    l.glow[size_t(i - 1)] = s == i || (s == i + 1 && !row_end) || (s == i - 1 && !row_start);
  }
  // No pair starts at slot 4, as 4 and 5 lie in different rows. After five scripted moves slots 2
  // and 3 hold 3 and 2, so oval 2 is lit although the board is not yet solved.
  for (size_t k = 0; k < kPairs.size(); ++k) {
    const int a = kPairs[k];
    const bool first = at(a) == a || at(a) == a + 1, second = at(a + 1) == a + 1 || at(a + 1) == a;
    l.oval[k] = (at(a) == a && at(a + 1) == a + 1) || (at(a) == a + 1 && at(a + 1) == a);
    l.chain[2 * k] = first;
    l.chain[2 * k + 1] = second;
  }
  return l;
}

std::optional<SwapBoard> ReadBoard(const eng::Json& saved) {
  if (!saved.is_array() || saved.size() != 8) return std::nullopt;
  SwapBoard b;
  std::array<bool, 8> seen{};
  for (size_t i = 0; i < 8; ++i) {
    const eng::Json& v = saved[i];
    const std::optional<int> s = SavedWhole(v, 1, 8);
    // A repeated symbol would mean another is missing, and such a board could never be solved.
    if (!s || seen[size_t(*s - 1)]) return std::nullopt;
    seen[size_t(*s - 1)] = true;
    b.board[i] = *s;
  }
  return b;
}

WarriorSwap::WarriorSwap() : ChooseLoad("warriorext", "win_warriorext", Setup()) {}

eng::Json WarriorSwap::Write(const SwapBoard& s) const {
  eng::Json out = eng::Json::array();
  for (int v : s.board) out.push_back(v);
  return out;
}

// The poses are read from the sprites where the scene put them, symbol i standing on slot i, so
// this must run before Place moves any.
void WarriorSwap::Build() {
  for (int i = 1; i <= 8; ++i) {
    if (eng::Exists(Symbol(i))) {
      eng::Obj spr(Symbol(i));
      pos_[size_t(i - 1)] = {spr.x(), spr.y(), spr.angle()};
    }
    const Pose& p = pos_[size_t(i - 1)];
    if (eng::Exists(kCreator)) {
      eng::Obj click = eng::Create(eng::Kind::Node, "obj_warriorext_symbol_" + std::to_string(i), eng::O(kCreator));
      click.pos(p.x, p.y).rect(-23, -23, 46, 46).input(true);
      // The areas belong to slots and never move; each handler looks up the slot's present symbol
      // in state.
      click.on(eng::Ev::Down, [this, i] { Click(i); })
          .on(eng::Ev::Enter, [this, i] { Enter(i); })
          .on(eng::Ev::Leave, [this, i] { Leave(i); });
    }
    if (eng::Exists(Symbol(i))) eng::O(Symbol(i)).z(1);
    if (eng::Exists(Symbol(i, "b"))) eng::O(Symbol(i, "b")).z(2).blend(2).pos(p.x, p.y);
    if (eng::Exists(Symbol(i, "a"))) eng::O(Symbol(i, "a")).z(3).alpha(0).blend(2).pos(p.x, p.y);
  }
  for (int k = 1; k <= 6; ++k)
    if (eng::Exists(Oval(k))) eng::O(Oval(k)).blend(2);
  for (int j = 1; j <= 12; ++j)
    if (eng::Exists(Chain(j))) eng::O(Chain(j)).blend(2);
}

// Without a time the symbol's sprites jump to the slot. With one they fade out, move while unseen,
// and only the plain sprite fades back: the glow is left to Lights and the hover light stays out.
void WarriorSwap::SetPos(int slot, std::optional<double> time) {
  const int s = state.board[size_t(slot - 1)];
  const Pose p = pos_[size_t(slot - 1)];
  const std::string parts[3] = {Symbol(s), Symbol(s, "a"), Symbol(s, "b")};
  if (!time) {
    for (const std::string& o : parts)
      if (eng::Exists(o)) eng::O(o).pos(p.x, p.y).angle(p.angle);
    return;
  }
  const double half = *time / 2;
  for (const std::string& o : parts) FadeTo(o, 0, half);
  // Names and pose are copied, so the delayed step moves the symbols it faded even if the board
  // has changed since.
  After(half, [parts, p, half] {
    for (const std::string& o : parts)
      if (eng::Exists(o)) eng::O(o).pos(p.x, p.y).angle(p.angle);
    FadeTo(parts[0], 1, half);
  });
}

void WarriorSwap::Place(std::optional<double> time) {
  for (int slot = 1; slot <= 8; ++slot) SetPos(slot, time);
  if (!time) {
    Lights(std::nullopt);
    return;
  }
  // The lights wait for the half in which the sprites have moved, or glows would rise at the old
  // places.
  After(*time / 2, [this, time] { Lights(*time / 2); });
}

void WarriorSwap::Lights(std::optional<double> time) {
  const SwapLights l = LightsOf(state);
  bool sounded = false;
  auto put = [&](const std::string& obj, bool on, bool sounds) {
    if (!eng::Exists(obj)) return;
    const double to = on ? 1 : 0;
    if (!time) {
      // A fade still running would overwrite the alpha set here.
      eng::O(obj).stop_animation(eng::ch::kAlpha);
      eng::O(obj).alpha(to);
      return;
    }
    // One sound per call at most, and only for a glow that is not yet fully lit.
    if (sounds && on && !sounded && eng::O(obj).alpha() < 1) {
      sounded = true;
      Sfx("aud_mmg_menter1");
    }
    FadeTo(obj, to, *time);
  };
  for (int i = 1; i <= 8; ++i) put(Symbol(state.board[size_t(i - 1)], "b"), l.glow[size_t(i - 1)], true);
  for (int k = 1; k <= 6; ++k) put(Oval(k), l.oval[size_t(k - 1)], false);
  for (int j = 1; j <= 12; ++j) put(Chain(j), l.chain[size_t(j - 1)], false);
}

void WarriorSwap::Enter(int slot) {
  if (slot < 1 || slot > 8) return;
  ld().ShCur(CURSOR_HAND);
  ld().Anim.Light(Symbol(state.board[size_t(slot - 1)], "a"), true, 1.0, 0.3);
  Sfx("aud_mmg_menter2");
}

void WarriorSwap::Leave(int slot) {
  if (slot < 1 || slot > 8) return;
  ld().ShCur(CURSOR_DEFAULT);
  // The selected slot keeps its light when the pointer goes, which marks it as chosen.
  if (slot != chosen_) ld().Anim.Light(Symbol(state.board[size_t(slot - 1)], "a"), false, 1.0, 0.3);
}

void WarriorSwap::Click(int slot) {
  if (slot < 1 || slot > 8 || phase() != MmgPhase::Idle) return;
  if (!chosen_) {
    Sfx("aud_mmg_clk10");
    chosen_ = slot;
    return;
  }
  // A second click on the same slot only drops the selection; its light goes out in Leave.
  if (chosen_ == slot) {
    chosen_ = 0;
    return;
  }
  const int other = chosen_;
  chosen_ = 0;
  // The lock is held through both fades, and the delayed steps share it until the symbols have
  // arrived.
  SharedLock lock = TakeShared();
  BeginMove();
  std::swap(state.board[size_t(other - 1)], state.board[size_t(slot - 1)]);
  Sfx("aud_mmg_clk11");
  SetPos(other, kTime);
  SetPos(slot, kTime);
  After(kTime / 2, [this] { Lights(kTime / 2); });
  After(kTime, [this, lock] {
    lock->Release();
    EndMove();
    WinTest();
  });
}

void WarriorSwap::Move(int n) {
  if (n < 1 || n > int(kScript.size())) return;
  // A selection left by the player would turn the first scripted click into a swap of its own.
  ClearSelection();
  Click(kScript[size_t(n - 1)].first);
  Click(kScript[size_t(n - 1)].second);
}

// A wave over the glows from the pair of 1 and 8 inwards, the ovals
// pulsing, and the input held until the room's win action.
void WarriorSwap::PlayWin(bool, std::function<void()> end) {
  const std::vector<eng::KeyList> wave = ld().Anim.Liquid(4 * kTime, 4, 1, 0, 0.8);
  for (int k = 1; k <= 4 && k <= int(wave.size()); ++k)
    for (int s : {k, 9 - k})
      if (eng::Exists(Symbol(s, "b"))) eng::O(Symbol(s, "b")).animate(eng::ch::kAlpha, wave[size_t(k - 1)]);
  for (int k = 1; k <= 6; ++k)
    if (eng::Exists(Oval(k)))
      eng::O(Oval(k)).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.5, 0, {0.5}}, {1.0, 0, {1}}}, {}, eng::AnimOptions{true, false});
  Sfx("reserved/aud_mmg_win");
  ld().StartTimer(4 * kTime, std::move(end), true);
}

}  // namespace game
