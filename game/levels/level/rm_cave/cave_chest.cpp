/*
 * Runs the chest's two games for the cave room. A drag on the dial's grip passes through
 * DragStart, Drag and Drop, which compare the positions passed with the sweep wanted for the
 * current digit and keep progress in state; a wrong turn sends the whole lock back to its start.
 * The full code leads through Win to OnWin, which calls the room operation win_chest and so
 * CaveChest::WinChest. Its fades and the lid's animation end in FinishWin, which a closing zoom-in
 * can also reach first, so the room kit's claim on win_chest decides whether there is still a win
 * to finish.
 */
#include "game/levels/level/rm_cave/cave_chest.h"

#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using kit::After;
using kit::Sfx;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr const char* kRoom = "rm_cave";
constexpr const char* kOverlay = "obj_chest_win_chest_zoom";
constexpr const char* kZone = "gfx_chest_win_chest_zone";
constexpr const char* kQuit = "obj_chest_quit";
constexpr const char* kPointer = "spr_chest_mmg_pointer";
constexpr const char* kGlow = "spr_chest_mmg_pointer_light";
constexpr const char* kDragObj = "obj_chest_mmg_pointer_drag";
constexpr const char* kPointerHint = "obj_chest_mmg_pointer_hint";
constexpr double kFade = 0.5;
constexpr double kShow = 0.5;
// Longer than kShow, so the input comes back after the lights' fades and the pointer's turn have
// ended.
constexpr double kShowLock = 0.6;
// The rest angles as the lock's table gives them; negative ones are brought
// into range when used.
constexpr double kRestGiven[8] = {0, -0.76, -1.59, -2.2, -3.14, -3.89, 1.51, 0.59};

constexpr const char* kHoRoot = "obj_chest_ho_root";

std::string PosLight(int p) { return "spr_chest_mmg_light_" + std::to_string(p); }
// The doubled number keeps two sets of lights apart: for 3, PosLight names the light of dial
// position 3, while this one, ending in _3_3, is the light of the third digit entered.
std::string DigitLight(int n) { return "spr_chest_mmg_light_" + std::to_string(n) + "_" + std::to_string(n); }

void HintAt(const std::string& obj) { ld().HintShowAnm({obj}); }

// The open dial lies over the zone that opens it: the zone rests meanwhile.
void ZoneInput(bool on) {
  if (eng::Exists(kZone)) eng::O(kZone).input(on);
}

void SetAlpha(const std::string& obj, double a) {
  if (eng::Exists(obj)) eng::O(obj).alpha(a);
}


}  // namespace

// The last entry of a sweep has to equal the same digit of kDialCode, since Drag stores that last
// position and WinCheck compares it with the code. Positions 8 and 1 are neighbours: the fourth
// sweep runs 5, 6, 7, 8, 1.
const std::array<std::vector<int>, 6> kDialSweeps = {
    std::vector<int>{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2}, {2, 3, 4, 5}, {5, 6, 7, 8, 1}, {1, 8}, {8, 1, 2, 3}};

// Positions run against the angle in steps of 45 degrees, rounded to the nearest. 5.52 radians is
// about 316 degrees, so n is 7 and the position 2; close to 0 n is 0, and the 9 wraps to 1. The
// angle must lie in 0 to 2π: -45 degrees would give 10.
int DialPosition(double angle) {
  const double degrees = angle * 180 / std::numbers::pi;
  const int n = int(std::floor(degrees / 45 + 0.5));
  const int p = 9 - n;
  return p == 9 ? 1 : p;
}

// Position 2 has -0.76 in the table and comes back as about 5.52, which DialPosition reads as 2
// again. A position outside 1 to 8 gives 0, the angle of position 1.
double DialRestAngle(int position) {
  if (position < 1 || position > 8) return 0;
  const double a = kRestGiven[position - 1];
  return a < 0 ? a + kTwoPi : a;
}

// --- the dial lock ---

ChestDial::ChestDial() : MmgGame("chest", "win_chest", "std") {}

// A saved state is taken whole or not at all: one missing key, wrong type or number out of range
// gives nullopt, so no half-read state gets into the game.
std::optional<DialState> ChestDial::Read(const eng::Json& saved) const {
  if (!saved.is_object()) return std::nullopt;
  auto seq = saved.find("seq"), pointer = saved.find("pointer"), step = saved.find("step");
  if (seq == saved.end() || pointer == saved.end() || step == saved.end()) return std::nullopt;
  const std::optional<int> at = SavedWhole(*step, 1, 7);
  if (!SavedList(*seq, 6) || !pointer->is_number() || !at) return std::nullopt;
  DialState s;
  for (size_t i = 0; i < 6; ++i) {
    const std::optional<int> v = SavedWhole((*seq)[i], 0, 8);
    if (!v) return std::nullopt;
    s.seq[i] = *v;
  }
  s.pointer = pointer->get<double>();
  // A pointer that is not finite would reach DialPosition, where its conversion to int has no
  // defined result.
  if (!std::isfinite(s.pointer)) return std::nullopt;
  s.step = *at;
  return s;
}

eng::Json ChestDial::Write(const DialState& s) const {
  return {{"seq", std::vector<int>(s.seq.begin(), s.seq.end())}, {"pointer", s.pointer}, {"step", s.step}};
}

void ChestDial::Load() {
  lit_ = 0;
  MmgGame::Load();
  ShowAll(false);
}

// The zone goes quiet at once, but the overlay takes input only when the fade is over. The
// callback keeps its own copy of the shared lock and releases it then.
void ChestDial::StartGame() {
  if (!playable()) return;
  SharedLock lock = TakeShared();
  ZoneInput(false);
  if (eng::Exists(kOverlay)) eng::O(kOverlay).visible(true).active(true);
  kit::Fade(kOverlay, 0, 1, kFade, [lock] {
    cmn().MiniGameShow({"chest"});
    lock->Release();
    if (eng::Exists(kOverlay)) eng::O(kOverlay).input(true);
  });
}

// The reverse of StartGame. The zone gets its input back after the overlay is disabled, so a click
// during the fade can't open the dial again.
void ChestDial::Quit() {
  if (!playable()) return;
  SharedLock lock = TakeShared();
  cmn().MiniGameHide({"chest", false});
  kit::Fade(kOverlay, 1, 0, kFade, [lock] {
    lock->Release();
    if (eng::Exists(kOverlay)) eng::O(kOverlay).enable(false);
    ZoneInput(true);
  });
}

void ChestDial::Hover(bool enter) {
  ld().ShCur(enter ? CURSOR_HAND : CURSOR_DEFAULT);
  SetAlpha(kGlow, enter ? 0.5 : 0);
  if (enter) Sfx("aud_mmg_glow2");
}

// The pointer takes just the press; the drag itself belongs to the separate grip object, whose
// drag events LoadDial ties to DragStart, Drag and Drop.
void ChestDial::PointerDown() {
  if (!playable()) return;
  SetAlpha(kGlow, 0);
  if (eng::Object* grip = eng::Obj(kDragObj).get()) eng::E().input().DragStart(*grip);
}

double ChestDial::CursorAngle() const {
  const eng::Point2 c = eng::Cursor();
  return ld().Math.AngGip(centre_.x, centre_.y, c.x, c.y).first;
}

// Keeps the cursor's and the pointer's angles at the grab, so that Drag turns the pointer by the
// difference and it doesn't jump to the cursor. The sweep already holds the position shown, hence
// next_ starts at 1.
void ChestDial::DragStart() {
  eng::Obj ptr(kPointer);
  centre_ = ptr.world();
  ld().ShCur(CURSOR_GET);
  cursor0_ = CursorAngle();
  pointer0_ = ptr.angle();
  current_ = DialPosition(pointer0_);
  sweep_ = {current_};
  next_ = 1;
}

void ChestDial::Drag() {
  if (!playable() || state.step < 1 || state.step > 6) return;
  eng::Obj ptr(kPointer);
  // One correction by a full turn keeps the angle in range: a pointer grabbed at 6.0 and turned by
  // 0.5 gives 6.5, which becomes about 0.22.
  double angle = CursorAngle() - cursor0_ + pointer0_;
  if (angle < 0)
    angle += kTwoPi;
  else if (angle > kTwoPi)
    angle -= kTwoPi;
  // The position is the one the previous event left the pointer at.
  const int p = DialPosition(ptr.angle());
  const std::vector<int>& want = kDialSweeps[state.step - 1];
  // A new position must be the next one of the sweep. For the second digit, 6, 5, 4, 3, 2, a move
  // from 6 to 5 goes on, while a move from 6 to 7 resets all digits, not just this one.
  if (p != current_) {
    sweep_.push_back(p);
    if (next_ >= want.size() || want[next_] != p) {
      LockInput();
      ResetLock();
      eng::E().input().StopDrag();
      return;
    }
    ++next_;
  }
  current_ = p;
  if (p != lit_) {
    SetAlpha(PosLight(p), 1);
    if (lit_) SetAlpha(PosLight(lit_), 0);
    lit_ = p;
  }
  ptr.angle(angle);
  if (sweep_ != want) return;
  state.seq[state.step - 1] = p;
  SetAlpha(DigitLight(state.step), 1);
  Sfx("aud_mmg_menter1");
  // The next sweep starts from the position just reached, so one drag can go on to the following
  // digit without letting go.
  sweep_ = {p};
  next_ = 1;
  // The saved angle is the position's rest angle, not the angle of the moment, so a later ShowAll
  // draws the pointer exactly on its position.
  state.pointer = DialRestAngle(p);
  ++state.step;
  // The whole code ends the drag at once; its drop finds the win.
  if (WinCheck())
    eng::E().input().StopDrag();
  else
    Save();
}

void ChestDial::Drop() {
  ld().ShCur(CURSOR_DEFAULT);
  if (!playable()) return;
  if (WinCheck()) {
    Skip();
    return;
  }
  if (lit_) SetAlpha(PosLight(lit_), 0);
  lit_ = 0;
  Save();
  // Letting go in the middle of a sweep resets the lock. state.step already names the next digit,
  // so the last one entered is at step - 2: at step 3 the pointer must stand on kDialCode[1],
  // which is 2.
  const bool wrong = state.step > 1 ? current_ != kDialCode[state.step - 2] : current_ != 1 && current_ != 6;
  if (wrong) ResetLock();
}

// The quick way sets alphas and angle directly. The slow way locks the input, animates to the same
// state and then either wins or unlocks and saves.
void ChestDial::ShowAll(bool slow) {
  eng::Obj ptr(kPointer);
  if (!slow) {
    for (int n = 1; n <= 6; ++n) {
      SetAlpha(DigitLight(n), state.seq[n - 1] ? 1 : 0);
      SetAlpha(PosLight(n), 0);
    }
    if (ptr.exists()) ptr.angle(state.pointer);
    return;
  }
  LockInput();
  auto fade = [](const std::string& obj, double to) {
    if (eng::Exists(obj)) kit::Fade(obj, eng::O(obj).alpha(), to, kShow);
  };
  for (int n = 1; n <= 6; ++n) {
    fade(DigitLight(n), state.seq[n - 1] ? 1 : 0);
    fade(PosLight(n), 0);
  }
  if (ptr.exists()) {
    const double from = ptr.angle(), to = state.pointer;
    // The extra turn ends at to + 2π, outside the range DialPosition expects, so the callback sets
    // the plain angle afterwards.
    if (std::fabs(from - to) < 0.1) {
      // At rest already: one whole turn shows that the lock went back.
      ptr.animate(eng::ch::kAngle, {{0, 0, {from}}, {kShow / 2, 0, {from + std::numbers::pi}}, {kShow, 0, {to + kTwoPi}}},
                  [to] {
                    if (eng::Exists(kPointer)) eng::O(kPointer).angle(to);
                  });
    } else {
      ptr.animate(eng::ch::kAngle, {{0, 0, {from}}, {kShow, 0, {to}}});
    }
  }
  // The input stays locked on this path; OnWin unlocks it once the chest's win has begun.
  if (WinCheck()) {
    Win();
    return;
  }
  After(kShowLock, [this] {
    UnlockInput();
    if (playable()) Save();
  }, true);
}

void ChestDial::ResetLock() {
  state = Start();
  if (SoundSfxTick("aud_mmg_move2")) SoundSfx("aud_mmg_move2");
  ShowAll(true);
}

// Filling in the digits is enough: ShowAll lights them, finds the code complete and calls Win.
void ChestDial::OnSkip() {
  state.seq = kDialCode;
  ShowAll(true);
}

void ChestDial::OnWin() {
  eng::CallIf(kRoom, "win_chest");
  // The chest's win holds the input on its own from here.
  UnlockInput();
}

void ChestDial::Hint() const {
  if (eng::Exists(kOverlay) && eng::O(kOverlay).input()) {
    HintAt(kPointerHint);
    // At step 7 there is no digit left to point at, and kDialCode has no entry for it.
    if (state.step >= 1 && state.step <= 6) HintAt(PosLight(kDialCode[state.step - 1]));
    return;
  }
  HintAt(kZone);
}

// --- the room's side ---

CaveChest::CaveChest(eng::Module& room, kit::RoomKit& kit) : room_(room), kit_(kit) {
  room_.Def("win_chest_load", [this](const Args&) -> Value { return LoadDial(), Value(); });
  room_.Def("win_chest_start_game", [this](const Args&) -> Value {
    // LoadDial builds nothing once win_chest is done, so the pointer is tested again before use.
    if (!dial_) LoadDial();
    if (dial_) dial_->StartGame();
    return {};
  });
  room_.Def("win_chest", [this](const Args&) -> Value { return WinChest(), Value(); });
  room_.Def("win_chest_hint", [this](const Args&) -> Value {
    if (dial_)
      dial_->Hint();
    else
      HintAt(kZone);
    return {};
  });
  room_.Def("win_chestminiho_load", [this](const Args&) -> Value { return LoadHo(), Value(); });
  room_.Def("win_chestminiho", [this](const Args&) -> Value { return Reward(), Value(); });
  room_.Def("win_chestminiho_hint", [this](const Args&) -> Value {
    if (ho_)
      ho_->Hint();
    else
      HintAt(kHoRoot);
    return {};
  });
}

// The handlers are attached just once, when the dial is built, and hold a plain pointer to it.
// Later calls only load the saved state and redraw.
void CaveChest::LoadDial() {
  if (kit::Done("win_chest")) return;
  if (!dial_) {
    dial_ = std::make_unique<ChestDial>();
    ChestDial* d = dial_.get();
    if (eng::Exists(kQuit)) eng::O(kQuit).on(eng::Ev::Down, [d] { d->Quit(); });
    if (eng::Exists(kPointer))
      eng::O(kPointer)
          .on(eng::Ev::Enter, [d] { d->Hover(true); })
          .on(eng::Ev::Leave, [d] { d->Hover(false); })
          .on(eng::Ev::Down, [d] { d->PointerDown(); });
    if (eng::Exists(kDragObj))
      eng::O(kDragObj)
          .on(eng::Ev::DragStart, [d] { d->DragStart(); })
          .on(eng::Ev::DragMove, [d] { d->Drag(); })
          .on(eng::Ev::Drop, [d] { d->Drop(); });
  }
  dial_->Load();
}

void CaveChest::LoadHo() {
  if (!ho_) {
    ho_ = MiniHo::Build("chestminiho");
    if (!ho_) return;
  }
  // The panel shows between taking the torch and winning the small game; outside that span the
  // game is built but stays hidden.
  if (kit::Done("get_unlittorch") && !kit::Done("win_chestminiho")) ho_->PanelShow({});
}

void CaveChest::CloseZoom() {
  // A win that began completes: its fades and the lid's animation stop
  // with the chest's close.
  FinishWin();
  if (eng::Exists(kOverlay)) {
    // A dial closed while still open had switched its zone off in StartGame, so the zone gets its
    // input back here.
    if (eng::O(kOverlay).visible()) ZoneInput(true);
    eng::O(kOverlay).enable(false);
  }
  if (ho_) ho_->PanelHideFast();
}

// A second call finds the claim taken and does nothing. The lights' wave runs 1.5 seconds, then
// the overlay fades, then the lid opens, and FinishWin comes last.
void CaveChest::WinChest() {
  if (!kit_.Claim("win_chest")) return;
  if (eng::Exists(kZone)) eng::O(kZone).del();
  cmn().CallEventHandler("win_chest_beg");
  kit_.Hold("win_chest");
  kit::WinButtons("chest", false);
  // A win skipped with the dial closed still plays through its fades.
  if (eng::Exists(kOverlay)) eng::O(kOverlay).active(true);
  const std::vector<eng::KeyList> wave = ld().Anim.Liquid(1.5, 8, 0, 1, 0.9);
  for (int p = 1; p <= 8 && p <= int(wave.size()); ++p)
    if (eng::Exists(PosLight(p))) eng::O(PosLight(p)).animate(eng::ch::kAlpha, wave[p - 1]);
  After(1.5, [this] {
    kit::Fade(kOverlay, 1, 0, kFade, [this] {
      Sfx("aud_opn_chest");
      ld().AnimPlay("anm_chest_anm", "open_cap", [this] { FinishWin(); });
    });
  });
}

void CaveChest::FinishWin() {
  if (!kit_.Running("win_chest")) return;
  // The end's handlers may close the chest, which comes back here: the end
  // lets go of its claim before it marks.
  kit_.Finish("win_chest");
  if (dial_) {
    // The lock's progress goes back to the start state and is saved so; from now on the win_chest
    // mark tells that the chest is open.
    dial_->state = {};
    dial_->Save();
    dial_->WinEnded();
  }
}

void CaveChest::Reward() {
  // Only the win's own dialog gives the horse; a replay gives it by handler.
  if (ho_) ho_->Reward();
}

}  // namespace game
