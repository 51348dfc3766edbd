/*
 * Runs two boards on which seven tiles are swapped until slot n holds tile n. A click goes through
 * TileGame::Click, which changes the state first, animates the tiles and lights toward it, and
 * tests for the win once the flight is over. Reset and skip share Move, which ends in Settle. A
 * win plays a wave and then calls the board's event on the room, where EntrypointTiles runs the
 * closing animation. The TileBoard constants hold what differs, and the games keep references to
 * them.
 */
#include "game/levels/level/rm_entrypoint/entrypoint_tiles.h"

#include <algorithm>
#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using kit::After;
using kit::Sfx;

constexpr const char* kRoom = "rm_entrypoint";
// Moves take half of this, 0.25 s, and the win wave three times this, 1.5 s.
constexpr double kBase = 0.5;
constexpr double kMove = kBase / 2;
constexpr double kWave = 3 * kBase;
constexpr double kChosenAlpha = 0.5;
constexpr double kSwell = 1.1;
constexpr TileLayout kSolved = {1, 2, 3, 4, 5, 6, 7};
// The window's slots and the lights between them, in the tiles' parent.
constexpr double kWindowSlotX[7] = {-216, -144, -72, 0, 72, 144, 216};
constexpr double kWindowSlotY = -69;
constexpr eng::Point2 kWindowLights[6] = {{-197, 95}, {-127, 95}, {-54, 95}, {25, 95}, {103, 95}, {189, 95}};
constexpr const char* kWindowLightPicture = "assets/levels/level/rm_entrypoint/zz_window/mmg/light";



void Cursor(int c) {
  if (CommonImpl* impl = CommonImpl::Get()) impl->ShCur(c);
}

// The same values on both scale axes.
eng::KeyList BothAxes(eng::KeyList keys) {
  for (eng::Key& k : keys)
    if (k.v.size() == 1) k.v.push_back(k.v[0]);
  return keys;
}

}  // namespace

// The script solves the start layout: 2 4 5 6 1 7 3, after (4,6) 2 6 5 4 1 7 3, after (5,3) 2 6 3
// 4 1 7 5, and after the sixth pair 1 to 7. Pairs name tiles, not slots, so a changed start needs
// a new script.
const TileBoard kWindowBoard = {"window", "win_window", "zz_window", "spr_window_mmg_", "spr_window_mmg_light_", 6,
                                true,     {2, 4, 5, 6, 1, 7, 3},
                                {{4, 6}, {5, 3}, {6, 7}, {1, 2}, {5, 7}, {5, 2}}};
const TileBoard kKnightBoard = {"knight", "win_knight", "zz_knight", "spr_knight_", "spr_knight_light_", 7,
                                false,    {7, 3, 4, 5, 1, 2, 6},
                                {{1, 5}, {2, 6}, {3, 4}, {7, 2}, {2, 4}, {1, 4}}};

// Seven entries, whole, within 1 to 7 and without repeats, can only be a full ordering. A layout
// beginning 1, 1 fails at the second insert.
bool TileLayoutValid(const eng::Json& saved) {
  if (!saved.is_array() || saved.size() != 7) return false;
  std::set<int> seen;
  for (const eng::Json& v : saved) {
    const std::optional<int> n = SavedWhole(v, 1, 7);
    if (!n || !seen.insert(*n).second) return false;
  }
  return true;
}

TileGame::TileGame(const TileBoard& board) : MmgGame(board.game, board.event, "std"), board_(board) {}

std::optional<TileLayout> TileGame::Read(const eng::Json& saved) const {
  if (!TileLayoutValid(saved)) return std::nullopt;
  TileLayout out{};
  for (size_t i = 0; i < 7; ++i) out[i] = *SavedWhole(saved[i], 1, 7);
  return out;
}

eng::Json TileGame::Write(const TileLayout& s) const { return eng::Json(std::vector<int>(s.begin(), s.end())); }

// Slots count from 1, while the state's index counts from 0. 0 means not found; Click subtracts 1
// from the result, so it relies on the state being a full ordering.
int TileGame::SlotOf(int tile) const {
  for (int i = 0; i < 7; ++i)
    if (state[i] == tile) return i + 1;
  return 0;
}

// On the pairs board the order within a pair does not matter: tiles 2, 1 in slots 1, 2 light n =
// 1. Tiles 5, 6 in slots 3, 4 leave light 3 dark, as they are neighbours in the wrong place. The
// bound of 6 lights keeps state[n] within the array.
bool TileGame::LightRule(int n) const {
  if (n < 1 || n > board_.lights) return false;
  if (!board_.pairs) return state[n - 1] == n;
  const int a = state[n - 1], b = state[n];
  return std::min(a, b) == n && std::max(a, b) == n + 1;
}

void TileGame::Prepare() {
  // Once per level load: building is no step of the kit's to claim.
  if (prepared_) return;
  prepared_ = true;
  for (int i = 0; i < 7; ++i) {
    if (board_.pairs) {
      slots_[i] = {kWindowSlotX[i], kWindowSlotY};
    } else {
      // The scene stands the knight's tiles in the start layout.
      eng::Obj t(TileName(board_.start[i]));
      // Slot i is wherever tile start[i] stands in the scene, so this must be read before Place
      // moves a tile.
      slots_[i] = t.exists() ? eng::Point2{t.x(), t.y()} : eng::Point2{};
    }
  }
  if (board_.pairs)
    for (int n = 1; n <= 6; ++n)
      if (eng::Exists(LightName(n))) eng::O(LightName(n)).pos(kWindowLights[n - 1].x, kWindowLights[n - 1].y);
  for (int n = 1; n <= 7; ++n) {
    eng::Obj tile(TileName(n));
    if (!tile.exists()) {
      eng::Log("Error: " + board_.game + " tiles: no " + TileName(n));
      continue;
    }
    const std::string name = TileName(n);
    tile.input(true);
    tile.on(eng::Ev::Down, [this, name] { Click(name); });
    tile.on(eng::Ev::Enter, [] { Cursor(CURSOR_HAND); });
    tile.on(eng::Ev::Leave, [] { Cursor(CURSOR_DEFAULT); });
    const std::string light = name + "_light";
    // The highlight is a copy of the tile laid over it and starts invisible. Its input and
    // handlers are off, so presses still reach the tile.
    if (!eng::Exists(light)) {
      eng::Obj copy = eng::Clone(tile, light, tile);
      copy.pos(0, 0).blend(2).alpha(0).input(false).off(eng::Ev::Down).off(eng::Ev::Enter).off(eng::Ev::Leave);
      for (eng::Obj child : copy.children()) child.del();
      if (board_.pairs) copy.res(kWindowLightPicture);
    }
    if (eng::Exists(LightName(n))) eng::O(LightName(n)).alpha(0).blend(0);
  }
}

// Brings the screen in line with the state at once, after a load and after Move's flight. It also
// turns on the lights that SetLight put out.
void TileGame::Place() {
  Prepare();
  for (int i = 0; i < 7; ++i) {
    eng::Obj t(TileName(state[i]));
    if (t.exists()) t.pos(slots_[i].x, slots_[i].y).scale(1);
    if (eng::Exists(LightName(i + 1))) eng::O(LightName(i + 1)).alpha(LightRule(i + 1) ? 1 : 0);
  }
  if (chosen_) Highlight(chosen_, kChosenAlpha);
}

void TileGame::Highlight(int tile, double alpha) {
  const std::string light = TileName(tile) + "_light";
  if (eng::Exists(light)) eng::O(light).alpha(alpha);
}

// A light visited by a move or a reset: it sounds when it will be lit and is
// off now, then goes off until the move ends.
void TileGame::SetLight(int n, bool sound_if_lit) {
  // Click asks for light 0 when slot 1 is involved, having no left neighbour.
  if (n < 1 || !eng::Exists(LightName(n))) return;
  eng::Obj l(LightName(n));
  // The state must already hold the new layout here, while the light's alpha still shows the old
  // one; the chime depends on comparing the two.
  if (sound_if_lit && LightRule(n) && l.alpha() == 0) Sfx("aud_mmg_glow1");
  l.alpha(0);
}

// The tile swells to 1.1 halfway and returns to 1. One that is already in its slot only pulses; a
// moving one is raised above the others until it lands.
void TileGame::Fly(int tile, int slot, double time) {
  eng::Obj t(TileName(tile));
  if (!t.exists() || slot < 1) return;
  const eng::Point2 to = slots_[slot - 1];
  const double s = t.scale_x();
  t.animate(eng::ch::kScale, BothAxes({{0, 3, {s}}, {time / 2, 3, {kSwell}}, {time, 3, {1}}}));
  if (t.x() == to.x && t.y() == to.y) return;
  t.z(1);
  const std::string name = t.name();
  t.animate(eng::ch::kPos, {{0, 0, {t.x(), t.y()}}, {time, 0, {to.x, to.y}}}, [name] {
    if (eng::Exists(name)) eng::O(name).z(0);
  });
}

void TileGame::Click(const std::string& name) {
  if (!playable() || phase() == MmgPhase::Moving) return;
  int tile = 0;
  for (int n = 1; n <= 7; ++n)
    if (TileName(n) == name) tile = n;
  if (!tile) return;
  // A first click chooses a tile, and a second click on the same tile drops the choice; neither
  // touches the state.
  if (!chosen_ || chosen_ == tile) {
    const bool choose = !chosen_;
    Highlight(tile, choose ? kChosenAlpha : 0);
    Sfx("aud_mmg_clk5");
    chosen_ = choose ? tile : 0;
    return;
  }
  Highlight(chosen_, 0);
  SharedLock lock = TakeShared();
  Sfx("aud_mmg_clk4");
  // Both slots are read before the swap. From the window's start, with 4 chosen and 6 clicked, s1
  // is 4 and s2 is 2, so tile 4 flies to slot 4 and tile 6 to slot 2.
  const int s1 = SlotOf(tile), s2 = SlotOf(chosen_);
  std::swap(state[s1 - 1], state[s2 - 1]);
  Fly(chosen_, s1, kMove);
  Fly(tile, s2, kMove);
  if (board_.pairs) {
    // Light n looks at slots n and n + 1, so a change in slot s concerns lights s and s - 1.
    for (int n : {s1, s1 - 1, s2, s2 - 1}) SetLight(n, true);
  } else {
    SetLight(s1, false);
    SetLight(s2, false);
  }
  chosen_ = 0;
  BeginMove();
  // The callback holds the shared lock through the flight and releases it before the win test, as
  // OnWin locks input by itself.
  After(kMove, [this, s1, s2, lock] {
    if (board_.pairs) {
      for (int n : {s1, s2, s1 - 1, s2 - 1})
        if (n >= 1 && eng::Exists(LightName(n))) eng::O(LightName(n)).alpha(LightRule(n) ? 1 : 0);
    } else {
      // Tile 4 comes home without a chime.
      if ((state[s1 - 1] == s1 && s1 != 4) || (state[s2 - 1] == s2 && s2 != 4)) Sfx("aud_mmg_glow1");
      for (int n : {s1, s2})
        if (eng::Exists(LightName(n))) eng::O(LightName(n)).alpha(LightRule(n) ? 1 : 0);
    }
    lock->Release();
    EndMove();
    WinCheck(false);
  });
}

// An unsolved layout is saved; a solved or skipped one goes to Win instead.
void TileGame::WinCheck(bool skip) {
  if (state == kSolved || skip) {
    Sfx("reserved/aud_mmg_win");
    Win();
    return;
  }
  Save();
}

// The wave runs over the window's lights or the knight's tile highlights, and the knight's slot
// lights fade out meanwhile. The seventh wave entry has no light on the window and is passed over.
void TileGame::OnWin() {
  std::vector<eng::KeyList> wave =
      board_.pairs ? ld().Anim.Liquid(kWave, 7, 0, 1, 0.85) : ld().Anim.Liquid(kWave, 7, 0, kChosenAlpha, 0.85);
  for (int i = 1; i <= 7 && i <= int(wave.size()); ++i) {
    const std::string target = board_.pairs ? LightName(i) : TileName(i) + "_light";
    if (eng::Exists(target)) eng::O(target).animate(eng::ch::kAlpha, wave[i - 1]);
    if (!board_.pairs && eng::Exists(LightName(i)))
      eng::O(LightName(i)).animate(eng::ch::kAlpha, {{0, 3, {1}}, {kBase, 3, {0}}});
  }
  // The room's win takes the lock over.
  LockInput();
  After(kWave, [this] {
    UnlockInput();
    eng::CallIf(kRoom, board_.event);
  });
}

void TileGame::Move(bool skip) {
  if (chosen_) Highlight(chosen_, 0);
  chosen_ = 0;
  // This must be worked out before the state is overwritten: a reset of an untouched window board
  // has nothing to fly, so its tiles only ripple.
  const bool empty = !skip && state == board_.start;
  state = skip ? kSolved : board_.start;
  if (!skip) Save();
  LockInput();
  if (!board_.pairs) {
    Sfx("aud_mmg_move1");
    for (int n = 1; n <= 7; ++n) {
      Highlight(n, 0);
      SetLight(n, false);
    }
    for (int i = 1; i <= 7; ++i) Fly(state[i - 1], i, kMove);
  } else if (empty) {
    std::vector<eng::KeyList> wave = ld().Anim.Liquid(kMove, 7, 1, kSwell, 0.9);
    for (int i = 1; i <= 7 && i <= int(wave.size()); ++i)
      if (eng::Exists(TileName(state[i - 1]))) eng::O(TileName(state[i - 1])).animate(eng::ch::kScale, BothAxes(wave[i - 1]));
  } else {
    for (int i = 1; i <= 7; ++i) {
      Highlight(state[i - 1], 0);
      SetLight(i, true);
      Fly(state[i - 1], i, kMove);
    }
  }
  // Waits as long as Fly takes, so Settle's placing does not cut the flight short.
  After(kMove, [this, skip] { Settle(skip); });
}

void TileGame::Settle(bool skip) {
  UnlockInput();
  Place();
  WinCheck(skip);
}

void TileGame::OnReset() { Move(false); }
void TileGame::OnSkip() { Move(true); }

// Plays a script pair as two ordinary clicks, the first choosing and the second swapping. The
// script fits only a board that began in the start layout with no tile chosen.
void TileGame::AutoStep() {
  // A step already waiting keeps its time: a second press does not restart it.
  if (!playable() || auto_pending_) return;
  if (++auto_step_ > int(board_.script.size())) return;
  const std::string timer = "tmr_" + board_.event + "_auto";
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  // Set only once the timer is sure to be started, since the timer's callback is what clears it.
  auto_pending_ = true;
  impl->StartTimer(timer, kBase, [this] {
    auto_pending_ = false;
    if (auto_step_ < 1 || auto_step_ > int(board_.script.size())) return;
    const auto [a, b] = board_.script[auto_step_ - 1];
    Click(TileName(a));
    Click(TileName(b));
  }, false);
}

// The names tie the parts together: the zoom-ins call the load entries, and TileGame::OnWin calls
// the win entry named by its board's event.
EntrypointTiles::EntrypointTiles(eng::Module& room, kit::RoomKit& kit) : room_(room), kit_(kit) {
  room_.Def("win_window_load", [this](const Args&) -> Value { return LoadWindow(), Value(); });
  room_.Def("win_knight_load", [this](const Args&) -> Value { return LoadKnight(), Value(); });
  room_.Def("win_window", [this](const Args&) -> Value { return WinWindow(), Value(); });
  room_.Def("win_knight", [this](const Args&) -> Value { return WinKnight(), Value(); });
}

TileGame* EntrypointTiles::game(const std::string& zz) {
  if (zz == "zz_window") return window_.get();
  if (zz == "zz_knight") return knight_.get();
  return nullptr;
}

void EntrypointTiles::Button(const std::string& zz, const std::string& op) {
  TileGame* g = game(zz);
  if (!g) return;
  if (op == "Reset")
    g->Reset();
  else if (op == "Skip")
    g->Skip();
}

// Makes a board's game at most once, and not at all after its win, so game() can return null. Load
// comes before Place, which draws the state. The board must outlive the game, as the game and the
// debug step both refer to it.
void EntrypointTiles::Build(std::unique_ptr<TileGame>& slot, const TileBoard& board) {
  if (slot || kit::Done(board.event)) return;
  slot = std::make_unique<TileGame>(board);
  slot->Load();
  slot->Place();
  TileGame* g = slot.get();
  if (Subroom* sub = Subroom::Get())
    if (eng::Module* zz = eng::Mod(board.zz); zz && sub)
      zz->Def("SmartScreenShotStep", [g, board = &board](const Args&) -> Value {
        if (board->pairs) {
          // The window's step waits for both runes and a visible puzzle overlay; the knight's
          // waits for the shield part.
          if (!kit::Done("use_rune1") || !kit::Done("use_rune2")) return {};
          if (!eng::Exists("obj_window_win_window_zoom") || eng::O("obj_window_win_window_zoom").alpha() <= 0)
            return {};
        } else if (!kit::Done("use_shieldpart")) {
          return {};
        }
        g->AutoStep();
        return {};
      });
}

void EntrypointTiles::LoadWindow() { Build(window_, kWindowBoard); }

void EntrypointTiles::LoadKnight() {
  Build(knight_, kKnightBoard);
  // Between the shield part's use and the win, the puzzle is shown again on each load call.
  if (kit::Done("use_shieldpart") && !kit::Done("win_knight")) cmn().MiniGameShow({"knight"});
}

void EntrypointTiles::WinWindow() {
  if (!kit_.Claim("win_window")) return;
  cmn().CallEventHandler("win_window_beg");
  kit::WinButtons("window", true, "obj_window_win_window_zoom");
  kit_.Hold("win_window");
  // Puts the box on the first frame of its opening, which it holds during the one-second wait
  // before the animation.
  if (eng::Exists("anm_window_anm_box")) eng::O("anm_window_anm_box").set_frame("cover_open", 0);
  After(1, [this] {
    Sfx("aud_opn_rune_box");
    ld().AnimPlay("anm_window_anm_box", "cover_open", [this] {
      kit_.Finish("win_window");
      if (window_) window_->WinEnded();
    });
  });
}

void EntrypointTiles::WinKnight() {
  if (!kit_.Claim("win_knight")) return;
  cmn().CallEventHandler("win_knight_beg");
  kit::WinButtons("knight", true);
  kit_.Hold("win_knight");
  // The shield that opens belongs to the room's view, so the zoom-in is closed before its
  // animation plays.
  kit::CloseZoom({}, "gzz_entrypoint_knight");
  Sfx("aud_shield_move");
  ld().AnimPlay("anm_entrypoint_anim_entrypoint_shield", "open_shield", [this] {
    kit_.Finish("win_knight");
    eng::CallIf("level", "tutorial_navigation.first");
    if (knight_) knight_->WinEnded();
  });
}

}  // namespace game
