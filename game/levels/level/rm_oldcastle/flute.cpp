/*
 * Runs a looping music game in which notes travel along three lanes and score when clicked in
 * time. Build prepares the lanes and loads the save, Show fades the overlay in and starts Run, and
 * Run drops one phrase and sets the timer whose end, in StepEnd, starts the next. Timers open
 * click windows that lead to Hit or Miss, which move progress and the pointer. Build must come
 * before Show, and shown_ and resetting_ keep late callbacks from changing the score.
 */
#include "game/levels/level/rm_oldcastle/flute.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace flute {

// Within a phrase no two notes may share colour and index, which together name the sprite and its
// click square. The last number is the index; above kMaxIndex, DeleteWindowTimers would not reach
// its timer.
const std::array<std::vector<Note>, kPhrases>& Phrases() {
  static const std::array<std::vector<Note>, kPhrases> phrases = {{
      {{2, 1, 2, 1}, {3, 2, 2, 2}, {4, 3, 1, 1}, {5, 1, 1, 2}},
      {{1, 2, 2, 3}, {2, 3, 1, 4}, {3, 1, 3, 5}, {4, 3, 3, 6}, {5, 2, 2, 7}, {6, 1, 1, 8}, {6.5, 2, 3, 9}},
      {{1, 3, 1, 1}, {1.5, 3, 2, 2}, {2, 2, 2, 3}, {3, 3, 1, 4}, {4, 2, 1, 5}},
      {{1, 1, 2, 11}, {2, 2, 2, 7}, {3, 3, 1, 8}},
      {{2, 1, 3, 1}, {3, 2, 2, 2}, {4, 3, 1, 3}},
      {{0.5, 1, 3, 3}, {1, 2, 1, 4}, {1.5, 3, 2, 5}, {2, 1, 1, 6}, {3, 3, 2, 7}, {4, 2, 2, 8}},
  }};
  return phrases;
}

// Counts the notes whose lane and colour numbers agree, the only ones that can be hit. The phrases
// give 2, 4, 1, 1, 1 and 2, so the game is won at 11; as the phrases loop, a missed note can be
// made up later.
int WinCount() {
  int h = 0;
  for (const auto& list : Phrases())
    for (const Note& n : list) h += n.way == n.n;
  return h;
}

// The note's start time, plus its lane's share of the flight, less a lead that opens the window
// early. Lanes count from 1, hence the minus one.
double WindowAt(const Note& note) { return note.t + kFlight * kOffset[size_t(note.way - 1)] - kLead; }

double BarValue(double score) {
  // Score 0 gives kBarMin and a full score kBarMax. kBarMax has to be the smaller number, as
  // std::clamp takes its lower bound first.
  const double span = kBarMin - kBarMax;
  return std::clamp(kBarMin - span * score / WinCount(), kBarMax, kBarMin);
}

std::optional<FluteState> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto step = SavedWhole(j, "step", 1, kPhrases);
  auto progress = SavedWhole(j, "progress", 0, WinCount());
  if (!step || !progress) return std::nullopt;
  return FluteState{*step, *progress};
}

eng::Json Write(const FluteState& s) { return {{"step", s.step}, {"progress", s.progress}}; }

}  // namespace flute

namespace {

using flute::Note;

constexpr const char* kRoom = "rm_oldcastle";
constexpr const char* kOverlay = "obj_oldcastle_mmg";
constexpr const char* kNotes = "obj_oldcastle_notes_objroot";
constexpr const char* kPointer = "spr_oldcastle_mmg_scale_pointer";
constexpr const char* kStepTimer = "tmr_onnotes_step";
constexpr const char* kInventory = "InterfaceWidget_Inventory";
constexpr const char* kPictures[] = {"mmg_yellow_note", "mmg_blue_note", "mmg_green_note"};
constexpr int kMaxIndex = 11;

std::string N(int v) { return std::to_string(v); }
std::string Zone(int lane) { return "obj_oldcastle_wrong_" + N(lane); }
std::string Highlight(int lane) { return "spr_oldcastle_mmg_add_click" + N(lane); }
std::string Flash(int lane) { return "spr_oldcastle_mmg_add" + N(lane); }
std::string Sprite(int colour, int index) { return "spr_oldcastle_mmg_" + N(colour) + "_" + N(index); }
// Named by colour, yet OpenWindow and Hit pass a lane. That works because only notes with equal
// lane and colour get a window.
std::string Square(int colour, int index) { return "obj_oldcastle_mmg_" + N(colour) + "_" + N(index); }
std::string WindowTimer(int lane, int index) { return "tmr_onnotes_wrong_timer_" + N(lane) + "_" + N(index); }
std::string Music(int step) { return "aud_note_" + N(step); }

void Cursor(eng::Obj o) {
  o.on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); });
  o.on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
}

void FadeOff(const std::string& obj, double time) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  // Starts from the present alpha, so a highlight caught in mid-fade does not jump.
  o.animate(eng::ch::kAlpha, {{0, 0, {o.alpha()}}, {time, 0, {0}}});
}

void Inventory(bool on) {
  intf().WidgetSetInput({kInventory, on});
  intf().WidgetSetVisible({kInventory, on, true});
}

}  // namespace

Flute::Flute(std::function<void()> win) : MmgGame<FluteState>("onnotes", "win_onnotes"), win_(std::move(win)) {}

void Flute::Build() {
  if (built_) return;
  built_ = true;
  win_count_ = flute::WinCount();
  const eng::Obj root(kNotes);
  for (int lane = 1; lane <= 3; ++lane) {
    const std::string pivot = "obj_oldcastle_pivot" + N(lane);
    for (int end = 0; end < 2; ++end) {
      const std::string p = pivot + (end ? "_end" : "_start");
      if (!eng::Exists(p)) continue;
      // Packed as start x, start y, end x, end y, so end 1 fills slots 2 and 3. The points are
      // relative to the notes' root because Drop creates its sprites there.
      const eng::Point2 at = root.exists() ? eng::O(p).pos_in(root) : eng::Point2{eng::O(p).x(), eng::O(p).y()};
      lanes_[size_t(lane - 1)][size_t(end * 2)] = at.x;
      lanes_[size_t(lane - 1)][size_t(end * 2 + 1)] = at.y;
    }
    if (eng::Exists(Zone(lane))) {
      eng::Obj zone(Zone(lane));
      zone.input(true).on(eng::Ev::Down, [this, lane] { Miss(lane); });
      Cursor(zone);
    }
    if (eng::Exists("obj_oldcastle_correct_" + N(lane))) eng::O("obj_oldcastle_correct_" + N(lane)).input(false);
  }
  // Asked before Load, so a first game writes its starting state and a saved one is not written
  // again.
  const bool saved = SavedState() != nullptr;
  Load();
  if (!saved) Save();
  Wobble(flute::BarValue(state.progress));
}

void Flute::Wobble(double y) {
  if (!eng::Exists(kPointer)) return;
  eng::O(kPointer).animate(eng::ch::kY, {{0, 0, {y}}, {1, 2, {y + 2}}, {3, 3, {y - 2}}, {4, 0, {y}}}, {}, {true, false});
}

void Flute::MovePointer(double y) {
  if (!eng::Exists(kPointer)) return;
  eng::Obj p(kPointer);
  // Uses the same channel as the wobble, which starts again around the new height when the move
  // ends.
  p.animate(eng::ch::kY, {{0, 0, {p.y()}}, {0.3, 0, {y}}}, [this, y] { Wobble(y); });
}

void Flute::Show() {
  if (!built_ || shown_) return;
  shown_ = true;
  SoundEnv(0);
  if (eng::Exists(kOverlay)) {
    eng::Obj o(kOverlay);
    if (eng::Exists(kRoom)) o.attach(eng::O(kRoom));
    o.enable(true).alpha(0).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.5, 0, {1}}}, [this] {
      // The use's lock, handed on to the fade-in; a step's own hold stays.
      FreeHanded();
      Run();
    });
  }
  cmn().MiniGameShow({"onnotes"});
  Inventory(false);
  SoundTheme(0);
}

void Flute::Hide(std::function<void()> end) {
  // end is called in either case, and later rather than at once, so a caller need not know whether
  // the game was shown.
  if (!shown_) {
    if (end) kit::Later(std::move(end));
    return;
  }
  // Cleared first: Run, Hit, Miss and OpenWindow test it, so a callback that still arrives does
  // nothing.
  shown_ = false;
  DeleteWindowTimers();
  CloseWindows();
  StopNotes(false);
  SoundSfxStop(Music(state.step), 0.25);
  kit::Del(kStepTimer);
  auto over = [end = std::move(end)] {
    if (eng::Exists(kOverlay)) {
      eng::Obj o(kOverlay);
      o.detach();
      o.enable(false);
    }
    if (end) end();
  };
  if (eng::Exists(kOverlay))
    eng::O(kOverlay).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.5, 0, {0}}}, over);
  else
    kit::Later(over);
  if (state.progress >= win_count_)
    kit::WinButtons("onnotes", false);
  else
    cmn().MiniGameHide({"onnotes", false});
  Inventory(true);
  SoundEnv("aud_oldcastle_env");
}

void Flute::Run() {
  if (!shown_) return;
  const int step = state.step;
  ld().StartTimer(kStepTimer, flute::kTiming[size_t(step - 1)], [this] { StepEnd(); });
  SoundSfx(Music(step));
  for (const Note& n : flute::Phrases()[size_t(step - 1)]) Drop(n);
}

void Flute::StepEnd() {
  // Steps count from 1, so the modulo comes before the addition and the last phrase leads back to
  // 1. The new step reaches the save with the next hit or miss.
  state.step = state.step % flute::kPhrases + 1;
  Run();
}

void Flute::Drop(const Note& note) {
  const std::string spr = Sprite(note.n, note.index), sq = Square(note.n, note.index);
  const auto& lane = lanes_[size_t(note.way - 1)];
  // Created on first use and reused when the same colour and index return, so parent, position and
  // handler are set anew below.
  if (!eng::Exists(spr) && eng::Exists(kNotes)) {
    eng::Create(eng::Kind::Sprite, spr, eng::O(kNotes))
        .res(std::string("assets/levels/level/rm_oldcastle/") + kPictures[note.n - 1])
        .input(false)
        .active(true)
        .visible(true)
        .alpha(0)
        .pos(lane[0], lane[1]);
    // A node draws nothing; shown, so that the hit test finds it.
    eng::Obj s = eng::Create(eng::Kind::Node, sq, eng::O(kNotes));
    s.input(false).active(true).visible(true).alpha(0).rect(-50, -50, 100, 100);
    Cursor(s);
  }
  if (!eng::Exists(spr) || !eng::Exists(sq)) return;
  eng::Obj square(sq);
  if (eng::Exists(Zone(note.way))) square.attach(eng::O(Zone(note.way)));
  square.pos(0, 0);
  const double t = note.t;
  eng::Obj s(spr);
  // The sprite waits unseen at the lane's start, is fully visible at t when it begins to move, and
  // has faded out on arrival.
  s.animate(eng::ch::kAlpha, {{0, 0, {0}}, {t - flute::kFade, 0, {0}}, {t, 0, {1}}, {t + flute::kFlight - flute::kFade, 0, {1}},
                {t + flute::kFlight, 0, {0}}});
  s.animate(eng::ch::kPos, {{0, 0, {lane[0], lane[1]}}, {t, 0, {lane[0], lane[1]}}, {t + flute::kFlight, 0, {lane[2], lane[3]}}});
  if (note.way != note.n) {
    // The same square may have served a matching note in another phrase, so its handler is emptied
    // and its input switched off.
    square.on(eng::Ev::Down, [] {}).input(false);
    return;
  }
  const int way = note.way, index = note.index;
  square.on(eng::Ev::Down, [this, way, index] { Hit(way, index); });
  ld().StartTimer(WindowTimer(way, index), flute::WindowAt(note), [this, way, index] { OpenWindow(way, index); });
}

void Flute::OpenWindow(int lane, int index) {
  const std::string sq = Square(lane, index);
  if (!shown_ || !eng::Exists(sq)) return;
  eng::O(sq).input(true);
  open_[lane] = index;
  if (!eng::Exists(Highlight(lane))) return;
  // Reaching the end of this animation means the note was not clicked in time, which costs a point
  // just as a wrong click does.
  eng::O(Highlight(lane)).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.3, 0, {1}}, {0.9, 0, {1}}, {flute::kWindow, 0, {0}}},
                                  [this, lane, sq] {
                                    FadeOff(Highlight(lane), 0.3);
                                    if (eng::Exists(sq)) eng::O(sq).input(false);
                                    open_.erase(lane);
                                    Miss(lane);
                                  });
}

void Flute::CloseWindows() {
  for (const auto& [lane, index] : open_) {
    if (eng::Exists(Square(lane, index))) eng::O(Square(lane, index)).input(false);
    // Its own fade ends the window's animation, whose miss never comes.
    FadeOff(Highlight(lane), 0.3);
  }
  open_.clear();
}

void Flute::DeleteWindowTimers() {
  for (int lane = 1; lane <= 3; ++lane)
    for (int index = 1; index <= kMaxIndex; ++index) kit::Del(WindowTimer(lane, index));
}

void Flute::StopNotes(bool clear) {
  if (!eng::Exists(kNotes)) return;
  for (const eng::Obj& c : eng::O(kNotes).children()) {
    c.stop_animation(eng::ch::kPos);
    c.stop_animation(eng::ch::kAlpha);
    if (clear) eng::Obj(c.name()).alpha(0);
  }
}

void Flute::Hit(int lane, int index) {
  if (!shown_ || !playable() || resetting_) return;
  const std::string spr = Sprite(lane, index), sq = Square(lane, index);
  kit::Sfx("aud_right");
  // The square keeps its input with an empty handler until the sprite has faded, so a second press
  // scores nothing.
  if (eng::Exists(sq)) eng::O(sq).on(eng::Ev::Down, [] {});
  ld().FxBlickAnmObj(spr, false);
  if (eng::Exists(spr))
    eng::O(spr).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.6, 1, {0}}}, [sq] {
      if (eng::Exists(sq)) eng::O(sq).input(false);
    });
  kit::Del(WindowTimer(lane, index));
  open_.erase(lane);
  FadeOff(Highlight(lane), 0.3);
  ++state.progress;
  MovePointer(flute::BarValue(state.progress));
  if (state.progress >= win_count_)
    Win();
  else
    Save();
}

void Flute::Miss(int lane) {
  // At zero progress there is nothing to lose, so neither sound nor flash follows.
  if (!shown_ || !playable() || resetting_ || state.progress <= 0) return;
  if (SoundSfxTick("aud_err", 0.5)) kit::Sfx("aud_err");
  if (eng::Exists(Flash(lane))) {
    eng::Obj f(Flash(lane));
    f.animate(eng::ch::kAlpha, {{0, 0, {f.alpha()}}, {0.3, 0, {1}}, {0.6, 0, {0}}});
  }
  --state.progress;
  Save();
  MovePointer(flute::BarValue(state.progress));
}

void Flute::OnReset() {
  resetting_ = true;
  LockInput();
  MovePointer(flute::BarValue(0));
  kit::Del(kStepTimer);
  SoundSfxStop(Music(state.step), 1);
  CloseWindows();
  kit::Fade(kNotes, 1, 0, 0.3, [this] {
    // A timer may have opened a window during the 0.3 second fade, so timers are deleted and
    // windows closed once more. state is replaced just before Run reads it, while resetting_ has
    // kept hits and misses away from the old one.
    DeleteWindowTimers();
    CloseWindows();
    StopNotes(true);
    kit::Fade(kNotes, 0, 1, 0.3, [this] {
      UnlockInput();
      resetting_ = false;
      state = Start();
      Run();
    });
  });
}

void Flute::OnWin() {
  if (win_) win_();
}

}  // namespace game
