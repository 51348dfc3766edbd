/*
 * Holds the rules of a ring puzzle as plain functions on State, and the module that plays them on
 * screen. The module changes its own state member as animations land: a press goes through Press
 * to Move, which animates the clicked token and the two it passes, and each arrival writes one
 * entry. MoveEnd then sets the glows and either wins or saves. Reset and Skip work the other way
 * round: they set state first, and Transition flies the tokens to it. Both paths lock the input at
 * their start, and their end steps release it when the puzzle is not solved.
 */
#include "game/levels/level/mg_creatures/mg_creatures.h"

#include <algorithm>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_fade.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"

namespace game::creatures {

namespace {

// Slot n is entry n - 1, with slot 1 at the far left. The module falls back on these for a token
// object that does not exist; otherwise a slot is where the scene first put the token of the same
// number.
constexpr std::array<eng::Point2, 8> kSlots = {{
    {231, 305}, {321, 168}, {511, 110}, {703, 166}, {793, 304}, {705, 435}, {512, 512}, {322, 437},
}};

// Entry s - 1 leads from slot s to LeapTarget(s), so the first path ends at slot 3. The drawn ends
// can miss the slot by a pixel, as 322 against 321 for slot 2, and Move therefore puts the real
// slot positions in their place.
const std::array<std::vector<eng::Point2>, 8> kWays = {{
    {{231, 305}, {199, 271}, {173, 236}, {151, 201}, {135, 166}, {132, 131}, {154, 98}, {189, 83}, {224, 77},
     {259, 76}, {294, 77}, {329, 80}, {364, 85}, {399, 91}, {434, 97}, {469, 103}, {504, 109}, {511, 110}},
    {{322, 168}, {341, 133}, {360, 98}, {389, 63}, {424, 39}, {459, 27}, {494, 22}, {529, 22}, {564, 27},
     {599, 39}, {634, 62}, {663, 97}, {682, 132}, {702, 165}},
    {{511, 111}, {546, 104}, {581, 99}, {616, 92}, {651, 86}, {686, 81}, {721, 77}, {756, 76}, {791, 77},
     {826, 81}, {861, 93}, {890, 123}, {889, 158}, {876, 193}, {855, 228}, {830, 263}, {800, 298}, {794, 303}},
    {{703, 167}, {738, 178}, {773, 186}, {808, 193}, {843, 201}, {878, 209}, {913, 218}, {948, 229}, {983, 247},
     {1013, 278}, {1018, 313}, {993, 347}, {958, 367}, {923, 380}, {888, 390}, {853, 398}, {818, 406}, {783, 413},
     {748, 421}, {713, 431}, {705, 434}},
    {{792, 304}, {826, 334}, {858, 369}, {885, 404}, {901, 439}, {902, 474}, {872, 505}, {837, 520}, {802, 528},
     {767, 532}, {732, 535}, {697, 535}, {662, 533}, {627, 530}, {592, 524}, {557, 519}, {522, 514}, {512, 512}},
    {{704, 436}, {682, 471}, {663, 506}, {639, 541}, {605, 571}, {570, 587}, {535, 593}, {500, 594}, {465, 590},
     {430, 578}, {395, 553}, {367, 518}, {347, 483}, {328, 448}, {323, 439}},
    {{512, 512}, {477, 518}, {442, 523}, {407, 528}, {372, 532}, {337, 534}, {302, 535}, {267, 533}, {232, 530},
     {197, 523}, {162, 511}, {127, 485}, {120, 450}, {133, 415}, {156, 380}, {187, 345}, {220, 313}, {230, 304}},
    {{321, 435}, {286, 424}, {251, 415}, {216, 408}, {181, 401}, {146, 393}, {111, 383}, {76, 371}, {41, 355},
     {10, 324}, {6, 289}, {29, 255}, {64, 234}, {99, 221}, {134, 211}, {169, 203}, {204, 195}, {239, 188},
     {274, 180}, {309, 171}, {320, 167}},
}};

// One slot on around the ring, and one back.
int Next(int slot) { return slot % 8 + 1; }
int Prev(int slot) { return slot == 1 ? 8 : slot - 1; }

}  // namespace

State Begin() { return {8, 5, 4, 2, 3, 7, 1, 6}; }
State Solved() { return {1, 2, 3, 4, 5, 6, 7, 8}; }
// The last two slots wrap: 7 goes to 1 and 8 to 2.
int LeapTarget(int slot) { return slot <= 6 ? slot + 2 : slot - 6; }

// Searches by slot, the reverse of how State is indexed. For a slot from 1 to 8 a full permutation
// has an answer; 0 can come up while a move is half written, or for a slot out of range.
int TokenOn(const State& s, int slot) {
  for (int t = 1; t <= 8; ++t)
    if (s[size_t(t - 1)] == slot) return t;
  return 0;
}

// Both neighbours are looked up in s, so the writes to n cannot disturb the search. From Begin,
// token 5 stands on slot 3: it goes to 5, token 3 steps from 4 to 3 and token 2 from 5 to 4, which
// gives {8, 4, 3, 2, 5, 7, 1, 6}. A token out of range leaves the state as it was.
State Click(const State& s, int token) {
  if (token < 1 || token > 8) return s;
  State n = s;
  const int slot = s[size_t(token - 1)];
  const int first = TokenOn(s, Next(slot)), second = TokenOn(s, LeapTarget(slot));
  n[size_t(token - 1)] = LeapTarget(slot);
  if (first) n[size_t(first - 1)] = Prev(s[size_t(first - 1)]);
  if (second) n[size_t(second - 1)] = Prev(s[size_t(second - 1)]);
  return n;
}

bool Home(const State& s) { return s == Solved(); }

// The clamp keeps the index inside the table: slot 0 reads as 1 and slot 9 as 8.
const std::vector<eng::Point2>& Way(int slot) { return kWays[size_t(std::clamp(slot, 1, 8) - 1)]; }
eng::Point2 SlotAt(int slot) { return kSlots[size_t(std::clamp(slot, 1, 8) - 1)]; }

std::optional<State> Read(const eng::Json& j) {
  if (!j.is_array() || j.size() != 8) return std::nullopt;
  State s{};
  std::array<bool, 8> seen{};
  for (size_t t = 0; t < 8; ++t) {
    const std::optional<int> v = SavedWhole(j[t], 1, 8);
    // Eight values from 1 to 8 without a repeat are a permutation, which is what TokenOn and the
    // moves count on. A single bad or repeated value rejects the whole list.
    if (!v || seen[size_t(*v - 1)]) return std::nullopt;
    seen[size_t(*v - 1)] = true;
    s[t] = *v;
  }
  return s;
}

eng::Json Write(const State& s) { return eng::Json(s); }

namespace {

constexpr double kLeap = 0.55;
// Must stay longer than kLeap: MoveEnd reads state, and by then the three arrivals of the move
// have to be written.
constexpr double kMoveEnd = 0.65;
constexpr double kSpiralTime = 0.65;
constexpr double kToSlot = 0.4;
constexpr double kTransition = kSpiralTime + kToSlot;
constexpr double kSkipWait = 1.3;
constexpr eng::Point2 kCentre{518, 305};
// The debug step's five clicks from the begin state.
constexpr std::array<int, 5> kDebugClicks = {5, 4, 1, 8, 3};

// Token 3 is spr_creatures_3, its glow spr_creatures_3_light and its ring spr_creatures_3_ring, so
// the object names follow the token's number and not its slot.
std::string Token(int t) { return "spr_creatures_" + std::to_string(t); }
std::string Glow(int t) { return Token(t) + "_light"; }
std::string Ring(int t) { return Token(t) + "_ring"; }
constexpr const char* kTokens = "obj_creatures_tokens";
constexpr const char* kLight = "obj_creatures_light";
constexpr const char* kAnim = "anm_creatures_anm";
constexpr const char* kStatuette = "spr_creatures_elfstatuette";

// The pick-up step queued here has the event name that WonLogic tests, so the two strings have to
// stay equal.
MgRow Row() {
  MgRow r;
  r.name = "creatures";
  r.parent = "rm_darkstreet";
  r.ambience = "aud_darkstreet_env";
  kit::Step get = kit::PickUp("get_elfstatuette", "inv_elfstatuette", "creatures");
  get.sound = kit::kSilent;
  r.followups.push_back(std::move(get));
  return r;
}

class MgCreatures : public MgFrame, public MmgGame<State> {
 public:
  MgCreatures() : MgFrame(Row(), *this), MmgGame<State>("mg_creatures", "win_creatures") {
    Def("SmartScreenShotStep", [this](const eng::Args&) -> eng::Value { return DebugStep(), eng::Value(); });
  }

 protected:
  State Start() const override { return Begin(); }
  std::optional<State> Read(const eng::Json& j) const override { return creatures::Read(j); }
  eng::Json Write(const State& s) const override { return creatures::Write(s); }

  void Load() override {
    // Slot positions are read from the tokens before the loop further down moves them to the
    // loaded state. The flag keeps a later Load from taking a moved token's position for its home
    // slot.
    if (!init_) {
      init_ = true;
      for (int t = 1; t <= 8; ++t) slots_[size_t(t - 1)] = eng::Exists(Token(t)) ? Pos(Token(t)) : SlotAt(t);
    }
    for (int t = 1; t <= 8; ++t) {
      if (!eng::Exists(Token(t))) continue;
      eng::O(Token(t))
          .input(true)
          .on(eng::Ev::Down, [this, t] { Press(t); })
          .on(eng::Ev::Enter, [t] {
            ld().ShCur(CURSOR_HAND);
            if (eng::Exists(Ring(t))) eng::O(Ring(t)).alpha(1);
          })
          .on(eng::Ev::Leave, [t] {
            ld().ShCur(CURSOR_DEFAULT);
            if (eng::Exists(Ring(t))) eng::O(Ring(t)).alpha(0);
          });
    }
    MmgGame<State>::Load();
    // Needs the base Load above to have run, since it draws from state: a token goes to its
    // recorded slot, and its glow is on when slot and token number agree.
    for (int t = 1; t <= 8; ++t) {
      const int slot = state[size_t(t - 1)];
      if (eng::Exists(Token(t))) eng::O(Token(t)).pos(slots_[size_t(slot - 1)].x, slots_[size_t(slot - 1)].y);
      if (eng::Exists(Glow(t))) eng::O(Glow(t)).alpha(slot == t ? 1 : 0);
    }
  }

  void WonLook() override {
    if (eng::Exists(kAnim)) {
      eng::O(kAnim).set_frame("win_stop", 0);
      eng::O(kAnim).alpha(1).visible(true);
    }
    if (eng::Exists(kLight)) eng::O(kLight).visible(false);
    if (eng::Exists(kTokens)) eng::O(kTokens).visible(true).input(false);
  }
  void WonLogic() override {
    // A statuette already taken stays with the inventory.
    if (eng::Exists(kStatuette) && !ld().CheckRequirements("get_elfstatuette"))
      eng::O(kStatuette).alpha(1).enable(true);
  }

  // The new state is in place before the animation starts, because Transition reads each token's
  // destination from it.
  void OnReset() override {
    state = Begin();
    Transition();
  }
  void OnSkip() override {
    state = Solved();
    Transition();
  }
  void OnWin() override { WinStep(); }

  void WinAnimation(std::function<void()> end) override {
    ld().StartTimer(0.3, [end = std::move(end)] {
      if (eng::Exists(kLight)) eng::O(kLight).alpha(0);
      if (eng::Exists(kAnim)) eng::O(kAnim).alpha(1).visible(true);
      kit::Sfx("aud_opn_creatures");
      ld().AnimPlay(kAnim, "win", end);
    });
  }

 private:
  static eng::Point2 Pos(const std::string& obj) { return {eng::O(obj).x(), eng::O(obj).y()}; }
  eng::Point2 Slot(int slot) const { return slots_[size_t(std::clamp(slot, 1, 8) - 1)]; }

  void Press(int t) {
    if (phase() != MmgPhase::Idle) return;
    Move(t);
  }

  // A click on token t; the debug step runs it whatever the input lock.
  void Move(int t) {
    // Does on screen what Click does on values, but entry by entry. The three arrivals do not fall
    // at the same moment, so in between two tokens can be recorded on one slot; the lock and the
    // move phase hold until MoveEnd, which does the saving.
    LockInput();
    BeginMove();
    ld().StartTimer(kMoveEnd, [this] { MoveEnd(); });
    const State at_click = state;
    const int s = at_click[size_t(t - 1)];
    const int target = LeapTarget(s);
    const std::vector<eng::Point2>& way = Way(s);
    const size_t n = way.size();
    eng::KeyList leap;
    for (size_t k = 0; k < n; ++k) {
      const eng::Point2 p = k == 0 ? Slot(s) : k + 1 == n ? Slot(target) : way[k];
      // The n keys are spaced kLeap / n apart, so the last one falls just short of kLeap: with 18
      // points it comes at about 0.52 s. The cast keeps the product in floating point.
      leap.push_back({double(k) * kLeap / double(n), 0, {p.x, p.y}});
    }
    // Builds the callback that records one arrival. Token and slot are copied into it, since it
    // runs after Move has returned.
    auto arrive = [this](int token, int slot) {
      return [this, token, slot] { state[size_t(token - 1)] = slot; };
    };
    Animate(Token(t), std::move(leap), arrive(t, target));
    // The two passed tokens are found at the click; each entry is written
    // at its own animation's end.
    const int first = TokenOn(at_click, Next(s)), second = TokenOn(at_click, target);
    if (first) Straight(Token(first), Slot(Next(s)), Slot(s), kLeap, arrive(first, s));
    if (second) Straight(Token(second), Slot(target), Slot(Next(s)), kLeap, arrive(second, Next(s)));
    kit::Sfx("aud_mmg_move3");
  }

  static void Animate(const std::string& obj, eng::KeyList keys, std::function<void()> end) {
    // With no object to animate the end still runs, at once, so state gets its entry and the move
    // can finish.
    if (!eng::Exists(obj)) {
      end();
      return;
    }
    eng::O(obj).animate(eng::ch::kPos, std::move(keys), std::move(end));
  }
  static void Straight(const std::string& obj, eng::Point2 from, eng::Point2 to, double time,
                       std::function<void()> end) {
    Animate(obj, {{0, 0, {from.x, from.y}}, {time, 0, {to.x, to.y}}}, std::move(end));
  }

  void MoveEnd() {
    for (int u = 1; u <= 8; ++u) {
      const bool home = state[size_t(u - 1)] == u;
      // The glow's alpha is tested before the fade below starts, so the sound comes for a token
      // that has just reached home and not for one already fully lit.
      if (home && eng::Exists(Glow(u)) && eng::O(Glow(u)).alpha() < 1) kit::Sfx("aud_mmg_glow3");
      FadeAlpha(Glow(u), home ? 1 : 0, 0.3);
    }
    // The phase is closed before the win test, so it is closed on both ways out. A win leaves
    // without unlocking or saving here.
    EndMove();
    if (Home(state)) {
      Win();
      return;
    }
    Save();
    UnlockInput();
  }

  // Reset and Skip: every token spirals into the centre and out to its slot.
  void Transition() {
    LockInput();
    BeginMove();
    kit::Sfx("reserved/aud_mgenter_sfx");
    for (int t = 1; t <= 8; ++t) {
      const int slot = state[size_t(t - 1)];
      const eng::Point2 p1 = Slot(slot);
      // Spans both legs of the flight, 0.65 s in and 0.4 s out, so the glow settles as the token
      // lands.
      FadeAlpha(Glow(t), slot == t ? 1 : 0, kTransition);
      // The tokens fly on equal times, so the last one stands for all of them. It is called for a
      // missing token too; without that a missing token 8 would leave the input locked.
      auto last = [this, t] {
        if (t == 8) TransitionEnd();
      };
      if (!eng::Exists(Token(t))) {
        last();
        continue;
      }
      eng::Obj o(Token(t));
      // One full turn, so the token ends upright just as the spiral ends.
      o.animate(eng::ch::kAngle, {{0, 0, {0}}, {kSpiralTime, 0, {2 * std::numbers::pi}}});
      const std::string name = Token(t);
      ld().StartTimer(kSpiralTime, [name] {
        if (eng::Exists(name)) ld().FxBlickAnmObj(name);
      });
      // The second leg starts from kCentre, so the spiral has to end there or the token would
      // jump. The name and target are copied because the callback outlives this loop.
      o.animate(eng::ch::kPos, ld().Anim.Spiral(Pos(name), kCentre, 0.5, kSpiralTime, 100), [name, p1, last] {
        Straight(name, kCentre, p1, kToSlot, last);
      });
    }
  }

  void TransitionEnd() {
    EndMove();
    if (Home(state)) {
      ld().StartTimer(kSkipWait, [this] { Win(); });
      return;
    }
    Save();
    UnlockInput();
  }

  // The debug console's autoplay: the five clicks of the solution. While a
  // move or a transition runs it would rotate stale entries, so it waits.
  void DebugStep() {
    // The guard comes before the count, so a refused step is not used up and the next call plays
    // the same click.
    if (!ld().IsLdCheater() || won() || phase() != MmgPhase::Idle) return;
    ++debug_steps_;
    // The list holds token numbers and fits Begin alone. After 5 and 4 the state is {8, 3, 2, 4,
    // 5, 7, 1, 6}, after 1 and 8 it is {2, 3, 1, 4, 5, 6, 7, 8}, and 3 brings the last three
    // tokens home.
    if (debug_steps_ <= int(kDebugClicks.size())) Move(kDebugClicks[size_t(debug_steps_ - 1)]);
  }

  bool init_ = false;
  std::array<eng::Point2, 8> slots_{};
  int debug_steps_ = 0;
};

}  // namespace

}  // namespace game::creatures

namespace game {
std::unique_ptr<eng::Module> MakeMgCreatures() { return std::make_unique<creatures::MgCreatures>(); }
}  // namespace game
